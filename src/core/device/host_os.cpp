/*
 * Derives names, the choice of player and VIP texts from a HostOs value. The system comes in as an
 * argument, so the answers for one system can be asked for in a build for another.
 */
#include "core/device/host_os.h"

namespace tavirelo::device {

QString hostOsName(HostOs os) {
    switch (os) {
    case HostOs::windows:
        return QStringLiteral("windows");
    case HostOs::macos:
        return QStringLiteral("macos");
    case HostOs::linux:
        return QStringLiteral("linux");
    case HostOs::ios:
        return QStringLiteral("ios");
    }
    // Reached only by a value outside the four enumerators, which gets a null string.
    return {};
}

bool usesMpvPlayer(layout::DeviceKind kind, HostOs os) {
    // A desktop qualifies on every system, and iOS with every device kind.
    return kind == layout::DeviceKind::desktop || os == HostOs::ios;
}

bool hidesInAppPurchase(HostOs os) {
    return os == HostOs::ios;
}

QString vipUpsellText(const QString& text, const QString& ios, HostOs os) {
    return os == HostOs::ios ? ios : text;
}

QString vipPaymentsClosedNote(HostOs os) {
    return os == HostOs::ios ? QStringLiteral("Quản lý VIP trên web") : QStringLiteral("Mua VIP trong app sắp mở");
}

}  // namespace tavirelo::device
