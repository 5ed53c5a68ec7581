// The refresh rate of the current display mode of a window's monitor, as the display settings report it.

#include "platform/display_refresh_rate.h"

#include <windows.h>

namespace tavirelo::platform {

int windowsCurrentRefreshHz(std::uintptr_t window) {
    // No device name means the primary display.
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof(monitor);
    const wchar_t* device = nullptr;
    HWND handle = reinterpret_cast<HWND>(window);
    if (handle && IsWindow(handle) &&
        GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor))
        device = monitor.szDevice;
    DEVMODEW mode{};
    mode.dmSize = static_cast<WORD>(sizeof(mode));
    if (!EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return usableRefreshHz(mode.dmDisplayFrequency);
}

}  // namespace tavirelo::platform
