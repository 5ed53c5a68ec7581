/*
 * Reduces the reported connection types to one network kind, combines it with the probe's answer
 * on cost, and gives the text forms of the results.
 */
#include "core/netquality/network_info.h"

#include <algorithm>

namespace tavirelo::netquality {

QString netKindKey(NetKind kind) {
    switch (kind) {
    case NetKind::wifi:
        return QStringLiteral("wifi");
    case NetKind::ethernet:
        return QStringLiteral("ethernet");
    case NetKind::cellular:
        return QStringLiteral("cellular");
    case NetKind::other:
        return QStringLiteral("other");
    case NetKind::none:
        break;
    }
    return QStringLiteral("none");
}

QString toString(NetKind kind) {
    return QStringLiteral("NetKind.") + netKindKey(kind);
}

QString NetworkInfo::toString() const {
    // Qualified because the member toString hides the free function of that name.
    return QStringLiteral("NetworkInfo(%1, metered: %2)")
        .arg(netquality::toString(kind), metered ? QStringLiteral("true") : QStringLiteral("false"));
}

QString PlatformNetState::toString() const {
    // Three outcomes: an absent answer prints as null, which keeps it apart from false.
    const QString meteredText = !metered ? QStringLiteral("null") : *metered ? QStringLiteral("true") : QStringLiteral("false");
    const QString kindText = kind ? netquality::toString(*kind) : QStringLiteral("null");
    return QStringLiteral("PlatformNetState(metered: %1, kind: %2)").arg(meteredText, kindText);
}

NetKind netKindFromConnectivity(const ConnectionTypes& types) {
    if (types.isEmpty()) return NetKind::none;
    if (std::all_of(types.begin(), types.end(), [](ConnectionType type) { return type == ConnectionType::none; }))
        return NetKind::none;
    // The order decides when several are present: VPN with Wi-Fi is Wi-Fi, and Ethernet with
    // mobile is Ethernet. A none beside a VPN does not count as no network.
    if (types.contains(ConnectionType::wifi)) return NetKind::wifi;
    if (types.contains(ConnectionType::ethernet)) return NetKind::ethernet;
    if (types.contains(ConnectionType::mobile)) return NetKind::cellular;
    return NetKind::other;
}

// Only the metered part of the state is used, and the kind always comes from the argument. A state
// without an answer falls back to the kind, so cellular is metered and Wi-Fi is not, while an
// explicit false makes even cellular unmetered.
NetworkInfo combineNetworkInfo(NetKind kind, const std::optional<PlatformNetState>& state) {
    if (kind == NetKind::none) return kNoNetwork;
    if (state && state->metered) return {kind, *state->metered};
    return {kind, kind == NetKind::cellular};
}

}  // namespace tavirelo::netquality
