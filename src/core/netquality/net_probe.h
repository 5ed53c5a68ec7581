#pragma once

// The platform's optional word on the network: on Windows the connection cost of the Network List
// Manager, read on a fresh worker thread for every reading.

#include "core/netquality/network_info.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tavirelo::netquality {

class PlatformNetProbe {
public:
    virtual ~PlatformNetProbe() = default;
    // No state when the platform has no answer; a probe that throws counts as no answer too.
    virtual QCoro::Task<std::optional<PlatformNetState>> read() = 0;
    // When present and positive, streams of changes read the probe again at this period.
    virtual std::optional<std::chrono::milliseconds> period() const = 0;
};

// Gives the raw connection cost, or nothing.
using NetCostReader = std::function<QCoro::Task<std::optional<quint32>>()>;

// The default reader: platform::readNlmCostSync on a worker thread of its own, which ends with the
// reading; only the number comes back.
QCoro::Task<std::optional<quint32>> readNlmCostOnWorker();

// Cost flags to metered: fixed, variable, over the data limit or roaming is metered; otherwise
// unrestricted is not; an unknown cost (0) or only congested / approaching the limit tells nothing.
class WindowsNetProbe final : public PlatformNetProbe {
public:
    explicit WindowsNetProbe(std::optional<std::chrono::milliseconds> period, NetCostReader reader = readNlmCostOnWorker)
        : reader_(std::move(reader)), period_(period) {}

    QCoro::Task<std::optional<PlatformNetState>> read() override;
    std::optional<std::chrono::milliseconds> period() const override { return period_; }

private:
    NetCostReader reader_;
    std::optional<std::chrono::milliseconds> period_;
};

// The re-probe period the entry routine installs the Windows probe with.
inline constexpr std::chrono::milliseconds kWindowsNetProbePeriod{30'000};

}  // namespace tavirelo::netquality
