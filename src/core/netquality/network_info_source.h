#pragma once

// Where readers get the network's kind and metered flag: now (current) and as a stream of changes.

#include "core/netquality/connectivity.h"
#include "core/netquality/net_probe.h"
#include "core/netquality/network_info.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace tavirelo::netquality {

// One reader's stream of changes: a value only when it differs from the one before. Destroying it stops
// everything it listens to.
class NetworkInfoStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed(const tavirelo::netquality::NetworkInfo& info);
};

class NetworkInfoSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Never fails.
    virtual QCoro::Task<NetworkInfo> current() = 0;
    // A new, independent stream with its own subscriptions and re-probe timer, for one reader.
    virtual std::unique_ptr<NetworkInfoStream> changes() = 0;
};

// The connection types of its own connectivity client, with the probe's word on the cost. The probe is
// not asked when there is no network; every failure falls back to "metered only on cellular", and a
// failed query of the connection types counts as kind other.
class ConnectivityNetworkInfoSource final : public NetworkInfoSource {
    Q_OBJECT
public:
    ConnectivityNetworkInfoSource(std::unique_ptr<Connectivity> connectivity, std::shared_ptr<PlatformNetProbe> probe,
                                  TimerFactory* timers, QObject* parent = nullptr);

    QCoro::Task<NetworkInfo> current() override;
    // Listens to the connectivity changes and, when the probe has a positive period, re-probes at that
    // period (the first time one period from now).
    std::unique_ptr<NetworkInfoStream> changes() override;

private:
    std::unique_ptr<Connectivity> connectivity_;
    std::shared_ptr<PlatformNetProbe> probe_;
    TimerFactory* timers_;
};

}  // namespace tavirelo::netquality
