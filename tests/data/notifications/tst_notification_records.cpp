// Notification records: types and their default messages, lenient flags, lists without broken entries.

#include "data/notifications/notification.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Feeds hand-written JSON to the parsers of notification records and compares the fields that come
// out. object() turns each literal into a JSON object and gives an empty one for text that does
// not parse, so a slip in a literal shows up as a record full of defaults. The tests go from type
// and message, through the codes of the enum and the optional parts of a record, to the pages,
// polls and preferences around them. They share no state and can run in any order.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

class TestNotificationRecords : public QObject {
    Q_OBJECT
private slots:
    // An empty code stands for the unknown type. Codes match exactly: another case or a leading
    // blank is enough to miss, and the record then gets the general message instead of being
    // dropped.
    void typeAndMessage_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty message takes the default") << object(R"({"type": "vip_expiring_3", "message": ""})")
                                                          << QStringLiteral("vip_expiring_3")
                                                          << QStringLiteral("VIP của bạn còn 3 ngày nữa hết hạn.");
        QTest::newRow("missing message") << object(R"({"type": "order_approved"})") << QStringLiteral("order_approved")
                                         << QStringLiteral("Đơn hàng của bạn đã được duyệt.");
        QTest::newRow("own message kept") << object(R"({"type": "movie_updated", "message": "Tiên Nghịch có tập 97."})")
                                          << QStringLiteral("movie_updated") << QStringLiteral("Tiên Nghịch có tập 97.");
        QTest::newRow("unrecognised type") << object(R"({"type": "gift"})") << QString() << QStringLiteral("Bạn có thông báo mới.");
        // The enum has an unknown value of its own, but its code is empty, so this word from the
        // service is no more a known code than "gift" is.
        QTest::newRow("unknown from the service") << object(R"({"type": "unknown"})") << QString()
                                                  << QStringLiteral("Bạn có thông báo mới.");
        QTest::newRow("case differs") << object(R"({"type": "VIP_EXPIRED"})") << QString() << QStringLiteral("Bạn có thông báo mới.");
        QTest::newRow("blank around") << object(R"({"type": " vip_expired"})") << QString() << QStringLiteral("Bạn có thông báo mới.");
        QTest::newRow("not a text") << object(R"({"type": 3})") << QString() << QStringLiteral("Bạn có thông báo mới.");
        // A number in place of the message is turned into text and does not fall back to the
        // default.
        QTest::newRow("numeric message") << object(R"({"type": "vip_adjusted", "message": 12})") << QStringLiteral("vip_adjusted")
                                         << QStringLiteral("12");
    }
    // The default is already in `message` after parsing; callers need not look it up by type.
    void typeAndMessage() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const AppNotification notification = AppNotification::fromJson(json);
        QCOMPARE(notification.typeCode(), code);
        QCOMPARE(notification.message, message);
    }

    // The loop counts on the values starting at 0 without gaps and on unknown being the last. A
    // type added before unknown is covered by itself; one added after it would be skipped.
    void everyTypeHasItsCode() {
        // Pins one code to its literal text. The round trip below would pass with any set of
        // distinct codes, even if they no longer matched the service.
        QCOMPARE(parseNotificationType(QJsonValue(QStringLiteral("comment_reply"))), NotificationType::commentReply);
        for (int i = 0; i < int(NotificationType::unknown); ++i) {
            const auto type = NotificationType(i);
            QCOMPARE(parseNotificationType(QJsonValue(notificationTypeCode(type))), type);
            QVERIFY(!notificationTypeDefaultMessage(type).isEmpty());
        }
    }

    // A numeric id becomes text, and an empty parentId counts as none, so a caller can tell a
    // reply from a top-level comment by the optional alone.
    void fieldsOfOneNotification() {
        const AppNotification reply = AppNotification::fromJson(object(R"({"id": 77, "type": "comment_reply", "read": 1,
            "createdAt": "2025-06-15T10:00:00+07:00", "movie": {"id": "dc47", "alias": "dau-pha-thuong-khung"},
            "comment": {"id": "c1", "parentId": ""}})"));
        QCOMPARE(reply.id, QStringLiteral("77"));
        QVERIFY(!reply.read);
        // QDateTime compares instants, so this holds only if the offset was applied: 10:00 at
        // +07:00 is 03:00 in UTC.
        QCOMPARE(reply.createdAt, QDateTime(QDate(2025, 6, 15), QTime(3, 0), Qt::UTC));
        QCOMPARE(reply.movie->alias, QStringLiteral("dau-pha-thuong-khung"));
        QCOMPARE(reply.commentId, std::optional<QString>(QStringLiteral("c1")));
        QVERIFY(!reply.commentParentId);

        // Here movie and comment are plain strings where objects belong. Each is left out on its
        // own, and the rest of the record still stands.
        const AppNotification plain = AppNotification::fromJson(object(R"({"id": "n2", "read": "true", "movie": "dc47",
            "comment": "c1"})"));
        QVERIFY(!plain.read);
        QVERIFY(!plain.movie);
        QVERIFY(!plain.commentId);
        // Only the JSON value true marks a notification as read; the 1 and the text "true" above
        // did not.
        QVERIFY(AppNotification::fromJson(object(R"({"read": true})")).read);
    }

    // Of five entries two stay, in their order: the bare text, the entry without an id and the one
    // with an empty id go. The missing limit becomes 20, and the count is read from the text "4".
    void pagesDropBrokenItems() {
        const NotificationPage page = NotificationPage::fromJson(object(R"({"page": 2, "unread": "4", "items": [
            {"id": "n1", "type": "vip_expired"}, "n2", {"type": "vip_expired"}, {"id": "", "type": "movie_updated"},
            {"id": "n3", "type": "movie_updated"}]})"));
        QCOMPARE(page.limit, qint64(20));
        QCOMPARE(page.unread, qint64(4));
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(0).id, QStringLiteral("n1"));
        QCOMPARE(page.items.at(1).id, QStringLiteral("n3"));

        // The count of a poll is optional, unlike that of a page: a missing number must stay
        // distinct from 0, or the poller would announce 0 and clear the badge.
        const NotificationPoll poll = NotificationPoll::fromJson(object(R"({"serverTime": "2025-06-15T03:00:00.000Z"})"));
        QCOMPARE(poll.unread, std::optional<qint64>());  // no number: no count announced
        QCOMPARE(poll.serverTime, QStringLiteral("2025-06-15T03:00:00.000Z"));
        QVERIFY(poll.items.isEmpty());
    }

    // Only the JSON value false switches a kind off. The text "false", the number 0 and the
    // missing schedule all leave it on, so the first flag alone ends up false. The braces list
    // newEpisode, reply, vip and schedule in that order.
    void prefsDefaultToOn() {
        const NotificationPrefs prefs = NotificationPrefs::fromJson(object(R"({"newEpisode": false, "reply": "false", "vip": 0})"));
        QCOMPARE(prefs, (NotificationPrefs{false, true, true, true}));
        QCOMPARE(NotificationPrefs::fromJson(QJsonValue(QStringLiteral("tắt"))), NotificationPrefs());

        // One flag changes and the other three are carried over, including newEpisode, which was
        // already off.
        const NotificationPrefs changed = prefs.copyWith(NotificationPrefsChanges::only(NotificationKind::schedule, false));
        QCOMPARE(changed, (NotificationPrefs{false, true, true, false}));
        QVERIFY(!changed.flag(NotificationKind::schedule));
        QVERIFY(changed.flag(NotificationKind::vip));
        QCOMPARE(notificationKindLabel(NotificationKind::reply), QStringLiteral("Có người trả lời bình luận"));
    }
};

QTEST_GUILESS_MAIN(TestNotificationRecords)
#include "tst_notification_records.moc"
