/*
 * These tests check the conversion of UTF-16 text to UTF-8 and the display query for a window. The
 * query's answer depends on the machine, so the test accepts either a found display with a device
 * name or one of a fixed set of errors.
 */
#include "platform/win/display_info_win.h"
#include "win_test.h"

#include <windows.h>

#include <cstdio>
#include <string>

using tavirelo::platform::DisplayInfo;

WIN_TEST(wide_to_utf8) {
    WIN_CHECK(tavirelo::platform::WideToUtf8(L"").empty());
    WIN_CHECK(tavirelo::platform::WideToUtf8(L"\\\\.\\DISPLAY1") == "\\\\.\\DISPLAY1");
    // Each accented letter becomes two bytes: U+00E0 turns into C3 A0 and U+00EC into C3 AC.
    WIN_CHECK(tavirelo::platform::WideToUtf8(L"M\u00e0n h\u00ecnh") == "M\xC3\xA0n h\xC3\xACnh");
}

// Wine may lack IDXGIOutput6 or DXGI outputs altogether: then the answer is one of the known errors.
WIN_TEST(display_info_is_the_dxgi_answer_or_its_error) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 10, 10, 320, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    WIN_CHECK(window != nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // The child's handle is passed, not the top-level one, so the query has to find the monitor
    // from a nested window as well.
    const DisplayInfo info = tavirelo::platform::queryDisplayInfo(reinterpret_cast<std::uintptr_t>(child));
    // Printed so that the test log shows which branch ran on this machine.
    std::printf("  found=%d hdr=%d bits=%d max=%.1f device=%s error=%s\n", info.found, info.hdrActive,
                info.bitsPerColor, info.maxLuminance, info.deviceName.c_str(), info.error.c_str());
    if (info.found) {
        WIN_CHECK(info.error.empty());
        WIN_CHECK(!info.deviceName.empty());
    } else {
        const bool known = info.error == "MonitorFromWindow failed" || info.error == "CreateDXGIFactory1 failed" ||
                           info.error == "no DXGI output for window monitor" ||
                           info.error == "IDXGIOutput6 not available" || info.error == "GetDesc1 failed";
        WIN_CHECK(known);
        // A failed query must not report HDR as active.
        WIN_CHECK(!info.hdrActive);
    }
    // Destroying the parent destroys the child too.
    DestroyWindow(window);
}

WIN_TEST_MAIN()
