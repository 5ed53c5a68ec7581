#include "core/netquality/net_probe.h"

#include "platform/network_cost.h"

#include <QCoro/QCoroThread>
#include <QtCore/QThread>

#include <memory>

namespace tavirelo::netquality {
namespace {

constexpr quint32 kMeteredFlags =
    platform::kCostFixed | platform::kCostVariable | platform::kCostOverDataLimit | platform::kCostRoaming;

std::optional<PlatformNetState> stateOfCost(std::optional<quint32> cost) {
    if (!cost) return std::nullopt;
    if (*cost == platform::kCostUnknown) return PlatformNetState{};
    if (*cost & kMeteredFlags) return PlatformNetState{true, std::nullopt};
    if (*cost & platform::kCostUnrestricted) return PlatformNetState{false, std::nullopt};
    return PlatformNetState{};
}

}  // namespace

QCoro::Task<std::optional<quint32>> readNlmCostOnWorker() {
    // The worker writes its answer here before it finishes; the UI thread reads it only after that.
    auto answer = std::make_shared<std::optional<quint32>>();
    QThread* worker = QThread::create([answer] {
        try {
            *answer = platform::readNlmCostSync();
        } catch (...) {
            // Any failure of the reading is no answer.
        }
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    auto waiter = qCoro(worker);
    co_await waiter.waitForFinished();
    co_return std::optional<quint32>(*answer);
}

QCoro::Task<std::optional<PlatformNetState>> WindowsNetProbe::read() {
    const NetCostReader reader = reader_;  // the probe may go while the reading runs
    std::optional<quint32> cost;
    try {
        cost = co_await reader();
    } catch (...) {
        co_return std::nullopt;
    }
    co_return stateOfCost(cost);
}

}  // namespace tavirelo::netquality
