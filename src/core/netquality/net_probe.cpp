/*
 * Reads the Windows connection cost on a worker thread and maps its flags to metered, not metered
 * or undecided. The probe awaits its reader and turns a failure into no state at all, whereas an
 * unknown cost gives a state without an answer.
 */
#include "core/netquality/net_probe.h"

#include "platform/network_cost.h"
#include "toolkit/async/worker_thread.h"

namespace tavirelo::netquality {
namespace {

constexpr quint32 kMeteredFlags =
    platform::kCostFixed | platform::kCostVariable | platform::kCostOverDataLimit | platform::kCostRoaming;

std::optional<PlatformNetState> stateOfCost(std::optional<quint32> cost) {
    if (!cost) return std::nullopt;
    if (*cost == platform::kCostUnknown) return PlatformNetState{};
    // Tested before unrestricted, so a cost that carries both roaming and unrestricted is metered.
    if (*cost & kMeteredFlags) return PlatformNetState{true, std::nullopt};
    if (*cost & platform::kCostUnrestricted) return PlatformNetState{false, std::nullopt};
    return PlatformNetState{};
}

}  // namespace

QCoro::Task<std::optional<quint32>> readNlmCostOnWorker() {
    QCoro::Task<std::optional<quint32>> reading = runOnWorkerThread<std::optional<quint32>>([]() -> std::optional<quint32> {
        // Caught inside the worker's function, so a failed reading comes back as an empty value
        // rather than an exception.
        try {
            return platform::readNlmCostSync();
        } catch (...) {
            return std::nullopt;  // any failure of the reading is no answer
        }
    });
    co_return co_await std::move(reading);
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
