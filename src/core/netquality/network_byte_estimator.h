#pragma once

#include <QtCore/QDateTime>

#include <chrono>
#include <optional>

namespace tavirelo::netquality {

// Estimates the bytes a player downloaded by integrating its throughput readings over time. A gap between
// two readings counts at most `gapCap`, so a paused or sleeping machine does not inflate the total.
class NetworkByteEstimator {
public:
    explicit NetworkByteEstimator(std::chrono::milliseconds gapCap) : gapCapSec_(gapCap.count() / 1000.0) {}

    // Remembers now as the last reading; a present, finite, positive rate adds rate × elapsed seconds.
    void addRate(std::optional<double> bytesPerSecond, const QDateTime& now);
    qint64 total() const;
    void reset();

private:
    double gapCapSec_;
    double total_ = 0;
    std::optional<QDateTime> lastSample_;
};

}  // namespace tavirelo::netquality
