#pragma once

// Asks the service for the viewer's new notifications: once at start, then every 60 s, and at once when
// pollNow() is called (each realtime event does). The service's cursor is kept under "user.notif.since.v1",
// so each poll brings only what is new; the unread count is announced when it changes, each non-empty batch
// of new notifications as it comes. A rate limit silences every poll until it ends.

#include "data/notifications/notification_repository.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <chrono>
#include <optional>

namespace tavirelo {

namespace db {
class AppDatabase;
}

class NotificationPoller : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{60};
    // A rate limit that names no wait (or none above zero) waits the interval; none waits over an hour.
    static constexpr std::chrono::seconds kMaxRateLimitWait{3600};
    static inline const QString kCursorKey = QStringLiteral("user.notif.since.v1");

    NotificationPoller(NotificationRepository& repository, db::AppDatabase& store, const Clock& clock, TimerFactory& timers);

    // Polls at once and then every interval; nothing when running or disposed.
    void start();
    // No further periodic poll; a poll in flight still completes and announces.
    void stop();
    // One poll now, or, while one is in flight, one more right after it however often this is called. Works
    // on a stopped poller too (one poll, nothing scheduled). Never fails: a failed poll waits the interval.
    QCoro::Task<> pollNow();
    // stop(), and nothing more is polled or announced.
    void dispose();

    bool isRunning() const { return running_; }
    // The unread count announced last; none before the first answer that had one.
    std::optional<qint64> lastUnread() const { return lastUnread_; }

signals:
    void unreadChanged(qint64 unread);
    void incoming(const QList<tavirelo::AppNotification>& notifications);

private:
    // One poll; gives the delay until the next.
    QCoro::Task<std::chrono::milliseconds> poll();
    std::optional<std::chrono::milliseconds> rateLimitLeft() const;
    void publish(const NotificationPoll& answer);

    NotificationRepository& repository_;
    db::AppDatabase& store_;
    const Clock& clock_;
    Timer* timer_;
    LifeGuard life_;
    bool running_ = false;
    bool polling_ = false;
    bool pending_ = false;
    bool disposed_ = false;
    std::optional<qint64> lastUnread_;
    std::optional<qint64> rateLimitEndMs_;  // on the clock's monotonic time
};

}  // namespace tavirelo
