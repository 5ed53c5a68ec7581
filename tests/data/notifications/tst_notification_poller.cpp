// The notification poller against the stand-in over real sockets, its timers on a virtual clock: the cursor,
// the unread count, folded requests, the rate limit, a refused cursor and failures.

#include "core/db/app_database.h"
#include "data/notifications/notification_poller.h"
#include "refused_writes.h"
#include "stand_in_api.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;
using test::waitForTask;

namespace {

// Runs the poller against a local server, a database file in a temporary folder and a clock that
// moves only when a test advances it. A test first plants faults or a stored cursor, then starts
// the poller and waits in settled() until the answer has been handled. After that it compares the
// requests the server logged, the stored cursor, the recorded signals and the next timer due.
// Network and database work take real time, so they are waited for; the poll interval passes in
// virtual time and costs none.
const QString kPath = u"/api/v1/notifications/poll"_s;

// Members are built in the order written and destroyed in reverse. The poller therefore goes
// before the repository, the database and the clock it was given, and the folder outlasts the
// database whose file it holds. Keep that order when adding members.
struct Rig {
    test::StandInApi stand;
    VirtualClock clock;
    QTemporaryDir folder;
    QString file = folder.filePath(u"tavirelo.sqlite"_s);
    // The path comes from a callback that reads `file` through `this`, so a Rig must stay where it
    // was built.
    db::AppDatabase database{[this] { return file; }, clock};
    NotificationRepository repository{stand.api};
    NotificationPoller poller{repository, database, clock, clock};
    QList<qint64> unread;
    QList<QList<AppNotification>> batches;

    // Connects before a test can call start() or pollNow(), so the signals of the first poll are
    // recorded too. Both lists keep every emission in order, which lets a test also prove that a
    // signal was not repeated.
    Rig() {
        stand.signIn(DevServer::freeUserId);
        QObject::connect(&poller, &NotificationPoller::unreadChanged, [this](qint64 n) { unread.append(n); });
        QObject::connect(&poller, &NotificationPoller::incoming, [this](const QList<AppNotification>& n) { batches.append(n); });
    }
    int requests() { return stand.server.requestCount(kPath, "GET"); }
    // The "since" of the last poll, none when it sent no query.
    std::optional<QString> lastSince() {
        // FullyDecoded turns percent escapes back into characters, while QUrlQuery leaves a
        // literal plus as a plus. A since of +07:00 thus looks the same here whether its plus was
        // escaped or not.
        const QUrlQuery query(stand.server.lastRequest(kPath, "GET").value("query").toString());
        if (!query.hasQueryItem(u"since"_s)) return std::nullopt;
        return query.queryItemValue(u"since"_s, QUrl::FullyDecoded);
    }
    std::optional<QString> cursor() { return waitForTask(database.getValue(NotificationPoller::kCursorKey)); }
    // Faults queue up: several calls before start() give one body to each poll, in the order they
    // were added.
    void answerOnce(const QJsonObject& body) {
        stand.server.addFault({{"path", kPath}, {"kind", "status"}, {"status", 200}, {"times", 1}, {"body", body}});
    }
    // Lets a poll in flight finish: its answer, the cursor write and the next timer.
    bool settled(int requestsMade) {
        // The count rises once the request reaches the server, before its answer is handled; the
        // live timer is what tells that the poll has ended. The count must match exactly, so a
        // surplus request makes this time out and return false. The ten seconds are real time.
        return QTest::qWaitFor([&] { return requests() == requestsMade && clock.activeTimers() > 0; }, 10000);
    }
};

}  // namespace

