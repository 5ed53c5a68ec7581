#pragma once

// New notifications of the poller shown as system toasts, and the start-up wiring of system notifications:
// the platform prepared at once, a tapped toast opening the notifications page, permission asked once at a
// viewer's sign-in, and the toast rule fed with every batch the poller finds. The configuration gate keeps
// systemNotifyBootstrapProvider for the whole run.

#include "core/realtime/realtime_providers.h"
#include "core/realtime/system_notifications.h"
#include "data/notifications/notification.h"
#include "features/realtime/realtime_controller.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <functional>

namespace tavirelo::realtime {

enum class LiveSystemNotifyMode { off, backgroundOnly, always };

// Always where system notifications are supported, off on TV.
LiveSystemNotifyMode liveSystemNotifyModeFor(layout::DeviceKind kind);

// Turns the poller's batches into toasts: at most three, one per new unread item created at most 10 minutes
// before the notifier itself, else one summary. Every candidate id is recorded as shown, shown or not.
class LiveSystemNotifier : public QObject {
public:
    using LifecycleReader = std::function<AppLifecycle()>;

    static constexpr int kMostItemToasts = 3;
    static constexpr qint64 kOldestBeforeStartSec = 600;

    // The store and the platform outlive every batch; the start time is the clock's time now.
    LiveSystemNotifier(db::AppDatabase& db, LiveSystemNotifyMode mode, SystemNotifierPlatform& platform,
                       const Clock& clock, LifecycleReader lifecycle = {});

    // The number of toasts shown for the batch; 0 on any failure.
    QCoro::Task<int> onIncoming(QList<AppNotification> items);

    QDateTime startedAt() const { return startedAt_; }

private:
    db::AppDatabase* db_;
    LiveSystemNotifyMode mode_;
    SystemNotifierPlatform* platform_;
    LifecycleReader lifecycle_;
    QDateTime startedAt_;
    LifeGuard life_;
};

extern const Provider<LiveSystemNotifyMode> liveSystemNotifyModeProvider;

// A notifier fed by the poller's batches while a poller exists and the mode is not off; a new poller makes a
// new notifier with a new start time.
extern const Provider<LiveSystemNotifier*> liveSystemNotifyProvider;

// Prepares the platform, opens what a tapped toast names, asks for permission at each new viewer and keeps
// liveSystemNotifyProvider; nothing on TV.
extern const Provider<Started> systemNotifyBootstrapProvider;

}  // namespace tavirelo::realtime
