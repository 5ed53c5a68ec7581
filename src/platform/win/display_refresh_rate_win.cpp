// The refresh rate of the current display mode, as the display settings report it.

#include "platform/display_refresh_rate.h"

#include <windows.h>

namespace tavirelo::platform {

int windowsCurrentRefreshHz() {
    DEVMODEW mode{};
    mode.dmSize = static_cast<WORD>(sizeof(mode));
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return usableRefreshHz(mode.dmDisplayFrequency);
}

}  // namespace tavirelo::platform
