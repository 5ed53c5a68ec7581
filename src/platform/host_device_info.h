#pragma once

// What the operating system says about this computer. Plain C++ so that the Win32 implementation needs
// no Qt.

#include <optional>
#include <string>

namespace tavirelo::platform {

struct HostDeviceInfo {
    std::wstring computerName;
    unsigned long majorVersion = 0;
    unsigned long minorVersion = 0;
    unsigned long buildNumber = 0;
};

// Nothing when the system cannot answer.
std::optional<HostDeviceInfo> readHostDeviceInfo();

}  // namespace tavirelo::platform
