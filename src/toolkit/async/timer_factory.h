#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <chrono>
#include <functional>

namespace tavirelo {

// A timer made by a TimerFactory; used like QTimer (single-shot or repeating, `timeout` on expiry).
// It is a QObject owned through its Qt parent or by whoever created it.
class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
    bool isSingleShot() const { return singleShot_; }
    std::chrono::milliseconds interval() const { return interval_; }

    // (Re)starts the timer: it expires `interval` from now, then every `interval` unless single-shot.
    void start(std::chrono::milliseconds interval);
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Deletes the timer; safe from inside its own timeout handler.
    virtual void dispose() { deleteLater(); }

signals:
    void timeout();

protected:
    virtual void schedule() = 0;

private:
    bool singleShot_ = false;
    std::chrono::milliseconds interval_{0};
};

// Makes timers that run on some Clock: the system one in the program, a VirtualClock in tests.
class TimerFactory {
public:
    virtual ~TimerFactory() = default;

    virtual Timer* createTimer(QObject* parent = nullptr) = 0;

    // A stopped single-shot timer, a child of owner, that calls onTimeout in owner's context on each expiry;
    // the caller starts it, as often as it likes.
    Timer* createSingleShot(QObject* owner, std::function<void()> onTimeout);

    // Calls fn once after `delay`, unless `context` is destroyed first (the timer is a child of context);
    // the returned timer may be stopped to cancel.
    Timer* singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn);
};

// Timers on the machine's clock (QTimer, precise).
class SystemTimerFactory final : public TimerFactory {
public:
    static SystemTimerFactory& instance();
    Timer* createTimer(QObject* parent = nullptr) override;
};

// Completes after `delay` on the factory's clock: a VirtualClock completes it when a test advances past it.
QCoro::Task<> sleep(TimerFactory& timers, std::chrono::milliseconds delay);

}  // namespace tavirelo
