/*
 * Shows system notifications on Windows and decides which ones are still due and whether
 * permission is asked. The notifier prepares the toasts on first use and turns a click into a
 * raised window and a payload for the tap handler, which openFromSystemNotification can turn into
 * a page. The database keeps the ids already claimed and whether permission was asked, so both
 * outlast a run. Claims are serialised by one lock, and the permission helpers report failure as
 * false or swallow it.
 */
#include "core/realtime/system_notifications.h"

#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/settings/app_settings.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/clock_providers.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>
#include <QtGui/QWindow>

#include <stdexcept>

namespace tavirelo::realtime {

namespace {

constexpr qsizetype kMaxTagLength = 64;
const QString kItemTagPrefix = QStringLiteral("n-");

// Unreadable or non-array text gives an empty list, so every id then counts as not yet shown.
// Other elements are skipped: ["a",7,"b"] gives a and b.
QStringList decodeShownIds(const std::optional<QString>& text) {
    if (!text) return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    QStringList ids;
    if (!document.isArray()) return ids;
    for (const QJsonValue& value : document.array())
        if (value.isString()) ids.append(value.toString());
    return ids;
}

// The chain every claim joins, kept for the whole run.
AsyncLock& claimChain() {
    // One lock for the whole process, shared by all callers whichever database they pass.
    static AsyncLock chain;
    return chain;
}

}  // namespace

WindowsSystemNotifier::WindowsSystemNotifier(std::unique_ptr<platform::SystemToasts> toasts,
                                             BringToFront bringToFront, const Clock& clock)
    : toasts_(std::move(toasts)), bringToFront_(std::move(bringToFront)), clock_(clock) {}

WindowsSystemNotifier::~WindowsSystemNotifier() = default;

QCoro::Task<> WindowsSystemNotifier::init(TapHandler onTap) {
    // A call without a handler, like the one in show(), keeps the handler set earlier.
    if (onTap) onTap_ = std::move(onTap);
    if (ready_) co_return;
    const std::string error = toasts_->prepare();
    // ready_ is still false here, so the next call tries to prepare again.
    if (!error.empty()) throw std::runtime_error(error);
    ready_ = true;
}

QCoro::Task<std::optional<QString>> WindowsSystemNotifier::launchPayload() { co_return std::nullopt; }

// There is nothing to ask here, so the answer is yes at once.
QCoro::Task<bool> WindowsSystemNotifier::requestPermission() { co_return true; }

QCoro::Task<> WindowsSystemNotifier::showItem(QString id, QString, QString body) {
    co_await show(itemTag(id), std::move(body));
}

QCoro::Task<> WindowsSystemNotifier::showUnread(qint64 count) {
    // The time makes the tag differ from one call to the next: 1700000000123 ms gives
    // "unread-1700000000123000". Two calls within the same millisecond share a tag.
    const qint64 micros = clock_.nowUtc().toMSecsSinceEpoch() * 1000;
    co_await show(QStringLiteral("unread-") + QString::number(micros), unreadSystemNotificationBody(count));
}

QString WindowsSystemNotifier::itemTag(const QString& id) {
    const QString tag = kItemTagPrefix + id;
    // The prefix takes 2 of the 64 characters, so ids of up to 62 stay readable in the tag.
    if (tag.size() <= kMaxTagLength) return tag;
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
    // A longer id is replaced by the first 62 of the 64 hex digits of its hash. Cutting the id
    // itself would give two long ids with the same beginning the same tag; the hash still gives
    // one id the same tag each time.
    return kItemTagPrefix + QString::fromLatin1(digest.left(kMaxTagLength - kItemTagPrefix.size()));
}

QCoro::Task<> WindowsSystemNotifier::show(QString tag, QString body) {
    co_await init();
    QObject* context = &context_;
    const std::string error = toasts_->show(tag.toStdString(), body.toStdString(), [this, context] {
        // Queued, so the click is handled on the thread of context_ at a later turn of its loop,
        // whichever thread the toast calls back on. A call still waiting when context_ is
        // destroyed is dropped.
        QMetaObject::invokeMethod(context, [this] { clicked(); }, Qt::QueuedConnection);
    });
    if (!error.empty()) throw std::runtime_error(error);
}

void WindowsSystemNotifier::clicked() {
    bringToFront_();
    // The payload is the same for item and unread toasts: a click opens the list, not the item.
    if (onTap_) onTap_(kOpenNotificationsPayload);
}

bool systemNotificationsSupportedOn(layout::DeviceKind kind) { return kind != layout::DeviceKind::tv; }

const Provider<bool> systemNotificationsSupportedProvider("systemNotificationsSupportedProvider", [](Ref& ref) {
    return systemNotificationsSupportedOn(ref.watch(layout::deviceKindProvider));
});

const Provider<SystemNotifierPlatform*> systemNotifierPlatformProvider(
    "systemNotifierPlatformProvider", [](Ref& ref) -> std::unique_ptr<SystemNotifierPlatform> {
        // A QPointer, because the click handler keeps it and the window may be destroyed first; it
        // then reads as null.
        const QPointer<QWindow> mainWindow = ref.watch(layout::mainWindowProvider);
        return std::make_unique<WindowsSystemNotifier>(
            platform::createSystemToasts(), [mainWindow] { return platform::bringWindowsAppToFront(mainWindow); },
            *ref.watch(clockProvider));
    });

// Null by default, while openFromSystemNotification takes a reference, so a reader has to check
// the value first.
const Provider<router::Router*> systemNotifyRouterProvider("systemNotifyRouterProvider",
                                                           [](Ref&) -> router::Router* { return nullptr; });

QCoro::Task<bool> systemNotificationsEnabled(db::AppDatabase& db) {
    try {
        const std::optional<QString> stored =
            co_await db.getValue(settings::settingKeys::systemNotifications.storageKey());
        // Only the text "false" turns notifications off. A setting that was never stored compares
        // unequal and counts as on, whereas a failed read counts as off.
        co_return stored != QStringLiteral("false");
    } catch (...) {
        co_return false;
    }
}

ShownIdsMerge mergeShownNotificationIds(const QStringList& stored, const QStringList& candidates) {
    ShownIdsMerge merge;
    // Empty ids and repeats are left out. Stored [a, b] with candidates [b, c, c, ""] gives fresh
    // [c] and stored [a, b, c].
    for (const QString& id : candidates)
        if (!id.isEmpty() && !stored.contains(id) && !merge.fresh.contains(id)) merge.fresh.append(id);
    merge.stored = stored + merge.fresh;
    // New ids are at the end, so the cut drops the oldest ones. A dropped id would count as fresh
    // if it came up again.
    if (merge.stored.size() > kShownNotificationIdsLimit)
        merge.stored = merge.stored.mid(merge.stored.size() - kShownNotificationIdsLimit);
    return merge;
}

QCoro::Task<QStringList> claimUnshownNotificationIds(db::AppDatabase& db, QStringList ids) {
    // Held until the coroutine ends, across both the read and the write. Without it two
    // overlapping claims could read the same list and both return the same id.
    const AsyncLock::Guard turn = co_await claimChain().lock();
    const ShownIdsMerge merge = mergeShownNotificationIds(decodeShownIds(co_await db.getValue(kShownNotificationIdsKey)), ids);
    // The ids are stored before they are returned: if the write throws, the caller gets none of
    // them. With nothing fresh the stored list is left as it is.
    if (!merge.fresh.isEmpty())
        co_await db.setValue(kShownNotificationIdsKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(
                                                                                             merge.stored))
                                                                             .toJson(QJsonDocument::Compact)));
    co_return merge.fresh;
}

