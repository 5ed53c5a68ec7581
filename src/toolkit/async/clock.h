#pragma once

#include <QtCore/QDateTime>

namespace tavirelo {

// The time source of the system. Code that reads the time or measures durations takes a Clock (usually
// through clockProvider) so that tests can run it on a VirtualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // The current wall-clock time in UTC (may jump when the user changes the system time).
    virtual QDateTime nowUtc() const = 0;
    // Milliseconds of a steady clock with an arbitrary origin; only differences mean something.
    virtual qint64 monotonicMs() const = 0;
};

// The machine's clocks.
class SystemClock final : public Clock {
public:
    static SystemClock& instance();
    QDateTime nowUtc() const override;
    qint64 monotonicMs() const override;
};

}  // namespace tavirelo
