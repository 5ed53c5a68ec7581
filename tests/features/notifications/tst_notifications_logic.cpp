// The rules of the notifications list: the display order, merging a polled batch, and a row's title and icon.

#include "features/notifications/notifications_logic.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::notifications;
using namespace Qt::StringLiterals;

namespace {

// A fixed UTC instant, so the order under test depends neither on the clock nor on the machine's
// time zone. The other dates are day offsets from it.
const QDateTime kToday(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);

// Leaving out createdAt gives a default-constructed, invalid QDateTime, which is how these tests
// make an undated notice. The message is the default one of the type, so two items of one type
// differ only by id and date unless a test changes them.
AppNotification item(const QString& id, NotificationType type, const QDateTime& createdAt = {}) {
    AppNotification notification;
    notification.id = id;
    notification.type = type;
    notification.message = notificationTypeDefaultMessage(type);
    notification.createdAt = createdAt;
    return notification;
}

// Keeps the order of the list, so one comparison of ids checks both which items are there and
// where they stand.
QStringList idsOf(const QList<AppNotification>& items) {
    QStringList ids;
    for (const AppNotification& notification : items) ids.append(notification.id);
    return ids;
}

}  // namespace

// The functions under test take and return plain values, so each slot builds its input, calls one
// of them and compares the answer, with no server, model or window.
class TestNotificationsLogic : public QObject {
    Q_OBJECT

private slots:
    void accountNoticesSortAboveContentWhateverTheirDates() {
        const QList<AppNotification> sorted = sortNotifications({
            item(u"episode-today"_s, NotificationType::movieUpdated, kToday),
            item(u"undated-1"_s, NotificationType::commentReply),
            item(u"vip-last-week"_s, NotificationType::vipExpired, kToday.addDays(-7)),
            item(u"undated-2"_s, NotificationType::unknown),
            item(u"schedule-yesterday"_s, NotificationType::scheduleReminder, kToday.addDays(-1)),
            item(u"order-undated"_s, NotificationType::orderApproved),
            item(u"password-today"_s, NotificationType::passwordChanged, kToday),
        });
        // Two groups, each newest first with undated items last. vip-last-week is six days older
        // than schedule-yesterday and still stands above it, because the group is compared before
        // the date. The two undated content items tie and keep their input order, and the unknown
        // type counts as content.
        QCOMPARE(idsOf(sorted), QStringList({u"password-today"_s, u"vip-last-week"_s, u"order-undated"_s,
                                             u"episode-today"_s, u"schedule-yesterday"_s, u"undated-1"_s, u"undated-2"_s}));
    }

    void aBatchOfListedIdsLeavesTheSameList() {
        const QList<AppNotification> existing{item(u"a"_s, NotificationType::movieUpdated, kToday)};
        const QList<AppNotification> merged = mergeIncoming(existing, {item(u"a"_s, NotificationType::movieUpdated, kToday)});
        // Sharing is a stricter check than equality: the result must hold the very same data
        // block. A merge that rebuilt an equal list would fail here, as it would for the empty
        // batch below.
        QVERIFY(merged.isSharedWith(existing));
        QVERIFY(mergeIncoming(existing, {}).isSharedWith(existing));
    }

    void aNewIdIsAddedOnceAndWinsATie() {
        const QList<AppNotification> existing{item(u"listed"_s, NotificationType::movieUpdated, kToday)};
        AppNotification fresh = item(u"fresh"_s, NotificationType::movieUpdated, kToday);
        // Same id as fresh but another text, so the merged list shows which of the two copies was
        // kept.
        AppNotification again = fresh;
        again.message = u"một bản khác"_s;
        const QList<AppNotification> merged = mergeIncoming(existing, {fresh, again});
        // Both items carry kToday, so the date can't decide. The new item goes above the listed
        // one, and its second copy adds no third row.
        QCOMPARE(idsOf(merged), QStringList({u"fresh"_s, u"listed"_s}));
        QCOMPARE(merged.first().message, fresh.message);  // the first occurrence of a repeated id
    }

    void titleNamesTheTitleOnlyBeforeADefaultMessage_data() {
        QTest::addColumn<NotificationType>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // The default text is read from the function, not typed in. The first row spells out the
        // joined result, which fixes the wording and the colon between title and message.
        const QString episode = notificationTypeDefaultMessage(NotificationType::movieUpdated);
        QTest::newRow("default message") << NotificationType::movieUpdated << episode << u"Tiên Nghịch"_s
                                         << u"Tiên Nghịch: Phim bạn theo dõi có tập mới."_s;
        QTest::newRow("custom message") << NotificationType::movieUpdated << u"Tiên Nghịch vừa ra Tập 41."_s
                                        << u"Tiên Nghịch"_s << u"Tiên Nghịch vừa ra Tập 41."_s;
        QTest::newRow("no title name") << NotificationType::movieUpdated << episode << QString() << episode;
        const QString unknown = notificationTypeDefaultMessage(NotificationType::unknown);
        // Here the message is a default one and a title is present, yet no title goes in front:
        // the unknown type is the exception to the rule.
        QTest::newRow("unknown type") << NotificationType::unknown << unknown << u"Tiên Nghịch"_s << unknown;
        QTest::newRow("markup stays text") << NotificationType::movieUpdated << u"<b>x</b>"_s << u"Tiên Nghịch"_s
                                           << u"<b>x</b>"_s;
    }
    // Each row goes through fromJson, so parsing is covered along with the title. A default
    // message is sent as an empty string and an unknown type as the code gift_received; the parser
    // has to turn them back into the default text and the unknown type.
    void titleNamesTheTitleOnlyBeforeADefaultMessage() {
        QFETCH(NotificationType, type);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        // An empty message of the service reads as the type's default one.
        AppNotification notification = AppNotification::fromJson(
            {{u"id"_s, u"n1"_s},
             {u"type"_s, type == NotificationType::unknown ? u"gift_received"_s : notificationTypeCode(type)},
             {u"message"_s, message == notificationTypeDefaultMessage(type) ? QString() : message},
             {u"movie"_s, QJsonObject{{u"alias"_s, u"tien-nghich"_s}, {u"title"_s, title}}}});
        QCOMPARE(notificationTitle(notification), shown);
    }

    void iconsFollowTheKind() {
        // An unknown type still gets a row kind, that of an episode, so its row has an icon to
        // show.
        QCOMPARE(notificationRowKind(NotificationType::unknown), NotificationRowKind::episode);
        QCOMPARE(notificationRowKind(NotificationType::orderApproved), NotificationRowKind::account);
        QCOMPARE(notificationRowKind(NotificationType::vipAdjusted), NotificationRowKind::vip);
        // The path data ties the vip kind to its own drawing. The other two kinds are only checked
        // for having one.
        QVERIFY(notificationIconSvg(NotificationRowKind::vip).contains(u"M3 8l4 4 5-7 5 7 4-4-2 11H5z"_s));
        QVERIFY(!notificationIconSvg(NotificationRowKind::schedule).isEmpty());
        QVERIFY(!notificationIconSvg(NotificationRowKind::account).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotificationsLogic)
#include "tst_notifications_logic.moc"
