#pragma once

// The kind of network the machine is on and whether it is metered: the connection types the connectivity
// plugin reports, combined with what the platform's probe says about the cost.

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::netquality {

// In this order; the text form is "NetKind." and the key.
enum class NetKind { wifi, ethernet, cellular, other, none };
// "wifi", "ethernet", "cellular", "other", "none": the name a network kind is stored and reported under.
QString netKindKey(NetKind kind);
QString toString(NetKind kind);

struct NetworkInfo {
    NetKind kind = NetKind::none;
    bool metered = false;

    bool operator==(const NetworkInfo&) const = default;
    // "NetworkInfo(NetKind.wifi, metered: true)".
    QString toString() const;
};

inline constexpr NetworkInfo kNoNetwork{NetKind::none, false};

// What a platform probe reports; each part is absent when the platform could not tell.
struct PlatformNetState {
    std::optional<bool> metered;
    std::optional<NetKind> kind;

    bool operator==(const PlatformNetState&) const = default;
    // "PlatformNetState(metered: true, kind: null)".
    QString toString() const;
};

// The connection types of the connectivity plugin.
enum class ConnectionType { wifi, ethernet, mobile, vpn, bluetooth, other, none };
using ConnectionTypes = QList<ConnectionType>;

// none for an empty list or only none; then the first of Wi-Fi, Ethernet, mobile that is present;
// anything else (VPN, Bluetooth, other) is other.
NetKind netKindFromConnectivity(const ConnectionTypes& types);

// No network ignores the state. Otherwise metered is the state's answer when it has one, else true exactly
// on a cellular network.
NetworkInfo combineNetworkInfo(NetKind kind, const std::optional<PlatformNetState>& state);

}  // namespace tavirelo::netquality

Q_DECLARE_METATYPE(tavirelo::netquality::NetworkInfo)
