// The device identity tests start the program's scope with: a fixed id on a Windows 11 desktop.
#pragma once

#include "core/device/device_identity.h"

namespace tavirelo::test {

inline device::DeviceIdentity testDeviceIdentity() {
    device::DeviceIdentity device;
    device.deviceId = QStringLiteral("Zq4uTn8RbWc2Hk7P");
    device.platform = QStringLiteral("windows");
    device.appVersion = QStringLiteral("1.0.59");
    device.buildNumber = 60;
    device.osVersion = QStringLiteral("Windows 10.0.22631");
    return device;
}

}  // namespace tavirelo::test