QCoro::Task<bool> askSystemNotificationPermissionOnce(db::AppDatabase& db, SystemNotifierPlatform& platform,
                                                      bool allowed, std::optional<AliveToken> owner) {
    // Checked again after the database awaits, as the owner may end during one. Without an owner
    // this is never true.
    const auto gone = [&owner] { return owner && !*owner; };
    try {
        if (!allowed) co_return false;
        const bool enabled = co_await systemNotificationsEnabled(db);
        // This comes before the asked flag is read or written, so having notifications turned off
        // does not use up the single request.
        if (!enabled || gone()) co_return false;
        const std::optional<QString> asked = co_await db.getValue(kPermissionAskedKey);
        if (asked || gone()) co_return false;
        // Stored before the request, so a request that fails or is cut short by the program
        // closing is not repeated.
        co_await db.setValue(kPermissionAskedKey, QStringLiteral("1"));
        if (gone()) co_return false;
        co_await platform.requestPermission();
        // True means that the request was made, not that permission was granted; the platform's
        // answer is dropped.
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> requestSystemNotificationPermission(ProviderScope& scope) {
    try {
        if (!scope.read(systemNotificationsSupportedProvider)) co_return false;
        SystemNotifierPlatform* platform = scope.read(systemNotifierPlatformProvider);
        // This explicit request checks neither the setting nor an earlier flag, but sets the flag
        // so that the one-time request stays quiet afterwards.
        co_await scope.read(db::appDatabaseProvider)->setValue(kPermissionAskedKey, QStringLiteral("1"));
        co_return co_await platform->requestPermission();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> requestSystemNotificationPermissionOnce(ProviderScope& scope) {
    try {
        const bool supported = scope.read(systemNotificationsSupportedProvider);
        // The helper catches its own failures; the surrounding try is for the scope reads. No
        // owner is given, so the request is not called off midway.
        co_await askSystemNotificationPermissionOnce(*scope.read(db::appDatabaseProvider),
                                                     *scope.read(systemNotifierPlatformProvider), supported);
    } catch (...) {
    }
}

void openFromSystemNotification(router::Router& router, const QString& payload) {
    if (payload != kOpenNotificationsPayload) return;
    // Only the top page is compared, so repeated clicks do not stack the list on itself, while a
    // list lying deeper gets a new one on top. The empty check must come first, as last() needs an
    // element.
    if (!router.pages().isEmpty() && router.pages().last().state.path == kNotificationsPath) return;
    router.push(kNotificationsPath, QJSValue());
}

QString unreadSystemNotificationBody(qint64 count) {
    // The number is written without digit grouping: 1200 stays "1200".
    return QStringLiteral("Bạn có ") + QString::number(count) + QStringLiteral(" thông báo mới");
}

}  // namespace tavirelo::realtime
