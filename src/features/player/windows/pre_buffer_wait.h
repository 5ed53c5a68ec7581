#pragma once

// The player's pre-buffer wait: playback pauses until two minutes of video lie in the buffer, then resumes by
// itself. It ends at 120 buffered seconds, after 120 s on the timer, by `end()` ("Xem ngay"), or when the
// viewer resumes by hand; going away cancels it without resuming. The screen model owns one, closes its
// network panel when it starts the wait and runs `check()` on every status change. The timer is a child, so
// the wait ends with its owner without resuming.
//
//     PreBufferWait wait(engine, timers);
//     wait.start();                        // engine.pause(), the card shows "… · 0/120 giây"
//     connect(&engine, &DesktopPlayerEngine::statusChanged, &wait, &PreBufferWait::check);

#include "core/player/desktop_player_engine.h"
#include "toolkit/async/timer_factory.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>

namespace tavirelo::player {

class PreBufferWait : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(int bufferedCount READ bufferedCount NOTIFY changed)

public:
    static constexpr int kTargetSec = 120;

    PreBufferWait(DesktopPlayerEngine& engine, TimerFactory& timers, QObject* parent = nullptr);

    bool active() const { return active_; }
    // The buffered seconds the card counts: the statistics' (0 without), clamped to 0..120, rounded.
    int bufferedCount() const;

    // Pauses and (re)starts the 120 s timer.
    Q_INVOKABLE void start();
    // While waiting: a playing state (the viewer resumed) ends the wait without resuming; 120 buffered
    // seconds end it with a resume.
    void check();
    // Resumes only a paused engine: a buffering one is left to carry on by itself.
    Q_INVOKABLE void end();

signals:
    void changed();

private:
    void stopTimer();

    DesktopPlayerEngine& engine_;
    TimerFactory& timers_;
    QPointer<Timer> timer_;
    bool active_ = false;
};

}  // namespace tavirelo::player
