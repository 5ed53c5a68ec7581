#pragma once

// The cultivation badge's count: playing time of the engine counted in 200 ms ticks, a point for every full
// minute and a short flash that announces it. It only displays: nothing is sent or stored, and a new badge
// starts from zero. The host owns one for as long as the badge is shown; TuLuyenBadge draws it.
//
//     auto* bar = new TuLuyenBar(clock, this);
//     bar->setEngine(engine);      // follows engine->status().state; another engine moves the listener
//     TuLuyenBadge { bar: host.tuLuyen }
//
// The 200 ms timer runs exactly while the engine plays or a flash is showing; paused, buffering or stopped
// time is not counted, and a seek changes nothing.

#include "core/player/desktop_player_engine.h"
#include "core/player/session_clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace tavirelo::player {

class TuLuyenBar : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TuLuyenBar)
    QML_UNCREATABLE("TuLuyenBar do trình phát tạo")
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(int points READ points NOTIFY changed)
    Q_PROPERTY(int lastGain READ lastGain NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)  // of the minute, for the figure
    Q_PROPERTY(bool flashing READ flashing NOTIFY changed)
    Q_PROPERTY(double flashT READ flashT NOTIFY changed)  // see tuLuyenFlashT
    Q_PROPERTY(double glow READ glow NOTIFY changed)      // 1 − flashT while flashing, else 0
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)

public:
    explicit TuLuyenBar(SessionClock clock, QObject* parent = nullptr);
    ~TuLuyenBar() override;

    void setEngine(DesktopPlayerEngine* engine);

    bool playing() const;
    std::chrono::milliseconds progress() const { return progress_; }
    std::chrono::milliseconds flash() const { return flash_; }
    int points() const { return points_; }
    int lastGain() const { return lastGain_; }
    double fraction() const;
    bool flashing() const { return flash_ > std::chrono::milliseconds(0); }
    double flashT() const;
    double glow() const { return flashing() ? 1 - flashT() : 0; }
    QString counterText() const;
    bool timerRunning() const { return timer_ != nullptr; }

    // Cancels the timer and stops listening; the badge then never changes again.
    void dispose();

signals:
    void changed();

private:
    void onStatus();
    void applyTimerRule();
    void cancelTimer();
    void tick();

    SessionClock clock_;
    QPointer<DesktopPlayerEngine> engine_;
    QMetaObject::Connection statusConnection_;
    Timer* timer_ = nullptr;
    std::chrono::milliseconds progress_{0};
    std::chrono::milliseconds flash_{0};
    int points_ = 0;
    int lastGain_ = 1;
    bool disposed_ = false;
};

}  // namespace tavirelo::player
