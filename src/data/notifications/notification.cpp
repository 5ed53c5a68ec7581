/*
 * Turns the service's JSON for notifications, pages, polls and preferences into value types, and
 * gives the Vietnamese texts shown with them. One table ties each notification type to its wire
 * code and default message, and both parsing and text lookup go through it. Reading is lenient: an
 * unrecognised type becomes unknown, an empty message takes its type's default, and list entries
 * without an id are dropped. Preference edits travel as optional flags, so an untouched flag stays
 * distinct from one set to false.
 */
#include "data/notifications/notification.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <array>

namespace tavirelo {

using namespace account_json;

namespace {

// The message holds non-ASCII UTF-8 text and has to be decoded with fromUtf8; the codes are plain
// ASCII, which is why parsing can compare them as Latin-1.
struct TypeText {
    NotificationType type;
    const char* code;
    const char* defaultMessage;
};

// In matching order; unknown last, with no code of its own.
constexpr std::array<TypeText, 11> kTypes{{
    {NotificationType::movieUpdated, "movie_updated", "Phim bạn theo dõi có tập mới."},
    {NotificationType::commentReply, "comment_reply", "Có người trả lời bình luận của bạn."},
    {NotificationType::scheduleReminder, "schedule_reminder", "Phim bạn theo dõi có lịch chiếu hôm nay."},
    {NotificationType::passwordChanged, "password_changed", "Mật khẩu tài khoản của bạn vừa được đổi."},
    {NotificationType::vipExpiring7, "vip_expiring_7", "VIP của bạn còn 7 ngày nữa hết hạn."},
    {NotificationType::vipExpiring3, "vip_expiring_3", "VIP của bạn còn 3 ngày nữa hết hạn."},
    {NotificationType::vipExpiring1, "vip_expiring_1", "VIP của bạn còn 1 ngày nữa hết hạn."},
    {NotificationType::vipExpired, "vip_expired", "VIP của bạn đã hết hạn."},
    {NotificationType::vipAdjusted, "vip_adjusted", "Thời hạn VIP của bạn vừa được điều chỉnh."},
    {NotificationType::orderApproved, "order_approved", "Đơn hàng của bạn đã được duyệt."},
    {NotificationType::unknown, "", "Bạn có thông báo mới."},
}};

// The enumerator's number is the row index, so kTypes needs one row per enumerator, in the order
// the enum declares them. For example, vipExpired is 7 and reads the eighth row. A type inserted
// in the middle of the enum alone would shift the later types onto wrong rows and push unknown
// past the end.
const TypeText& textsOf(NotificationType type) {
    return kTypes[static_cast<size_t>(type)];
}

}  // namespace

QString notificationTypeCode(NotificationType type) {
    return QString::fromUtf8(textsOf(type).code);
}

QString notificationTypeDefaultMessage(NotificationType type) {
    return QString::fromUtf8(textsOf(type).defaultMessage);
}

NotificationType parseNotificationType(const QJsonValue& value) {
    // Returns before the search, so the empty code of the unknown row is never compared with an
    // empty value.
    if (!value.isString() || value.toString().isEmpty()) return NotificationType::unknown;
    const QString code = value.toString();
    for (const TypeText& text : kTypes) {
        if (code == QLatin1String(text.code)) return text.type;
    }
    return NotificationType::unknown;
}

AppNotification AppNotification::fromJson(const QJsonObject& json) {
    AppNotification notification;
    // The type has to be read before the message, because the fallback text is looked up by type.
    // A code this app does not know, sent without a message, gets the general text of the unknown
    // row.
    notification.type = parseNotificationType(json.value(QLatin1String("type")));
    notification.message = jStr(json.value(QLatin1String("message")));
    if (notification.message.isEmpty()) notification.message = notificationTypeDefaultMessage(notification.type);
    notification.id = jStr(json.value(QLatin1String("id")));
    notification.read = jFlag(json.value(QLatin1String("read")));
    notification.createdAt = jDate(json.value(QLatin1String("createdAt")));
    notification.movie = MovieRef::tryFromJson(json.value(QLatin1String("movie")));
    // Without a comment object both ids stay none.
    if (const std::optional<QJsonObject> comment = jMapOrNull(json.value(QLatin1String("comment")))) {
        notification.commentId = jStrOrNull(comment->value(QLatin1String("id")));
        notification.commentParentId = jStrOrNull(comment->value(QLatin1String("parentId")));
    }
    return notification;
}

QList<AppNotification> AppNotification::listFrom(const QJsonValue& value) {
    QList<AppNotification> notifications = jListOf<AppNotification>(value);
    // Mark-read requests name notifications by id, so an entry without one could not be marked
    // singly. The others keep their order.
    notifications.removeIf([](const AppNotification& notification) { return notification.id.isEmpty(); });
    return notifications;
}

QVariant AppNotification::movieValue() const {
    return variantOrNull(movie);
}

QVariant AppNotification::commentIdValue() const {
    return variantOrNull(commentId);
}

QVariant AppNotification::commentParentIdValue() const {
    return variantOrNull(commentParentId);
}

NotificationPage NotificationPage::fromJson(const QJsonObject& json) {
    // The values fill limit, unread and items by position. The first two are both qint64, so
    // swapping them would still compile. The fallback 20 equals the page size
    // NotificationRepository::list() asks for.
    return {jInt(json.value(QLatin1String("limit")), 20), jInt(json.value(QLatin1String("unread"))),
            AppNotification::listFrom(json.value(QLatin1String("items")))};
}

QVariant NotificationPoll::unreadValue() const {
    return variantOrNull(unread);
}

NotificationPoll NotificationPoll::fromJson(const QJsonObject& json) {
    // A missing count stays none instead of becoming 0: NotificationPoller::publish() skips none,
    // but announces 0 when the count before it was different.
    return {jNumberOrNull(json.value(QLatin1String("unread"))), jStr(json.value(QLatin1String("serverTime"))),
            AppNotification::listFrom(json.value(QLatin1String("items")))};
}

QString notificationKindLabel(NotificationKind kind) {
    switch (kind) {
    case NotificationKind::newEpisode:
        return QStringLiteral("Tập mới của phim yêu thích");
    case NotificationKind::schedule:
        return QStringLiteral("Nhắc lịch chiếu");
    case NotificationKind::reply:
        return QStringLiteral("Có người trả lời bình luận");
    case NotificationKind::vip:
        return QStringLiteral("VIP sắp hết hạn");
    }
    // Reached only by a value outside the four enumerators. The switch has no default case, so a
    // compiler that checks switches can point out a new kind without a label.
    return {};
}

// The other three flags stay none, so copyWith() keeps their current values and patchPrefs()
// leaves them out of the request.
NotificationPrefsChanges NotificationPrefsChanges::only(NotificationKind kind, bool value) {
    NotificationPrefsChanges changes;
    switch (kind) {
    case NotificationKind::newEpisode:
        changes.newEpisode = value;
        break;
    case NotificationKind::schedule:
        changes.schedule = value;
        break;
    case NotificationKind::reply:
        changes.reply = value;
        break;
    case NotificationKind::vip:
        changes.vip = value;
        break;
    }
    return changes;
}

NotificationPrefs NotificationPrefs::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    NotificationPrefs prefs;
    prefs.newEpisode = jFlag(json.value(QLatin1String("newEpisode")), true);
    prefs.reply = jFlag(json.value(QLatin1String("reply")), true);
    prefs.vip = jFlag(json.value(QLatin1String("vip")), true);
    prefs.schedule = jFlag(json.value(QLatin1String("schedule")), true);
    return prefs;
}

// Each flag falls back to this object's own value. With all four on, applying only(reply, false)
// gives reply off and the other three still on; this object itself is not changed.
NotificationPrefs NotificationPrefs::copyWith(const NotificationPrefsChanges& changes) const {
    NotificationPrefs copy = *this;
    copy.newEpisode = changes.newEpisode.value_or(newEpisode);
    copy.reply = changes.reply.value_or(reply);
    copy.schedule = changes.schedule.value_or(schedule);
    copy.vip = changes.vip.value_or(vip);
    return copy;
}

bool NotificationPrefs::flag(NotificationKind kind) const {
    switch (kind) {
    case NotificationKind::newEpisode:
        return newEpisode;
    case NotificationKind::schedule:
        return schedule;
    case NotificationKind::reply:
        return reply;
    case NotificationKind::vip:
        return vip;
    }
    // For a value outside the enumerators the answer is on, like the default of each flag.
    return true;
}

}  // namespace tavirelo