// Every test builds its own Rig, so no cursor, fault or count passes from one to the next. Each
// checks first that the server runs, which reports a failed start by its own error and not as a
// timeout.
class TestNotificationPoller : public QObject {
    Q_OBJECT

private slots:
    // The cursor is read between the two polls because the answer to the second may replace it.
    // Poll 2 must send just the text that poll 1 stored.
    void theFirstPollHasNoCursorAndLaterOnesSendTheServicesClock() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.poller.start();
        QVERIFY(rig.settled(1));
        QCOMPARE(rig.lastSince(), std::nullopt);
        const std::optional<QString> cursor = rig.cursor();
        QVERIFY(cursor && !cursor->isEmpty());
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(60s));

        rig.clock.advance(60s);
        QVERIFY(rig.settled(2));
        QCOMPARE(rig.lastSince(), cursor);
    }

    // The cursor is stored before start(), which reads it. Its +07:00 offset would give away a
    // poller that parses the time and writes it anew, since the same instant in UTC reads 01:00.
    void aStoredCursorReachesTheServiceUnchanged() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        waitForTask(rig.database.setValue(NotificationPoller::kCursorKey, u"2026-03-01T08:00:00+07:00"_s));
        rig.poller.start();
        QVERIFY(rig.settled(1));
        QCOMPARE(rig.lastSince(), std::optional<QString>(u"2026-03-01T08:00:00+07:00"_s));
        // A plus that arrived unescaped could be read as a space and spoil the time. The service
        // would then refuse the cursor and a second request would follow, so a count of one shows
        // that the offset got through.
        QCOMPARE(rig.stand.server.requestCount(kPath, "GET"), 1);  // the service read it as a time
    }

    // An answer without a count (or with one that is not a number) announces none: the badge keeps its number.
    void unreadIsAnnouncedOnlyWhenItChanges() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        const QJsonObject item{{"id", "n1"}, {"type", "movie_updated"}, {"message", "Tập mới"}};
        // One answer per poll: 3 is announced, the missing count and the text are passed over, the
        // second 3 equals the number already shown, and 0 is announced because it is a real count.
        // That leaves 3 and 0 in `unread`.
        rig.answerOnce({{"unread", 3}, {"serverTime", "2026-03-01T01:00:00.000Z"}, {"items", QJsonArray{item}}});
        rig.answerOnce({{"serverTime", ""}, {"items", QJsonArray{}}});
        rig.answerOnce({{"unread", "nhiều"}, {"serverTime", "2026-03-01T01:01:00.000Z"}});
        rig.answerOnce({{"unread", 3}, {"serverTime", "2026-03-01T01:01:30.000Z"}, {"items", QJsonArray{}}});
        rig.answerOnce({{"unread", 0}, {"serverTime", "2026-03-01T01:02:00.000Z"}});
        rig.poller.start();
        QVERIFY(rig.settled(1));
        rig.clock.advance(60s);
        QVERIFY(rig.settled(2));
        QCOMPARE(rig.cursor(), std::optional<QString>(u"2026-03-01T01:00:00.000Z"_s));  // an empty clock keeps it
        for (int poll = 3; poll <= 5; ++poll) {
            rig.clock.advance(60s);
            QVERIFY(rig.settled(poll));
        }
        QCOMPARE(rig.unread, (QList<qint64>{3, 0}));
        // Only the first answer carries an item. Neither an empty list nor a missing one emits
        // incoming().
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches.first().first().id, u"n1"_s);
    }

    // The delay keeps the first answer away while three more polls are asked for. They share a
    // single follow-up, so the server sees 1 + 1 = 2 requests and not 4.
    void pollsAskedForDuringARequestFoldIntoOne() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.stand.server.addFault({{"path", kPath}, {"kind", "delay"}, {"delayMs", 300}, {"times", 1}});
        rig.poller.start();
        // Waits until the first request is at the server; earlier, the poller could still be
        // reading its cursor and the calls below would not meet a request in flight.
        QTRY_COMPARE(rig.stand.server.requestCount(kPath), 1);
        for (int i = 0; i < 3; ++i) runDetachedPoll(rig);
        QVERIFY(rig.settled(2));
        QCOMPARE(rig.requests(), 2);
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(60s));
    }

    void aRateLimitSilencesEveryPoll_data() {
        QTest::addColumn<int>("retryAfterSec");
        QTest::addColumn<int>("waitSec");
        QTest::newRow("as asked") << 120 << 120;
        QTest::newRow("zero waits the interval") << 0 << 60;
        QTest::newRow("two hours wait one") << 7200 << 3600;
    }
    // Steps to one second before the end of the wait and then over it. With 120 the clock moves
    // 119 s, a poll is asked for and sends nothing, and the last second brings the second request.
    void aRateLimitSilencesEveryPoll() {
        QFETCH(int, retryAfterSec);
        QFETCH(int, waitSec);
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.stand.server.addFault({{"path", kPath}, {"kind", "status"}, {"status", 429}, {"retryAfterSec", retryAfterSec}, {"times", 1}});
        rig.poller.start();
        QVERIFY(rig.settled(1));
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(std::chrono::seconds(waitSec)));
        rig.clock.advance(std::chrono::seconds(waitSec) - 1s);
        runDetachedPoll(rig);  // an event during the wait: no request
        // settled() wants a live timer as well, so this also shows that the ignored poll did not
        // cancel the wait.
        QVERIFY(rig.settled(1));
        rig.clock.advance(1s);
        QVERIFY(rig.settled(2));
    }

    // The clock is never advanced here: the second request has to follow the refusal at once and
    // not after an interval.
    void aRefusedCursorIsDroppedAndTheServiceAskedAgainWithoutIt() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        waitForTask(rig.database.setValue(NotificationPoller::kCursorKey, u"không phải ngày"_s));
        rig.poller.start();
        QVERIFY(rig.settled(2));
        QCOMPARE(rig.lastSince(), std::nullopt);
        const std::optional<QString> cursor = rig.cursor();
        // The fresh cursor parses as a time, which the refused text did not, so the old value
        // really was replaced.
        QVERIFY(cursor && QDateTime::fromString(*cursor, Qt::ISODateWithMs).isValid());
    }

    void aFailedPollPollsAgainAfterTheInterval_data() {
        QTest::addColumn<bool>("storeFails");
        QTest::newRow("service error") << false;
        QTest::newRow("the cursor cannot be stored") << true;
    }
    // In the second row the service answers normally and only the cursor write fails. Both rows
    // must still leave a timer of one interval, or polling would end with the first failure.
    void aFailedPollPollsAgainAfterTheInterval() {
        QFETCH(bool, storeFails);
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        if (storeFails) {
            // A write under another key comes first, so that the database file is in place before
            // refuseWritesOf() works on it by its path.
            waitForTask(rig.database.setValue(u"khoi.tao.v1"_s, u"1"_s));
            test::refuseWritesOf(rig.file, NotificationPoller::kCursorKey);
        } else {
            rig.stand.server.addFault({{"path", kPath}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        }
        rig.poller.start();
        QVERIFY(rig.settled(1));
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(60s));
        rig.clock.advance(60s);
        QTRY_COMPARE(rig.requests(), 2);
    }

    // start() is never called, so settled() would wait in vain for a timer. Awaiting pollNow()
    // itself ensures that the poll is over before the timers are counted, and none may have been
    // left behind.
    void aStoppedPollerStillAnswersAPollNow() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.answerOnce({{"unread", 4}, {"serverTime", "2026-03-01T01:00:00.000Z"}});
        waitForTask(rig.poller.pollNow());
        QCOMPARE(rig.unread, QList<qint64>{4});
        QCOMPARE(rig.clock.activeTimers(), 0);
    }

    // The block owns a second repository and poller so that both can be destroyed while the read
    // is under way. The Rig's own poller is never started, hence a request could only come from
    // the destroyed one. drain() lets the read finish, which is when the waiting coroutine would
    // go on.
    void aPollerDestroyedWhileReadingItsCursorSendsNothing() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        {
            NotificationRepository repository(rig.stand.api);
            NotificationPoller poller(repository, rig.database, rig.clock, rig.clock);
            poller.start();  // the cursor read is now on the database's worker
        }
        waitForTask(rig.database.drain());
        // A request would leave within a few turns of the loop; none may.
        QVERIFY(!QTest::qWaitFor([&] { return rig.requests() > 0; }, 500));
    }

private:
    // The poller is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, whereas captures die with the temporary lambda at the end of the
    // statement. The task is dropped on purpose, as awaiting it would hold the test until the poll
    // is over.
    static void runDetachedPoll(Rig& rig) { [](NotificationPoller* poller) -> QCoro::Task<> { co_await poller->pollNow(); }(&rig.poller); }
};

QTEST_GUILESS_MAIN(TestNotificationPoller)
#include "tst_notification_poller.moc"
