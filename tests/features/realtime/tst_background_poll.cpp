// The background notification poll against the stand-in over real sockets: its own cursor and unread count,
// the one retry without a refused cursor, which failures count as done, a run without a session, and the
// bootstrap's clean-up step.

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/network/api_providers.h"
#include "data/session/session_providers.h"
#include "features/realtime/background_poll.h"
#include "stand_in_api.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kPath = u"/api/v1/notifications/poll"_s;

// The order of the members matters. The repository is built on the stand's api and the database on
// the folder's path, so each comes after what it needs; on destruction the database goes before
// the folder that holds its file.
struct Rig {
    test::StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[file = folder.filePath(u"t.sqlite"_s)] { return file; }};
    NotificationRepository repository{stand.api};

    Rig() { stand.signIn(DevServer::freeUserId); }
    // Counts GET requests to the poll path since the stand was made, the retry included.
    int requests() { return stand.server.requestCount(kPath, "GET"); }
    // Runs one poll to its end and returns whether it counts as done. The empty last argument
    // means that nobody takes the notifications.
    bool run() { return waitForTask(realtime::runBackgroundPoll(database, repository, {})); }
    std::optional<QString> stored(const QString& key) { return waitForTask(database.getValue(key)); }
    void answer(int status, const QJsonObject& body, int times = 1) {
        stand.server.addFault({{"path", kPath}, {"kind", "status"}, {"status", status}, {"times", times}, {"body", body}});
    }
    // The error shape of the service: the poll tells the cases apart by the status and the code,
    // and the message is only text.
    static QJsonObject error(const QString& code) {
        return {{"error", QJsonObject{{"code", code}, {"message", u"Lỗi."_s}}}};
    }
};

}  // namespace

class TestBackgroundPoll : public QObject {
    Q_OBJECT
private slots:
    void storesTheCursorAndTheCountOfItsOwn() {
        Rig rig;
        rig.answer(200, {{"unread", 7}, {"serverTime", u"2026-12-15T08:00:00.000Z"_s}, {"items", QJsonArray()}});
        // Filled by the callback, which takes the notifications the poll hands over.
        QList<AppNotification> handed;
        QVERIFY(waitForTask(realtime::runBackgroundPoll(rig.database, rig.repository,
                                                        [&handed](const QList<AppNotification>& items) { handed = items; })));
        // The count is kept as text and readBackgroundUnread() turns it back into a number, so
        // both forms are checked.
        QCOMPARE(rig.stored(u"user.notif.bg.unread.v1"_s), std::optional(u"7"_s));
        QCOMPARE(rig.stored(u"user.notif.bg.since.v1"_s), std::optional(u"2026-12-15T08:00:00.000Z"_s));
        // The cursor without bg in its key must stay untouched: if this poll moved it, the reader
        // of that cursor would miss what the background has already fetched.
        QCOMPARE(rig.stored(u"user.notif.since.v1"_s), std::nullopt);
        QCOMPARE(waitForTask(realtime::readBackgroundUnread(rig.database)), std::optional<qint64>(7));

        // The next run sends the cursor.
        QVERIFY(rig.run());
        // The canned answer was used up by the first run, so the last request is the second run's.
        // Decoding the value fully makes the comparison independent of how the colons are escaped
        // in the address.
        const QUrlQuery query(rig.stand.server.lastRequest(kPath, "GET").value("query").toString());
        QCOMPARE(query.queryItemValue(u"since"_s, QUrl::FullyDecoded), u"2026-12-15T08:00:00.000Z"_s);
    }

    // Covers the two ways to have no count: nothing stored yet, and a stored word ("bảy") that
    // does not parse. Both must read as absent and not as 0, which would claim that everything is
    // read.
    void aStoredCountThatIsNoNumberReadsAbsent() {
        Rig rig;
        QCOMPARE(waitForTask(realtime::readBackgroundUnread(rig.database)), std::nullopt);
        waitForTask(rig.database.setValue(u"user.notif.bg.unread.v1"_s, u"bảy"_s));
        QCOMPARE(waitForTask(realtime::readBackgroundUnread(rig.database)), std::nullopt);
    }

