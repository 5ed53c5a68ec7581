/*
 * Starts and stops the realtime client and the poller as the application changes state. Qt's state
 * signal is mapped by lifecycleOf and fed to didChangeAppLifecycleState, which calls resume() or
 * pause() or, in the background, follows the mode. attach() and detach() bracket all of this and
 * are guarded by one flag. The provider attaches a new controller at once and detaches it on
 * disposal.
 */
#include "features/realtime/realtime_controller.h"

#include "core/layout/layout_providers.h"
#include "core/realtime/realtime_providers.h"
#include "data/notifications/notification_poller_providers.h"
#include "toolkit/async/detached.h"

#include <QtGui/QGuiApplication>

namespace tavirelo::realtime {

RealtimeBackgroundMode realtimeBackgroundModeFor(layout::DeviceKind kind) {
    return kind == layout::DeviceKind::tv ? RealtimeBackgroundMode::stop : RealtimeBackgroundMode::keepAll;
}

AppLifecycle lifecycleOf(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::resumed;
    case Qt::ApplicationHidden:
        return AppLifecycle::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycle::paused;
    case Qt::ApplicationInactive:
        break;
    }
    return AppLifecycle::inactive;
}

RealtimeController::RealtimeController(PusherClient* client, NotificationPoller* poller, RealtimeBackgroundMode mode)
    : client_(client), poller_(poller), mode_(mode) {}

RealtimeController::~RealtimeController() { detach(); }

void RealtimeController::attach() {
    if (attached_) return;
    attached_ = true;
    // The state signal exists only on a QGuiApplication; under a plain QCoreApplication the
    // controller still starts both parts and still hears aboutToQuit.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        lifecycle_ = connect(app, &QGuiApplication::applicationStateChanged, this,
                             [this](Qt::ApplicationState state) { didChangeAppLifecycleState(lifecycleOf(state)); });
    }
    if (QCoreApplication::instance())
        quitting_ = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                            [this] { didChangeAppLifecycleState(AppLifecycle::detached); });
    if (client_) {
        // The event's content is not used: it only triggers a poll, and the poll fetches the
        // notifications.
        events_ = connect(client_, &PusherClient::eventReceived, this, [this] {
            if (poller_) runDetached(poller_->pollNow());
        });
    }
    resume();
}

void RealtimeController::detach() {
    if (!attached_) return;
    attached_ = false;
    disconnect(lifecycle_);
    disconnect(quitting_);
    disconnect(events_);
    // Runs after the disconnects, so no late event or state change can start anything again.
    pause();
}

void RealtimeController::didChangeAppLifecycleState(AppLifecycle state) {
    switch (state) {
    case AppLifecycle::resumed:
        resume();
        return;
    case AppLifecycle::inactive:
        return;
    case AppLifecycle::hidden:
    case AppLifecycle::paused:
        if (mode_ == RealtimeBackgroundMode::stop) {
            pause();
        } else if (mode_ == RealtimeBackgroundMode::realtimeOnly) {
            if (poller_) poller_->stop();
            if (client_) client_->start();
        }
        return;
    case AppLifecycle::detached:
        pause();
        return;
    }
}

// Also reached when the application was merely inactive and nothing had been stopped, so both
// start() calls must cope with a part that is already running.
void RealtimeController::resume() {
    if (client_) client_->start();
    if (poller_) poller_->start();
}

void RealtimeController::pause() {
    // Stopping the client is asynchronous and is not waited for, so pause() can also be called
    // from the destructor.
    if (client_) runDetached(client_->stop());
    if (poller_) poller_->stop();
}

const Provider<RealtimeBackgroundMode> realtimeBackgroundModeProvider("realtimeBackgroundModeProvider", [](Ref& ref) {
    return realtimeBackgroundModeFor(ref.watch(layout::deviceKindProvider));
});

const Provider<RealtimeController*> realtimeControllerProvider("realtimeControllerProvider", [](Ref& ref) {
    auto controller = std::make_unique<RealtimeController>(ref.watch(pusherClientProvider),
                                                           ref.watch(notificationPollerProvider),
                                                           ref.watch(realtimeBackgroundModeProvider));
    controller->attach();
    // The raw pointer stays valid when the unique_ptr is handed to the provider. The destructor
    // calls detach() too, and whichever comes second returns at once.
    ref.onDispose([controller = controller.get()] { controller->detach(); });
    return controller;
});

}  // namespace tavirelo::realtime
