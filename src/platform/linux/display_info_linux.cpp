// Linux twin of the display information: there is no DXGI, so the monitor is never found.

#include "platform/display_info.h"

namespace tavirelo::platform {

DisplayInfo queryDisplayInfo(std::uintptr_t) {
    DisplayInfo info;
    info.error = "not found";
    return info;
}

}  // namespace tavirelo::platform
