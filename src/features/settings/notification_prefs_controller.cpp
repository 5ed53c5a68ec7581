/*
 * Loads the notification preferences and changes one at a time, showing the new value before the
 * service has answered. The answer then replaces it, or the earlier preferences return on failure.
 */
#include "features/settings/notification_prefs_controller.h"

#include "core/settings/app_settings_store.h"
#include "data/account/account_providers.h"

#include <QtCore/QPointer>

namespace tavirelo::settings {

QCoro::Task<NotificationPrefs> NotificationPrefsController::build(Ref& ref) {
    NotificationRepository* repository = ref.watch(notificationRepositoryProvider);
    co_return co_await repository->getPrefs();
}

QCoro::Task<> NotificationPrefsController::set(NotificationKind kind, bool value) {
    if (isDisposed() || !state().hasValue()) co_return;
    // Taken before the wait and tested after it, so a result is published only while the token
    // still holds.
    const AliveToken current = ticket();
    const NotificationPrefs before = state().value();
    NotificationRepository* repository = ref().read(notificationRepositoryProvider);
    // The reminder setting follows an accepted change even when this page has gone meanwhile.
    const QPointer<AppSettingsController> appSettings = ref().notifier(appSettingsProvider);
    const NotificationPrefsChanges change = NotificationPrefsChanges::only(kind, value);
    publish(before.copyWith(change));

    NotificationPrefs accepted;
    try {
        accepted = co_await repository->patchPrefs(change);
    } catch (...) {
        if (current) publish(before);
        // Passed on so the caller learns of the failure; it also skips the reminder setting below.
        throw;
    }
    if (current) publish(accepted);
    // Does not test the token, only whether the settings controller still exists.
    if (kind == NotificationKind::vip && appSettings) {
        QCoro::Task<> stored = appSettings->set(settingKeys::vipReminderDialog, value);
        co_await std::move(stored);
    }
}

void NotificationPrefsController::publish(const NotificationPrefs& prefs) {
    setState(AsyncValue<NotificationPrefs>::data(prefs));
}

}  // namespace tavirelo::settings
