// Notifications and their preferences against the local stand-in over real sockets.

#include "data/comments/comment_repository.h"
#include "data/notifications/notification_repository.h"
#include "stand_in_api.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// Calls the notification repository as one of the server's seeded users and checks both ends: the
// records it returns and the requests the server logged. Each test gets a new server and session
// from init(), signs in, and builds its repositories on the shared api object. The api speaks for
// whoever signed in last, so a test can change viewer halfway and go on with the same repository.
// The expected counts, such as 161 unread, are those of the seeded data before a test changes it.
const QString kPath = QStringLiteral("/api/v1/notifications");
const QString kPrefsPath = QStringLiteral("/api/v1/me/notification-prefs");

}  // namespace

class TestNotificationRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

private slots:
    // Tests mark notifications as read, post a comment and change preferences on the server, so
    // one server for the whole class would make the counts depend on their order. If the server
    // cannot start, this check fails and Qt Test skips the test body.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    // Runs after a failed test too, so the old server is gone before the next init() builds
    // another.
    void cleanup() { stand_.reset(); }

    // list() without arguments still spells out its page and limit in the query, so the paging
    // does not hang on defaults of the service.
    void pagesNewestFirst() {
        stand_->signIn(DevServer::vipUserId);
        NotificationRepository notifications(stand_->api);
        const NotificationPage page = waitForTask(notifications.list());
        QCOMPARE(stand_->server.lastRequest(kPath, "GET").value("query").toString(), QStringLiteral("page=1&limit=20"));
        QCOMPARE(page.limit, qint64(20));
        QCOMPARE(page.unread, qint64(3));
        QCOMPARE(page.items.size(), 20);
        const AppNotification& newest = page.items.first();
        QCOMPARE(newest.type, NotificationType::movieUpdated);
        QCOMPARE(newest.movie->alias, QStringLiteral("dau-pha-thuong-khung"));
        const AppNotification& reply = page.items.at(1);
        QCOMPARE(reply.commentParentId, std::optional<QString>(QStringLiteral("6650a1b2c3d4e5f600000011")));
        QCOMPARE(page.items.at(2).message, QStringLiteral("Phim bạn theo dõi có lịch chiếu hôm nay."));
        // A type the app does not know keeps the message the service sent; the general text only
        // fills in for an absent one.
        QCOMPARE(page.items.at(3).type, NotificationType::unknown);
        QCOMPARE(page.items.at(3).message, QStringLiteral("Bạn nhận được 50 linh thạch từ sự kiện Trung Thu."));
    }

    void marking150IdsReachesTheServiceInFull() {
        stand_->signIn(DevServer::freeUserId);
        NotificationRepository notifications(stand_->api);
        QStringList ids;
        NotificationPage page = waitForTask(notifications.list());
        // A page holds 20 items, so this count covers the whole list and not just the items
        // returned.
        QCOMPARE(page.unread, qint64(161));
        // Page 1 is already in hand, so the loop appends first and then fetches from page 2 on.
        // Eight pages give 160 ids, which ends it with page 9 fetched but unused; the cut below
        // brings the ids to 150.
        for (qint64 number = 2; ids.size() < 150; ++number) {
            for (const AppNotification& item : page.items) ids.append(item.id);
            page = waitForTask(notifications.list(number));
        }
        ids = ids.mid(0, 150);
        // Clears the log, so that the counts below cover markRead() alone.
        stand_->server.resetRequests();
        waitForTask(notifications.markRead(ids));
        // 150 ids leave as 100 and 50. The second body is checked here; that the first arrived as
        // well follows from the count below, 161 − 150 = 11.
        QCOMPARE(stand_->server.requestCount(kPath, "POST"), 2);
        const QJsonArray lastChunk = stand_->server.lastRequestBody(kPath, "POST").value("ids").toArray();
        QCOMPARE(lastChunk.size(), 50);
        QCOMPARE(lastChunk.last().toString(), ids.last());
        QCOMPARE(waitForTask(notifications.list()).unread, qint64(11));

        // An empty list and no list are opposites: the first marks nothing and sends no request,
        // so the count stays at 2, while the second sends an empty object and marks everything. A
        // caller with an empty selection must not fall into the second.
        waitForTask(notifications.markRead(QStringList()));
        QCOMPARE(stand_->server.requestCount(kPath, "POST"), 2);
        waitForTask(notifications.markRead());
        QCOMPARE(stand_->server.lastRequest(kPath, "POST").value("body").toString(), QStringLiteral("{}"));
        QCOMPARE(waitForTask(notifications.list()).unread, qint64(0));
    }

    void pollFollowsTheServiceClock() {
        stand_->signIn(DevServer::freeUserId);
        NotificationRepository notifications(stand_->api);
        // Without a cursor the service returns no items, only its time, which is where the next
        // poll starts.
        const NotificationPoll first = waitForTask(notifications.poll(QString()));
        QCOMPARE(stand_->server.lastRequest(kPath + QStringLiteral("/poll"), "GET").value("query").toString(), QString());
        QVERIFY(first.items.isEmpty());
        QVERIFY(!first.serverTime.isEmpty());

        // The VIP viewer answers the free viewer's comment, which notifies her.
        stand_->signIn(DevServer::vipUserId);
        CommentRepository comments(stand_->api);
        const CommentPostResult reply = waitForTask(comments.post(QStringLiteral("dc47c61a2135e692580530c9"),
                                                                  QStringLiteral("Tập sau chắc còn hay hơn!"),
                                                                  QStringLiteral("6650a1b2c3d4e5f600000001")));
        // The poll answers for the signed-in viewer, so the free viewer must be back before it is
        // sent.
        stand_->signIn(DevServer::freeUserId);
        const NotificationPoll next = waitForTask(notifications.poll(first.serverTime));
        // Compares the raw query, so the time has to go out character for character as the service
        // gave it.
        QCOMPARE(stand_->server.lastRequest(kPath + QStringLiteral("/poll"), "GET").value("query").toString(),
                 QStringLiteral("since=") + first.serverTime);
        QCOMPARE(next.items.size(), 1);
        QCOMPARE(next.items.first().type, NotificationType::commentReply);
        QCOMPARE(next.items.first().commentId, std::optional<QString>(reply.id));
        QCOMPARE(next.items.first().commentParentId, std::optional<QString>(QStringLiteral("6650a1b2c3d4e5f600000001")));
        // Guards the dereference in the next line: the count is optional.
        QVERIFY(first.unread);
        QCOMPARE(next.unread, std::optional<qint64>(*first.unread + 1));
    }

    void prefsSendOnlyWhatChanges() {
        stand_->signIn(DevServer::expiringVipUserId);
        NotificationRepository notifications(stand_->api);
        QCOMPARE(waitForTask(notifications.getPrefs()), (NotificationPrefs{true, true, true, false}));

        // Fields left unset in the changes stay out of the body, so a patch cannot overwrite a
        // flag that was altered elsewhere.
        const NotificationPrefs changed = waitForTask(notifications.patchPrefs({.vip = false}));
        QCOMPARE(stand_->server.lastRequest(kPrefsPath, "PATCH").value("body").toString(), QStringLiteral("{\"vip\":false}"));
        QCOMPARE(changed, (NotificationPrefs{true, true, false, false}));

        // With no change there is nothing to patch, yet the caller still expects the current
        // flags, so they are fetched with a GET. The log is cleared first because the calls above
        // already added one of each.
        stand_->server.resetRequests();
        QCOMPARE(waitForTask(notifications.patchPrefs({})), changed);
        QCOMPARE(stand_->server.requestCount(kPrefsPath, "PATCH"), 0);
        QCOMPARE(stand_->server.requestCount(kPrefsPath, "GET"), 1);
    }

    // Nobody signs in here. The error must arise on this side, which the request count of 0
    // proves.
    void signedOutFailsWithoutSending() {
        NotificationRepository notifications(stand_->api);
        QCOMPARE(failureOf<ApiException>(notifications.markRead()).code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(stand_->server.requestCount(kPath), 0);
    }
};

QTEST_GUILESS_MAIN(TestNotificationRepository)
#include "tst_notification_repository.moc"
