/*
 * Adds up rate multiplied by elapsed time for each reading, applying the newest rate to the
 * interval since the previous reading. The total stays fractional and is rounded only when asked
 * for.
 */
#include "core/netquality/network_byte_estimator.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::netquality {

void NetworkByteEstimator::addRate(std::optional<double> bytesPerSecond, const QDateTime& now) {
    // Advances even when there is no usable rate, so the next reading is not charged for the idle
    // time.
    const std::optional<QDateTime> previous = std::exchange(lastSample_, now);
    if (!previous || !bytesPerSecond || !std::isfinite(*bytesPerSecond) || *bytesPerSecond <= 0)
        return;
    // A clock set back gives 0 rather than a negative amount. With a 5 s cap, a 60 s gap at 1,000
    // bytes per second adds 5,000.
    const double elapsedSec = std::clamp(previous->msecsTo(now) / 1000.0, 0.0, gapCapSec_);
    total_ += *bytesPerSecond * elapsedSec;
}

qint64 NetworkByteEstimator::total() const {
    return qRound64(total_);
}

void NetworkByteEstimator::reset() {
    total_ = 0;
    lastSample_.reset();
}

}  // namespace tavirelo::netquality
