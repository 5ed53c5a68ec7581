/*
 * These tests change the current user's text scale in the registry and this session's animation
 * setting, then check what readAccessibilityPreferences() makes of them. Each call is expected to
 * see the latest values, so nothing may be cached between reads.
 */
#include "platform/accessibility_preferences.h"
#include "win_test.h"

#include <windows.h>

using tavirelo::platform::readAccessibilityPreferences;

namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Accessibility";

void setTextScalePercent(DWORD percent) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"TextScaleFactor", REG_DWORD, &percent, sizeof(percent));
}

void clearTextScale() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"TextScaleFactor");
}

// Changes the session's animation setting for this process only (no profile write, no broadcast).
void setAnimations(BOOL on) {
    // This action takes the BOOL itself in the pointer argument, not the address of one.
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)), 0);
}

}  // namespace

WIN_TEST(animations_switched_off_ask_for_reduced_motion) {
    setAnimations(FALSE);
    WIN_CHECK(readAccessibilityPreferences().reduceAnimations);
    setAnimations(TRUE);
    WIN_CHECK(!readAccessibilityPreferences().reduceAnimations);
}

WIN_TEST(text_scale_follows_the_percentage_and_defaults_to_normal) {
    clearTextScale();
    // With no value stored the scale is 1.0; a stored 150 reads as 150 / 100 = 1.5.
    WIN_CHECK(readAccessibilityPreferences().textScale == 1.0);
    setTextScalePercent(150);
    WIN_CHECK(readAccessibilityPreferences().textScale == 1.5);
    setTextScalePercent(225);
    WIN_CHECK(readAccessibilityPreferences().textScale == 2.25);
    clearTextScale();
}

WIN_TEST(a_percentage_windows_would_not_write_is_ignored) {
    // Both 40 and 5000 fall back to 1.0 instead of being clamped to the nearest accepted scale.
    setTextScalePercent(40);
    WIN_CHECK(readAccessibilityPreferences().textScale == 1.0);
    setTextScalePercent(5000);
    WIN_CHECK(readAccessibilityPreferences().textScale == 1.0);
    clearTextScale();
}

WIN_TEST_MAIN()
