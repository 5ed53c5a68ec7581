#pragma once

// The viewer's notification preferences kept by the service. A change shows at once, is sent alone, and is
// replaced by what the service answers; the VIP preference also drives the VIP reminder dialog's setting.
//
//     co_await scope.notifier(notificationPrefsProvider)->set(NotificationKind::vip, false);

#include "data/notifications/notification.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::settings {

class NotificationPrefsController : public AsyncNotifier<NotificationPrefs> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<NotificationPrefs> build(Ref& ref) override;

    // Nothing before the preferences are loaded. When the service refuses the change, the previous
    // preferences come back and its error reaches the caller. When the service took it but the VIP reminder
    // setting cannot be stored, the service's preferences stay (they are what the service keeps) and the
    // storage failure reaches the caller.
    QCoro::Task<> set(NotificationKind kind, bool value);

private:
    void publish(const NotificationPrefs& prefs);
};

inline const auto notificationPrefsProvider =
    AsyncNotifierProvider<NotificationPrefsController>("notificationPrefsProvider", AutoDispose);

}  // namespace tavirelo::settings
