/*
 * Presents a notifications controller's state to QML as list rows plus a few properties, and
 * forwards the view's actions to that controller. Each state change runs sync(), which copies the
 * items, fixes the clock for relative times, updates the rows and then emits stateChanged, the
 * notify signal of every property but controller. Actions return nothing to the rows directly;
 * their effect comes back through the controller's state. Every access goes through live(), so a
 * missing or disposed controller reads as an empty, loading list.
 */
#include "features/notifications/notification_list_model.h"

#include "core/realtime/system_notifications.h"
#include "data/format/formatting.h"
#include "features/notifications/notifications_controller.h"
#include "features/notifications/notifications_logic.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::notifications {

using namespace Qt::StringLiterals;

namespace {

QString kindName(NotificationRowKind kind) {
    switch (kind) {
    case NotificationRowKind::episode: return u"episode"_s;
    case NotificationRowKind::reply: return u"reply"_s;
    case NotificationRowKind::schedule: return u"schedule"_s;
    case NotificationRowKind::vip: return u"vip"_s;
    // Account is also the fallback, so the function returns a name for any value.
    case NotificationRowKind::account: break;
    }
    return u"account"_s;
}

}  // namespace

NotificationListModel::NotificationListModel(QObject* parent) : DiffedRowsModel(parent) {}

// The QPointer turns null once the controller is destroyed; the extra test covers one that is
// disposed but still exists as an object.
NotificationsController* NotificationListModel::live() const {
    return controller_ && !controller_->isDisposed() ? controller_.data() : nullptr;
}

QObject* NotificationListModel::controller() const { return controller_; }

void NotificationListModel::setController(QObject* controller) {
    // An object of another type casts to null and is treated as no controller, which empties the
    // list.
    auto* next = qobject_cast<NotificationsController*>(controller);
    if (next == controller_) return;
    // The old connection is dropped first, otherwise the former controller's changes would keep
    // triggering sync(). The rows are synced before controllerChanged goes out, so its listeners
    // already see the new list.
    disconnect(stateConnection_);
    controller_ = next;
    if (next) stateConnection_ = connect(next, &NotifierBase::stateChanged, this, &NotificationListModel::sync);
    sync();
    emit controllerChanged();
}

void NotificationListModel::sync() {
    NotificationsController* list = live();
    const QList<AppNotification> next = list ? list->state().items : QList<AppNotification>();
    // Set before the rows are replaced, because views may call data() while that happens and
    // TimeRole reads now_. The scope's clock is preferred; outside a scope the system clock is
    // used.
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) now_ = scope->read(clockProvider)->nowUtc();
    else now_ = QDateTime::currentDateTimeUtc();

    // Rows are matched by id alone, so a notification whose read flag changed is still the same
    // row.
    replaceRows(next, [](const AppNotification& a, const AppNotification& b) { return a.id == b.id; });
    // Sent even when the rows stay the same, since a change may concern only the status, the
    // unread count or a running action.
    emit stateChanged();
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows().size()) return {};
    const AppNotification& item = rows().at(index.row());
    switch (role) {
    case IdRole: return item.id;
    case TitleRole: return notificationTitle(item);
    // A notification without a valid creation time shows an empty text. The others are relative to
    // now_, so the wording does not advance until the next sync().
    case TimeRole: return item.createdAt.isValid() ? formatRelative(item.createdAt, now_) : QString();
    case UnreadRole: return !item.read;
    case KindRole: return kindName(notificationRowKind(item.type));
    case IconRole: return notificationIconSvg(notificationRowKind(item.type));
    case TypeRole: return item.typeCode();
    case AliasRole: return item.movie ? item.movie->alias : QString();
    // Absent ids and aliases become empty strings, so a delegate gets a string in these roles
    // either way.
    case CommentIdRole: return item.commentId.value_or(QString());
    case ThreadIdRole: return item.commentParentId.value_or(QString());
    default: return {};
    }
}

// These names are what delegates read. A new role needs an entry here as well as a case in data().
QHash<int, QByteArray> NotificationListModel::roleNames() const {
    return {{IdRole, "notificationId"}, {TitleRole, "title"},     {TimeRole, "time"},
            {UnreadRole, "unread"},     {KindRole, "kind"},       {IconRole, "iconSvg"},
            {TypeRole, "typeCode"},     {AliasRole, "alias"},     {CommentIdRole, "commentId"},
            {ThreadIdRole, "threadId"}};
}

// A missing controller reports loading rather than an error, so a view bound before its controller
// arrives shows the waiting state.
QString NotificationListModel::status() const {
    const NotificationsController* list = live();
    if (!list) return u"loading"_s;
    switch (list->state().status) {
    case NotificationsStatus::ready: return u"ready"_s;
    case NotificationsStatus::error: return u"error"_s;
    case NotificationsStatus::loading: break;
    }
    return u"loading"_s;
}

qint64 NotificationListModel::unread() const { return live() ? live()->state().unread : 0; }
bool NotificationListModel::loadingMore() const { return live() && live()->state().loadingMore; }
bool NotificationListModel::markingAll() const { return live() && live()->state().markingAll; }

bool NotificationListModel::canMarkAll() const {
    const NotificationsController* list = live();
    if (!list) return false;
    const NotificationsState& state = list->state();
    // False while a mark-all runs, so a button bound to it stays disabled until the state changes
    // again.
    return state.status == NotificationsStatus::ready && state.unread > 0 && !state.markingAll;
}

QString NotificationListModel::errorMessage() const {
    const NotificationsController* list = live();
    // Depends on the stored error, not on the status, so a message can be present while the list
    // is ready.
    return list && list->state().error ? list->state().error->message() : QString();
}

bool NotificationListModel::networkError() const {
    const NotificationsController* list = live();
    return list && list->state().error && list->state().error->isNetwork();
}

QCoro::QmlTask NotificationListModel::refresh() {
    NotificationsController* list = live();
    // Without a controller an already finished task is returned, so QML code waiting for the
    // refresh still continues.
    if (!list) return []() -> QCoro::Task<> { co_return; }();
    return list->refresh();
}

void NotificationListModel::loadMore() {
    // Detached because QML gets no result from this call; progress shows through loadingMore and
    // the rows.
    if (NotificationsController* list = live()) runDetached(list->loadMore());
}

void NotificationListModel::markRead(const QString& id) {
    if (NotificationsController* list = live()) runDetached(list->markRead(id));
}

QCoro::QmlTask NotificationListModel::markAllRead() {
    NotificationsController* list = live();
    // With no controller nothing was marked, so the task resolves with false.
    if (!list) return []() -> QCoro::Task<bool> { co_return false; }();
    return list->markAllRead();
}

void NotificationListModel::requestSystemPermissionOnce() {
    // Outside a provider scope nothing is asked.
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this))
        runDetached(realtime::requestSystemNotificationPermissionOnce(*scope));
}

}  // namespace tavirelo::notifications
