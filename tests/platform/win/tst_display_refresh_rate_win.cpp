/*
 * These tests check the filter for plausible refresh rates, then compare the rate found for a
 * window with the one in the display settings. The expected value passes through the same filter,
 * so a machine without a usable mode gives 0 on both sides and still passes.
 */
#include "platform/display_refresh_rate.h"
#include "win_test.h"

#include <windows.h>

using tavirelo::platform::usableRefreshHz;
using tavirelo::platform::windowsCurrentRefreshHz;

// The accepted range is 20 to 1000, both included; everything else becomes 0, meaning unknown.
// Windows reports 0 or 1 for the hardware's default rate, which says nothing about the real one.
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

namespace {

// The current mode of device (nullptr: the primary display) as the display settings give it.
int listedRate(const wchar_t* device) {
    DEVMODEW mode{};
    // The call uses dmSize to tell which version of the structure it is given.
    mode.dmSize = sizeof(mode);
    const bool listed = EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode);
    std::printf("  listed=%d frequency=%lu\n", listed, mode.dmDisplayFrequency);
    return listed ? usableRefreshHz(mode.dmDisplayFrequency) : 0;
}

}  // namespace

WIN_TEST(without_a_window_the_primary_display_mode_or_unknown) {
    // Checks that the structure has the layout, in bytes, that the system call works with.
    WIN_CHECK(sizeof(DEVMODEW) == 220);
    WIN_CHECK(windowsCurrentRefreshHz(0) == listedRate(nullptr));
    // A handle that names no window reads the primary display too.
    WIN_CHECK(windowsCurrentRefreshHz(0x7FFF0000) == listedRate(nullptr));
}

WIN_TEST(a_window_reads_the_mode_of_the_monitor_that_holds_it) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 100, 100, 320, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    WIN_CHECK(window != nullptr);
    MONITORINFOEXW monitor{};
    // The size of the extended structure tells GetMonitorInfoW to fill in szDevice as well, which
    // listedRate needs.
    monitor.cbSize = sizeof(monitor);
    WIN_CHECK(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    WIN_CHECK(windowsCurrentRefreshHz(reinterpret_cast<std::uintptr_t>(window)) == listedRate(monitor.szDevice));
    DestroyWindow(window);
}

WIN_TEST_MAIN()
