#pragma once

// Runs the realtime client and the notification poller of the signed-in viewer with the application's
// lifecycle, and turns every realtime event into a poll at once. The configuration gate keeps
// realtimeControllerProvider while a viewer is signed in and a configuration is loaded.

#include "core/layout/app_layout.h"
#include "core/realtime/pusher_client.h"
#include "data/notifications/notification_poller.h"
#include "toolkit/scope/provider.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace tavirelo::realtime {

// What going to the background does: stop both, keep only the realtime client, or change nothing.
enum class RealtimeBackgroundMode { stop, realtimeOnly, keepAll };

// TV stops both; every other device kind keeps both running.
RealtimeBackgroundMode realtimeBackgroundModeFor(layout::DeviceKind kind);

enum class AppLifecycle { resumed, inactive, hidden, paused, detached };

// The lifecycle state of a Qt application state: active is resumed, hidden is hidden, suspended is paused.
AppLifecycle lifecycleOf(Qt::ApplicationState state);

class RealtimeController : public QObject {
    Q_OBJECT
public:
    // Either may be missing (signed out, realtime off); they outlive the controller's use of them.
    RealtimeController(PusherClient* client, NotificationPoller* poller, RealtimeBackgroundMode mode);
    ~RealtimeController() override;

    // Follows the application's lifecycle, polls on every event and starts both; once until detach().
    void attach();
    // Stops following, stops both.
    void detach();
    void didChangeAppLifecycleState(AppLifecycle state);

private:
    void resume();
    void pause();

    QPointer<PusherClient> client_;
    QPointer<NotificationPoller> poller_;
    RealtimeBackgroundMode mode_;
    QMetaObject::Connection events_;
    QMetaObject::Connection lifecycle_;
    QMetaObject::Connection quitting_;
    bool attached_ = false;
};

extern const Provider<RealtimeBackgroundMode> realtimeBackgroundModeProvider;

// Never none: built over the current client, poller and mode, attached at once, detached when rebuilt.
extern const Provider<RealtimeController*> realtimeControllerProvider;

}  // namespace tavirelo::realtime
