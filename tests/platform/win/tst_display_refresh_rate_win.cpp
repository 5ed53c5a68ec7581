#include "platform/display_refresh_rate.h"
#include "win_test.h"

#include <windows.h>

using tavirelo::platform::usableRefreshHz;
using tavirelo::platform::windowsCurrentRefreshHz;

WIN_TEST(rates_no_display_runs_at_are_unknown) {
    WIN_CHECK(usableRefreshHz(0) == 0);
    WIN_CHECK(usableRefreshHz(1) == 0);
    WIN_CHECK(usableRefreshHz(19) == 0);
    WIN_CHECK(usableRefreshHz(20) == 20);
    WIN_CHECK(usableRefreshHz(144) == 144);
    WIN_CHECK(usableRefreshHz(1000) == 1000);
    WIN_CHECK(usableRefreshHz(1001) == 0);
    WIN_CHECK(usableRefreshHz(0xFFFFFFFFll) == 0);
}

// The current mode as the display settings give it, when they give a usable one.
WIN_TEST(the_current_mode_frequency_or_unknown) {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    const bool listed = EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    const int hz = windowsCurrentRefreshHz();
    std::printf("  listed=%d frequency=%lu read=%d\n", listed, mode.dmDisplayFrequency, hz);
    WIN_CHECK(sizeof(DEVMODEW) == 220);
    WIN_CHECK(hz == (listed ? usableRefreshHz(mode.dmDisplayFrequency) : 0));
}

WIN_TEST_MAIN()
