#pragma once

#include "data/account/movie_ref.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The kind of a notification. `unknown` has no wire code and stands for every code this app does not know.
enum class NotificationType {
    movieUpdated,
    commentReply,
    scheduleReminder,
    passwordChanged,
    vipExpiring7,
    vipExpiring3,
    vipExpiring1,
    vipExpired,
    vipAdjusted,
    orderApproved,
    unknown,
};

// The wire code ("movie_updated"...); empty for unknown.
QString notificationTypeCode(NotificationType type);
// Shown when a notification's own message is empty.
QString notificationTypeDefaultMessage(NotificationType type);
// The type whose wire code is exactly the value (no trimming, no case folding); anything else unknown.
NotificationType parseNotificationType(const QJsonValue& value);

// One notification of the viewer.
struct AppNotification {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString typeCode READ typeCode CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(bool read MEMBER read CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QVariant movie READ movieValue CONSTANT)
    Q_PROPERTY(QVariant commentId READ commentIdValue CONSTANT)
    Q_PROPERTY(QVariant commentParentId READ commentParentIdValue CONSTANT)

public:
    QString id;
    NotificationType type = NotificationType::unknown;
    QString message;  // never empty once read: the type's default replaces an empty one
    bool read = false;
    QDateTime createdAt;  // invalid when none
    std::optional<MovieRef> movie;  // the title it is about
    std::optional<QString> commentId;        // the comment it is about
    std::optional<QString> commentParentId;  // the root of that comment's thread, for replies

    static AppNotification fromJson(const QJsonObject& json);
    // The objects of the list read by fromJson, without those that have no id, in order.
    static QList<AppNotification> listFrom(const QJsonValue& value);

    QString typeCode() const { return notificationTypeCode(type); }

    friend bool operator==(const AppNotification&, const AppNotification&) = default;

private:
    QVariant movieValue() const;
    QVariant commentIdValue() const;
    QVariant commentParentIdValue() const;
};

// One page of the list; the page number of the answer is not kept.
struct NotificationPage {
    Q_GADGET
    Q_PROPERTY(qint64 limit MEMBER limit CONSTANT)
    Q_PROPERTY(qint64 unread MEMBER unread CONSTANT)
    Q_PROPERTY(QList<tavirelo::AppNotification> items MEMBER items CONSTANT)

public:
    qint64 limit = 20;  // the page size the service used
    qint64 unread = 0;  // the viewer's unread count
    QList<AppNotification> items;

    static NotificationPage fromJson(const QJsonObject& json);

    friend bool operator==(const NotificationPage&, const NotificationPage&) = default;
};

// The answer to a poll: the notifications newer than the cursor.
struct NotificationPoll {
    Q_GADGET
    Q_PROPERTY(QVariant unread READ unreadValue CONSTANT)
    Q_PROPERTY(QString serverTime MEMBER serverTime CONSTANT)
    Q_PROPERTY(QList<tavirelo::AppNotification> items MEMBER items CONSTANT)

public:
    std::optional<qint64> unread;  // the viewer's unread count; none when the answer gives no number
    QString serverTime;  // the service's clock; the next poll sends it back as "since"
    QList<AppNotification> items;

    static NotificationPoll fromJson(const QJsonObject& json);
    QVariant unreadValue() const;

    friend bool operator==(const NotificationPoll&, const NotificationPoll&) = default;
};

// The four kinds of notification a viewer can turn off, in the order the switches show them.
enum class NotificationKind { newEpisode, schedule, reply, vip };

QString notificationKindLabel(NotificationKind kind);

// Each flag of NotificationPrefs, or none to leave it as it is.
struct NotificationPrefsChanges {
    std::optional<bool> newEpisode;
    std::optional<bool> reply;
    std::optional<bool> schedule;
    std::optional<bool> vip;

    // Only the flag of one kind.
    static NotificationPrefsChanges only(NotificationKind kind, bool value);
    bool isEmpty() const { return !newEpisode && !reply && !schedule && !vip; }
};

// Which notifications the viewer wants. A flag the service does not send as a boolean reads as true.
struct NotificationPrefs {
    Q_GADGET
    Q_PROPERTY(bool newEpisode MEMBER newEpisode CONSTANT)
    Q_PROPERTY(bool reply MEMBER reply CONSTANT)
    Q_PROPERTY(bool vip MEMBER vip CONSTANT)
    Q_PROPERTY(bool schedule MEMBER schedule CONSTANT)

public:
    bool newEpisode = true;  // new episodes of favourite titles
    bool reply = true;       // replies to the viewer's comments
    bool vip = true;         // VIP notices
    bool schedule = true;    // schedule reminders

    static NotificationPrefs fromJson(const QJsonValue& value);
    NotificationPrefs copyWith(const NotificationPrefsChanges& changes) const;
    bool flag(NotificationKind kind) const;

    friend bool operator==(const NotificationPrefs&, const NotificationPrefs&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::AppNotification)
Q_DECLARE_METATYPE(tavirelo::NotificationPage)
Q_DECLARE_METATYPE(tavirelo::NotificationPoll)
Q_DECLARE_METATYPE(tavirelo::NotificationPrefs)
