// Win32 accessibility preferences: "Show animations in Windows" (client-area animations) and the
// "Make text bigger" percentage of the Accessibility settings.

#include "platform/accessibility_preferences.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

constexpr wchar_t kAccessibilityKey[] = L"Software\\Microsoft\\Accessibility";
constexpr wchar_t kTextScaleValue[] = L"TextScaleFactor";
// The settings page offers 100 % to 225 %; anything else is not a value Windows wrote.
constexpr DWORD kMinTextScalePercent = 100;
constexpr DWORD kMaxTextScalePercent = 225;

}  // namespace

AccessibilityPreferences readAccessibilityPreferences() {
    AccessibilityPreferences preferences;
    BOOL animations = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) {
        preferences.reduceAnimations = !animations;
    }
    DWORD percent = 0;
    DWORD size = sizeof(percent);
    if (RegGetValueW(HKEY_CURRENT_USER, kAccessibilityKey, kTextScaleValue, RRF_RT_REG_DWORD, nullptr, &percent,
                     &size) == ERROR_SUCCESS &&
        percent >= kMinTextScalePercent && percent <= kMaxTextScalePercent) {
        preferences.textScale = percent / 100.0;
    }
    return preferences;
}

}  // namespace tavirelo::platform
