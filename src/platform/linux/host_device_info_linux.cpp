// Linux twin of the device information: the host name and the kernel's version numbers.

#include "platform/host_device_info.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>

namespace tavirelo::platform {

std::optional<HostDeviceInfo> readHostDeviceInfo() {
    // "6.1.0-18-amd64": the first three numbers.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(QSysInfo::kernelVersion());
    if (!match.hasMatch()) return std::nullopt;
    return HostDeviceInfo{QSysInfo::machineHostName().toStdWString(), match.captured(1).toULong(),
                          match.captured(2).toULong(), match.captured(3).toULong()};
}

}  // namespace tavirelo::platform
