// Linux twin of the connection cost: NetworkManager's "Metered" property of the machine's connectivity,
// asked over the system bus (the same answer QNetworkInformation's isMetered reads, but callable on the
// worker thread a reading runs on). Without NetworkManager there is no answer.

#include "platform/network_cost.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

namespace tavirelo::platform {
namespace {

// NMMetered.
enum : uint { kMeteredUnknown = 0, kMeteredYes = 1, kMeteredNo = 2, kMeteredGuessYes = 3, kMeteredGuessNo = 4 };

constexpr int kTimeoutMs = 2000;

}  // namespace

std::optional<std::uint32_t> readNlmCostSync() {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("Metered");
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    bool ok = false;
    const uint metered = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toUInt(&ok);
    if (!ok) return std::nullopt;
    switch (metered) {
    case kMeteredYes:
    case kMeteredGuessYes:
        return kCostVariable;
    case kMeteredNo:
    case kMeteredGuessNo:
        return kCostUnrestricted;
    default:
        return kCostUnknown;
    }
}

}  // namespace tavirelo::platform
