#pragma once

// The five-second countdown before the next episode plays. The watch screen starts it when an episode ends
// and owns it; the cards show it.
//
//     controller.start([this] { playEpisode(next); }, next.title);   // "Tập kế: … sau 5 giây", then 4, 3 …
//     UpNextCard { controller: screen.upNext; onCancelled: controls.show() }
//
// The action runs once: on the fifth one-second tick or on playNow(), whichever comes first; cancel() drops
// it. A disposed controller never notifies and runs nothing.

#include "core/player/session_clock.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tavirelo::player {

class UpNextController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UpNextController)
    QML_UNCREATABLE("UpNextController do màn hình xem tạo")
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(bool pending READ isPending NOTIFY changed)

public:
    static constexpr int kCountdownSeconds = 5;

    explicit UpNextController(SessionClock clock, QObject* parent = nullptr);

    const QString& label() const { return label_; }
    int secondsLeft() const { return secondsLeft_; }
    bool isPending() const { return bool(pending_); }

    // Restarts the countdown from 5 with this action and label; an action already pending is dropped.
    void start(std::function<void()> onPlay, QString label);
    Q_INVOKABLE void playNow();
    Q_INVOKABLE void cancel();
    // Ends the countdown for good without notifying, and releases every listener.
    void dispose();

signals:
    void changed();

private:
    void tick();
    void stop();
    void cancelTimer();

    SessionClock clock_;
    Timer* timer_ = nullptr;
    std::function<void()> pending_;
    QString label_;
    int secondsLeft_ = 0;
    bool disposed_ = false;
};

}  // namespace tavirelo::player
