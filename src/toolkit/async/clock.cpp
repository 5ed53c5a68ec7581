/*
 * Reads the real UTC time and a steady millisecond count, whose origin is unspecified, so only
 * differences between readings mean anything.
 */
#include "toolkit/async/clock.h"

#include <chrono>

namespace tavirelo {

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::nowUtc() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tavirelo
