#pragma once

// A running count of network bytes for a player engine that reports only its download rate: every sample
// adds the rate times the time since the previous sample, a gap of more than maxGap counting as maxGap (the
// player may have been paused or starved in between).

#include <QtCore/QDateTime>

#include <chrono>
#include <optional>

namespace tavirelo::netquality {

class NetworkByteEstimator {
public:
    explicit NetworkByteEstimator(std::chrono::milliseconds maxGap = std::chrono::seconds(10)) : maxGap_(maxGap) {}

    // A sample without a rate, or with one that is not a positive finite number, adds nothing but still
    // starts the next interval.
    void addRate(std::optional<double> bytesPerSecond, const QDateTime& at);
    // The sum, rounded to the nearest byte.
    qint64 total() const;
    void reset();

private:
    std::chrono::milliseconds maxGap_;
    double total_ = 0;
    std::optional<QDateTime> lastAt_;
};

}  // namespace tavirelo::netquality
