#pragma once

// The desktop's accessibility preferences that the views follow: whether the user asked for fewer
// animations, and how much larger than normal text should be drawn. Plain C++ so that the Win32
// implementation needs no Qt.

namespace tavirelo::platform {

struct AccessibilityPreferences {
    bool reduceAnimations = false;
    double textScale = 1.0;  // 1.0 is normal size; 1.5 draws text half as large again
};

// Reads the preferences now; anything that cannot be read keeps its default.
AccessibilityPreferences readAccessibilityPreferences();

}  // namespace tavirelo::platform