    // The stand-in itself refuses a cursor that is no time.
    void aRefusedCursorIsDroppedAndAskedOnceWithout() {
        Rig rig;
        waitForTask(rig.database.setValue(u"user.notif.bg.since.v1"_s, u"hôm qua"_s));
        QVERIFY(rig.run());
        // The first request carries the bad cursor and is refused, the second goes without one and
        // succeeds.
        QCOMPARE(rig.requests(), 2);
        QVERIFY(!rig.stand.server.lastRequest(kPath, "GET").value("query").toString().contains(u"since"_s));
        // Compares with the old text alone, because the successful retry may store a new cursor of
        // its own.
        QVERIFY(rig.stored(u"user.notif.bg.since.v1"_s) != u"hôm qua"_s);
    }

    void outcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("requests");
        QTest::newRow("INVALID_SINCE twice") << 400 << u"INVALID_SINCE"_s << 2 << false << 2;
        // A refused session or a forbidden account will not improve by asking again, so the run
        // counts as done although nothing was fetched. The 503 below may pass, so it is reported
        // as failed.
        QTest::newRow("401: done") << 401 << u"UNAUTHORIZED"_s << 1 << true << 1;
        QTest::newRow("403: done") << 403 << u"FORBIDDEN"_s << 1 << true << 1;
        QTest::newRow("503: failed") << 503 << u"UNAVAILABLE"_s << 1 << false << 1;
    }
    void outcomes() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(int, times);
        QFETCH(bool, done);
        QFETCH(int, requests);
        Rig rig;
        rig.answer(status, Rig::error(code), times);
        QCOMPARE(rig.run(), done);
        QCOMPARE(rig.requests(), requests);
        // No outcome in the table brought a count, so none may be stored.
        QCOMPARE(rig.stored(u"user.notif.bg.unread.v1"_s), std::nullopt);
    }

    void aRunWithoutASessionIsDoneWithoutARequest() {
        Rig rig;
        rig.stand.signOut();
        // The task reads its session from this store, which holds none, and not from the rig's
        // signed-in api.
        test::MemorySecureStore secure;
        const QString base = rig.stand.server.httpsBase().toString();
        // Goes in through the entry that builds its own scope, so the database and the server's
        // address have to be passed as overrides. The address is captured by value.
        QVERIFY(waitForTask(realtime::runBackgroundTask(
            secure, {db::appDatabaseProvider.overrideWithValue(&rig.database),
                     network::apiBaseResolverProvider.overrideWithValue(network::ApiBaseResolver([base] { return base; }))})));
        QCOMPARE(rig.stand.server.requestCount(QString()), 0);
    }

    // Each new viewer registers the poll; sign-out's clean-up runs the cancel step.
    void theBootstrapRegistersItsCleanUpStep() {
        QTemporaryDir folder;
        db::AppDatabase database([file = folder.filePath(u"t.sqlite"_s)] { return file; });
        // The counters, the user and the database are declared before the scope, because the
        // overrides keep references to them and the scope must be gone first.
        int registered = 0;
        int cancelled = 0;
        std::optional<QString> user = u"u1"_s;
        ProviderScope scope(
            {db::appDatabaseProvider.overrideWithValue(&database),
             realtime::realtimeUserIdProvider.overrideWith([&user](Ref&) { return user; }),
             realtime::backgroundPollSchedulerProvider.overrideWithValue(realtime::BackgroundPollScheduler{
                 [&registered]() -> QCoro::Task<> { ++registered; co_return; },
                 [&cancelled]() -> QCoro::Task<> { ++cancelled; co_return; }})});
        // The subscription is held to keep the bootstrap alive; listening alone already registers
        // the poll for u1.
        const ProviderSubscription bootstrap = scope.listen(realtime::backgroundPollBootstrapProvider, [](auto) {});
        QCOMPARE(registered, 1);
        // The provider is computed again but gives the same u1, so nothing is registered a second
        // time. It takes a new value, u2 below, to raise the count to 2.
        scope.invalidate(realtime::realtimeUserIdProvider);
        scope.flush();
        QCOMPARE(registered, 1);
        user = u"u2"_s;
        scope.invalidate(realtime::realtimeUserIdProvider);
        scope.flush();
        QCOMPARE(registered, 2);
        // The cancel step is reached through the shared clean-up, which shows that the bootstrap
        // added it there by itself.
        waitForTask(scope.read(auth::userDataCleanupProvider)->run());
        QCOMPARE(cancelled, 1);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundPoll)
#include "tst_background_poll.moc"
