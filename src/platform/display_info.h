#pragma once

// The HDR state and brightness of the monitor that shows a window. Plain C++ so that the Win32
// implementation needs no Qt.

#include <cstdint>
#include <string>

namespace tavirelo::platform {

struct DisplayInfo {
    bool found = false;      // the monitor's output was found and its extended description read
    bool hdrActive = false;  // the output's colour space is HDR10 (Windows HDR is on for that monitor)
    std::int32_t bitsPerColor = 0;
    float maxLuminance = 0;  // nits
    float minLuminance = 0;
    float maxFullFrameLuminance = 0;
    std::string deviceName;  // UTF-8
    std::string error;       // why found is false
};

// window is a native window handle (HWND on Windows); its top-level window's monitor is asked, afresh on
// every call. Never throws: failures are in found and error.
DisplayInfo queryDisplayInfo(std::uintptr_t window);

}  // namespace tavirelo::platform
