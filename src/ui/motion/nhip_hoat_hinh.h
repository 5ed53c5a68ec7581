#pragma once

// The shared beat of the kit's looping decorations: a phase that runs from 0 up to 1 over a fixed period and
// starts again. A plain 33 ms timer drives it, so a decoration costs at most one repaint every 33 ms and
// nothing while the beat is stopped. A stopwatch that only pauses measures the running time, so a beat that
// is stopped and run again continues from the phase where it stopped.
//
//     NhipHoatHinh beat(std::chrono::milliseconds(2400), timers, clock);
//     connect(&beat, &NhipHoatHinh::phaseChanged, item, &QQuickItem::update);
//     beat.chay();      // runs
//     beat.dung();      // stops, keeps the phase
//
// QML creates one with a period ({ NhipHoatHinh { period: 2400 } }); its clock and timers then come from the
// provider scope of its engine at the first chay() (the machine's own without a scope).

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace tavirelo {
class Clock;
class Timer;
class TimerFactory;
}  // namespace tavirelo

namespace tavirelo::ui {

class NhipHoatHinh : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // In milliseconds; fixed once the beat has run (a later change is refused).
    Q_PROPERTY(int period READ periodMs WRITE setPeriodMs NOTIFY periodChanged)
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr std::chrono::milliseconds tick{33};

    explicit NhipHoatHinh(QObject* parent = nullptr);
    NhipHoatHinh(std::chrono::milliseconds period, TimerFactory& timers, Clock& clock, QObject* parent = nullptr);
    ~NhipHoatHinh() override;

    int periodMs() const { return int(period_.count()); }
    void setPeriodMs(int ms);
    double phase() const { return phase_; }
    bool running() const { return timer_ != nullptr; }

    // Runs the beat: the first tick comes one tick after the call. Nothing when it already runs.
    Q_INVOKABLE void chay();
    // Stops the beat; the phase keeps its last value. Nothing when it is stopped.
    Q_INVOKABLE void dung();
    // Stops the beat for good: no tick and no phase change follows, and chay() does nothing.
    Q_INVOKABLE void dispose();

signals:
    void periodChanged();
    void phaseChanged();
    void runningChanged();

private:
    bool resolveTime();
    void onTick();
    qint64 elapsedMs() const;

    std::chrono::milliseconds period_{0};
    TimerFactory* timers_ = nullptr;
    Clock* clock_ = nullptr;
    Timer* timer_ = nullptr;
    double phase_ = 0;
    bool started_ = false;
    bool disposed_ = false;
    // The stopwatch: time run before the last pause, and the monotonic start of the current run.
    qint64 runBeforeMs_ = 0;
    qint64 runStartMs_ = 0;
};

}  // namespace tavirelo::ui
