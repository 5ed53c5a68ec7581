/*
 * Translates the state of QNetworkInformation into ConnectionTypes, for a query and for a change
 * signal. The constructor stores the starting state in last_ without emitting, then subscribes to
 * both properties; onSystemChange reads both again and emits only a list that differs.
 * checkConnectivity reads the backend afresh and leaves last_ alone.
 */
#include "core/netquality/connectivity.h"

#include "toolkit/async/errors.h"

#include <QtNetwork/QNetworkInformation>

namespace tavirelo::netquality {
namespace {

// typesOf needs both features, so a backend that offers just one is not loaded.
constexpr auto kNeeded = QNetworkInformation::Feature::Reachability | QNetworkInformation::Feature::TransportMedium;

// The backend, loaded once for the process; none when the system offers none that can tell.
QNetworkInformation* systemInformation() {
    // The result is kept, so a failed load is not tried again.
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(kNeeded);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

ConnectionTypes typesOf(const QNetworkInformation& information) {
    // Tested first, so that a medium still reported while disconnected does not count. Other
    // reachability values, Unknown included, go on to the medium.
    if (information.reachability() == QNetworkInformation::Reachability::Disconnected)
        return {ConnectionType::none};
    switch (information.transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectionType::ethernet};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectionType::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectionType::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectionType::bluetooth};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    // An unknown medium is not proof of being offline, hence other and not none.
    return {ConnectionType::other};
}

}  // namespace

SystemConnectivity::SystemConnectivity(QObject* parent) : Connectivity(parent) {
    QNetworkInformation* information = systemInformation();
    if (!information) return;
    last_ = typesOf(*information);
    connect(information, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::onSystemChange);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivity::onSystemChange);
}

QCoro::Task<ConnectionTypes> SystemConnectivity::checkConnectivity() {
    QNetworkInformation* information = systemInformation();
    // Thrown inside a coroutine, so it reaches the caller at the co_await.
    if (!information) throw Exception(QStringLiteral("Hệ thống không cho biết trạng thái kết nối mạng."));
    co_return typesOf(*information);
}

void SystemConnectivity::onSystemChange() {
    // Not null here: the constructor connects this slot only when a backend was loaded.
    const ConnectionTypes types = typesOf(*QNetworkInformation::instance());
    // One switch of network can fire both signals; the second then finds the same list and stays
    // silent.
    if (last_ == types) return;
    last_ = types;
    emit connectivityChanged(types);
}

}  // namespace tavirelo::netquality
