#pragma once

// The refresh rate of the display mode in use. Plain C++ so that the Win32 implementation needs no Qt.

#include <cstdint>

namespace tavirelo::platform {

// A reported rate outside 20..1000 Hz is no rate a display runs at: 0, unknown.
constexpr int usableRefreshHz(long long hz) {
    return hz >= 20 && hz <= 1000 ? static_cast<int>(hz) : 0;
}

// Whole hertz of the current mode of the monitor that holds window (a native window handle), or of the primary
// display when window is 0 or unknown; 0 when unknown. Never throws.
int windowsCurrentRefreshHz(std::uintptr_t window);

}  // namespace tavirelo::platform
