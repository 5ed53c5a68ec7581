#include "core/netquality/network_byte_estimator.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace tavirelo::netquality {

void NetworkByteEstimator::addRate(std::optional<double> bytesPerSecond, const QDateTime& at) {
    const std::optional<QDateTime> previous = std::exchange(lastAt_, at);
    if (!previous || !bytesPerSecond || !std::isfinite(*bytesPerSecond) || !(*bytesPerSecond > 0)) return;
    const qint64 elapsedMs = previous->msecsTo(at);
    if (elapsedMs <= 0) return;
    total_ += *bytesPerSecond * static_cast<double>(std::min<qint64>(elapsedMs, maxGap_.count())) / 1000.0;
}

qint64 NetworkByteEstimator::total() const { return std::llround(total_); }

void NetworkByteEstimator::reset() {
    total_ = 0;
    lastAt_.reset();
}

}  // namespace tavirelo::netquality
