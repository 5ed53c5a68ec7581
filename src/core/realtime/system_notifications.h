#pragma once

// System notifications: new notifications shown as toasts of the desktop while the application runs, and
// what a click on one does (the main window comes forward, the notifications page opens). This file holds
// the notifier of the platform, the ids already shown, the viewer's switch and asking for permission once;
// the rule that turns a polled batch into toasts is LiveSystemNotifier (features/realtime).
//
//     const QStringList fresh = co_await claimUnshownNotificationIds(db, ids);   // never shown before
//     co_await platform.showItem(id, u"TAVIRELO"_s, message);
//     if (!co_await requestSystemNotificationPermission(scope)) showNotice(...);

#include "core/db/app_database.h"
#include "core/layout/app_layout.h"
#include "platform/system_toasts.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::realtime {

// What every toast click hands to the tap operation.
inline const QString kOpenNotificationsPayload = QStringLiteral("open:notifications");
inline const QString kNotificationsPath = QStringLiteral("/thong-bao");
inline const QString kSystemNotificationTitle = QStringLiteral("TAVIRELO");
// The ids already turned into toasts, oldest first (a JSON list of texts); wiped at sign-out.
inline const QString kShownNotificationIdsKey = QStringLiteral("user.notify.system.shown.v1");
inline constexpr qsizetype kShownNotificationIdsLimit = 200;
// "1" once the permission was asked on this installation; kept at sign-out.
inline const QString kPermissionAskedKey = QStringLiteral("notify.system.permissionAsked.v1");

// The operating system's notifications, as the toast rule and the start-up use them.
class SystemNotifierPlatform {
public:
    // Receives the payload of a tapped notification, on the UI thread.
    using TapHandler = std::function<void(const QString& payload)>;

    virtual ~SystemNotifierPlatform() = default;
    // Remembers onTap (when given) and prepares the platform once; fails with the platform's error, and
    // the next call tries again.
    virtual QCoro::Task<> init(TapHandler onTap = {}) = 0;
    // The payload of the notification that started the application.
    virtual QCoro::Task<std::optional<QString>> launchPayload() = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    // One notification for one item.
    virtual QCoro::Task<> showItem(QString id, QString title, QString body) = 0;
    // One summary notification for `count` new items.
    virtual QCoro::Task<> showUnread(qint64 count) = 0;
};

// The desktop's toasts: every toast titled "TAVIRELO", a click brings the main window forward and taps
// "open:notifications". Windows asks no permission and starts no application with a payload.
class WindowsSystemNotifier final : public SystemNotifierPlatform {
public:
    using BringToFront = std::function<bool()>;

    WindowsSystemNotifier(std::unique_ptr<platform::SystemToasts> toasts, BringToFront bringToFront,
                          const Clock& clock);
    ~WindowsSystemNotifier() override;

    QCoro::Task<> init(TapHandler onTap = {}) override;
    QCoro::Task<std::optional<QString>> launchPayload() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<> showItem(QString id, QString title, QString body) override;
    QCoro::Task<> showUnread(qint64 count) override;

    // "n-" and the id; an id that would make the tag longer than the 64 characters Windows keeps is
    // replaced by its hash, so that two long ids never share a tag.
    static QString itemTag(const QString& id);

private:
    QCoro::Task<> show(QString tag, QString body);
    void clicked();

    std::unique_ptr<platform::SystemToasts> toasts_;
    BringToFront bringToFront_;
    const Clock& clock_;
    TapHandler onTap_;
    bool ready_ = false;
    // Clicks may arrive on another thread; they are queued to this object's thread.
    QObject context_;
};

// Every device kind but TV.
bool systemNotificationsSupportedOn(layout::DeviceKind kind);
extern const Provider<bool> systemNotificationsSupportedProvider;

// The desktop's toasts over the platform, bringing the main window (layout::mainWindowProvider) forward.
extern const Provider<SystemNotifierPlatform*> systemNotifierPlatformProvider;

// The router a tapped notification navigates; none until the application's start-up sets it.
extern const Provider<router::Router*> systemNotifyRouterProvider;

// The viewer's switch ("settings.systemNotifications.v1"): on unless stored exactly as "false"; off when the
// store fails.
QCoro::Task<bool> systemNotificationsEnabled(db::AppDatabase& db);

struct ShownIdsMerge {
    QStringList fresh;   // the candidates not yet shown, each once, in their order
    QStringList stored;  // the stored list followed by them, its last 200 entries
};
ShownIdsMerge mergeShownNotificationIds(const QStringList& stored, const QStringList& candidates);

// The ids among `ids` never shown before, recorded as shown before they are given. Claims run one after
// another for the whole run, so that two batches never show one id twice or lose each other's write. A
// stored value that is not a JSON list reads as empty; a failing store fails the claim.
QCoro::Task<QStringList> claimUnshownNotificationIds(db::AppDatabase& db, QStringList ids);

// Asks the platform once per installation: true only when it asked now. False when not allowed, with the
// switch off, once asked before, and on any failure. With an owner, it stops (false) after any wait that the
// owner of the store and the platform did not outlive.
QCoro::Task<bool> askSystemNotificationPermissionOnce(db::AppDatabase& db, SystemNotifierPlatform& platform,
                                                      bool allowed, std::optional<AliveToken> owner = std::nullopt);
// For the settings switch turned on: records the question and gives the platform's answer; false where
// system notifications are not supported and on any failure.
QCoro::Task<bool> requestSystemNotificationPermission(ProviderScope& scope);
// For the notifications page: asks once, where supported; never fails.
QCoro::Task<> requestSystemNotificationPermissionOnce(ProviderScope& scope);

// "open:notifications" pushes the notifications page unless it is already shown; other payloads do nothing.
void openFromSystemNotification(router::Router& router, const QString& payload);

// "Bạn có 5 thông báo mới".
QString unreadSystemNotificationBody(qint64 count);

}  // namespace tavirelo::realtime
