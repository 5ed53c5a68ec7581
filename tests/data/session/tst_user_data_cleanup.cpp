// The per-user wipe on a real database file: which rows go, the pending list of failed parts and its
// retries, callbacks deferred until they register, a deferred callback finishing during a wipe, and the
// move of an older release's keys.

#include "core/db/app_database.h"
#include "core/network/latch.h"
#include "data/session/user_data_cleanup.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

using namespace tavirelo;
using auth::UserDataCleanup;
using test::waitForTask;

namespace {

// These names key the callbacks and also appear as literal text in the JSON lists below, so
// renaming one means editing those literals too.
const QString kDownloads = QStringLiteral("offline-downloads");
const QString kPoll = QStringLiteral("notifications-background-poll");

// The unreachable co_return makes this a coroutine. Without it the throw would leave the call
// itself; as written, the exception is kept in the returned task and surfaces where that task is
// awaited. The text is taken by value so the coroutine owns it.
QCoro::Task<> failing(QString why) {
    throw Exception(why);
    co_return;
}

// Never suspends, so the task is already complete when the caller receives it.
QCoro::Task<> done() {
    co_return;
}

// The latch is taken by value so it lives in the coroutine frame while the task is suspended. The
// test opens a different copy, which relies on copies sharing one state.
QCoro::Task<> after(network::Latch gate) {
    co_await gate.wait();
}

}  // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so a test starts
// with an empty database and no registered callbacks. Only the temporary directory is shared
// between them. The tests arrange rows with set(), drive the wipe or retry, then read the rows and
// the stored pending list back.
class TestUserDataCleanup : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    // Built on a reference to *db_, so it is declared after the database and must be destroyed
    // before it.
    std::unique_ptr<UserDataCleanup> cleanup_;

    // Waits until the write is finished, so the statements that follow in a test can rely on the
    // row being there.
    void set(const QString& key, const QString& value) { waitForTask(db_->setValue(key, value)); }
    std::optional<QString> get(const QString& key) { return waitForTask(db_->getValue(key)); }
    // Reads the stored list as raw JSON text. nullopt means the row itself is gone, which is
    // different from a stored empty list.
    std::optional<QString> pending() { return get(UserDataCleanup::kPendingKey); }
    // Lets the statements already issued, and those they lead to, run.
    void settle() {
        // The value read is ignored; only the waiting matters. A statement that a continuation
        // issues during one round is ahead of the next round's read, so three rounds cover short
        // chains of follow-up work. A longer chain would need more rounds.
        for (int i = 0; i < 3; ++i) get(QStringLiteral("barrier"));
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // The directory lives as long as the test object, so without this the rows of the previous
        // test would still be there. On the first run there is nothing to remove and the false
        // result is ignored.
        QFile::remove(dir_.filePath(QStringLiteral("tavirelo.sqlite")));
        db_ = std::make_unique<db::AppDatabase>([path = dir_.filePath(QStringLiteral("tavirelo.sqlite"))] { return path; });
        cleanup_ = std::make_unique<UserDataCleanup>(*db_);
    }
    void cleanup() {
        // The order matters: the cleanup object works on the database by reference, so it goes
        // first.
        cleanup_.reset();
        db_.reset();
    }

    void aWipeRemovesOnlyThePerUserRows() {
        // Two groups are per-user: keys that begin with "user." and the two exact "auth." keys.
        // The bare "user." checks that a key equal to the prefix, with nothing after it, is
        // matched as well.
        const QStringList wiped{"user.search.recent.v1", "user.notif.since.v1", "auth.me.v1", "auth.lastUser.v1", "user."};
        // Near misses. "username.v1" and "userX.v1" lack the dot, "user_x.v1" has another
        // character in its place, and "USER.x" and "Auth.me.v1" differ only in case, so matching
        // must be literal and case-sensitive.
        const QStringList kept{"username.v1", "userX.v1", "user_x.v1", "USER.x", "Auth.me.v1", "settings.wifiOnlyDownloads.v1",
                               "catalog.home.v1", "authority.v1"};
        for (const QString& key : wiped + kept) set(key, QStringLiteral("giá trị"));
        waitForTask(cleanup_->run());
        for (const QString& key : wiped) QVERIFY2(!get(key), qPrintable(key));
        for (const QString& key : kept) QVERIFY2(get(key) == QStringLiteral("giá trị"), qPrintable(key));
        // After a wipe with no failures the list's row must be absent, not left as "[]".
        QCOMPARE(pending(), std::nullopt);
    }

    void aFailedCallbackStaysPendingUntilItIsRedone() {
        int calls = 0;
        bool fail = true;
        // The lambda reads both locals by reference, so clearing fail later changes the outcome
        // without a new registration.
        cleanup_->registerCallback(kDownloads, [&] {
            ++calls;
            return fail ? failing(QStringLiteral("Không xóa được tập đã tải.")) : done();
        });
        // A second callback that succeeds shows that only the names of failed parts reach the
        // list.
        cleanup_->registerCallback(kPoll, [] { return done(); });
        set(QStringLiteral("user.a"), QStringLiteral("1"));
        // The failing callback does not make run() itself fail: the failure is recorded by name
        // and the user's rows are still deleted.
        waitForTask(cleanup_->run());
        QCOMPARE(pending(), std::optional<QString>(R"(["offline-downloads"])"));
        QVERIFY(!get(QStringLiteral("user.a")));

        // The name is now both registered and pending, yet the count rises only from 1 to 2, so
        // one wipe must not call the callback twice.
        waitForTask(cleanup_->run());  // the next wipe tries it again
        QCOMPARE(calls, 2);
        QCOMPARE(pending(), std::optional<QString>(R"(["offline-downloads"])"));
        fail = false;
        // The retry makes the third call. It succeeds, so the last name leaves the list and the
        // row goes with it.
        waitForTask(cleanup_->retryPending());
        QCOMPARE(calls, 3);
        QCOMPARE(pending(), std::nullopt);
    }

    void aWipeRedoesPrefixesAndKeepsNamesWithoutCallback() {
        set(UserDataCleanup::kPendingKey, R"(["prefix:user.","prefix:settings.","prefix:","notifications-background-poll"])");
        set(QStringLiteral("settings.defaultQuality.v1"), QStringLiteral("1080p"));
        set(QStringLiteral("user.a"), QStringLiteral("1"));
        // No callback is registered here, so the poll name cannot be carried out and has to stay.
        // The prefix entries all leave the list, but "prefix:settings." and the empty "prefix:",
        // which would match every key, must delete nothing.
        waitForTask(cleanup_->run());
        QCOMPARE(pending(), std::optional<QString>(R"(["notifications-background-poll"])"));
        // A pending entry never widens the wipe beyond the per-user rows.
        QCOMPARE(get(QStringLiteral("settings.defaultQuality.v1")), std::optional<QString>("1080p"));
        QVERIFY(!get(QStringLiteral("user.a")));

        set(UserDataCleanup::kPendingKey, R"(["prefix:","prefix:settings.","prefix:user."])");
        set(QStringLiteral("user.b"), QStringLiteral("2"));
        // The same rule for a retry without a wipe: the foreign prefixes are dropped without
        // effect, while "prefix:user." is really carried out, as the missing "user.b" shows.
        waitForTask(cleanup_->retryPending());
        QCOMPARE(pending(), std::nullopt);
        QCOMPARE(get(QStringLiteral("settings.defaultQuality.v1")), std::optional<QString>("1080p"));
        QVERIFY(!get(QStringLiteral("user.b")));
    }

    void anUnreadablePendingListCountsAsEmpty() {
        set(UserDataCleanup::kPendingKey, QStringLiteral("{không phải json"));
        // The argument asks for pending names without a callback to be deferred. Text that does
        // not parse yields no names, and the call must still complete.
        waitForTask(cleanup_->retryPending(true));
        QVERIFY(cleanup_->deferredNames().isEmpty());
        cleanup_->registerCallback(kDownloads, [] { return failing(QStringLiteral("Lỗi ổ đĩa.")); });
        // The new failure replaces the unreadable text with a valid list, so a damaged row does
        // not block later bookkeeping.
        waitForTask(cleanup_->run());
        QCOMPARE(pending(), std::optional<QString>(R"(["offline-downloads"])"));
    }

    void aDeferredNameRunsOnceWhenItRegisters() {
        set(UserDataCleanup::kPendingKey, R"(["offline-downloads","prefix:user."])");
        set(QStringLiteral("user.a"), QStringLiteral("1"));
        // The prefix is redone at once, whereas the name has no callback yet. It is therefore
        // remembered in deferredNames() and also stays in the stored list, so it is not lost if
        // the callback never registers.
        waitForTask(cleanup_->retryPending(true));
        QCOMPARE(cleanup_->deferredNames(), QSet<QString>{kDownloads});
        QCOMPARE(pending(), std::optional<QString>(R"(["offline-downloads"])"));

        int calls = 0;
        // Registering a deferred name starts its callback straight away, with no further call to
        // retryPending().
        cleanup_->registerCallback(kDownloads, [&] {
            ++calls;
            return done();
        });
        // registerCallback() gives the test no task to wait for, so the removal from the stored
        // list has to be given time here.
        settle();
        QCOMPARE(calls, 1);
        QCOMPARE(pending(), std::nullopt);
        QVERIFY(cleanup_->deferredNames().isEmpty());
        // The name is no longer deferred, so registering it again only replaces the callback and
        // calls stays at 1.
        cleanup_->registerCallback(kDownloads, [&] {
            ++calls;
            return done();
        });
        settle();
        QCOMPARE(calls, 1);
    }

    void aSignInLeavesUnregisteredNamesPending() {
        set(UserDataCleanup::kPendingKey, R"(["offline-downloads"])");
        // With false, names without a callback stay in the stored list but are not marked to run
        // on registration.
        waitForTask(cleanup_->retryPending(false));
        // Must affect only the deferred names in memory; the stored entry is still there at the
        // end.
        cleanup_->cancelDeferred();
        int calls = 0;
        cleanup_->registerCallback(kDownloads, [&] {
            ++calls;
            return done();
        });
        settle();
        QCOMPARE(calls, 0);
        QCOMPARE(pending(), std::optional<QString>(R"(["offline-downloads"])"));
    }

    // A deferred callback that finishes while a wipe writes the pending list must not write back the list
    // it read before the wipe's, which would drop the wipe's failure.
    void aDeferredCallbackDuringAWipeLosesNoEntry() {
        set(UserDataCleanup::kPendingKey, R"(["offline-downloads"])");
        // Defers the downloads name, so that registering its callback below starts it before the
        // wipe.
        waitForTask(cleanup_->retryPending(true));

        network::Latch downloadsGate;
        int downloadsCalls = 0;
        // This name is not deferred, so registering it runs nothing; the body first runs inside
        // the wipe, which is the moment the gate has to open.
        cleanup_->registerCallback(kPoll, [this, downloadsGate] {
            // Slows the database: a large write queued ahead of the wipe's own statements, while the
            // deferred callback finishes at the next turn of the event loop.
            runDetached(db_->setValue(QStringLiteral("filler.v1"), QString(20'000'000, QLatin1Char('x'))));
            QTimer::singleShot(0, [downloadsGate] { downloadsGate.open(); });
            return failing(QStringLiteral("Không hủy được lịch thông báo."));
        });
        // The first call is the deferred run and is held at the gate. The second call comes from
        // the wipe and finishes at once, so the two runs overlap.
        cleanup_->registerCallback(kDownloads, [&] { return ++downloadsCalls == 1 ? after(downloadsGate) : done(); });
        QCOMPARE(downloadsCalls, 1);  // the deferred run waits at the gate

        waitForTask(cleanup_->run());
        settle();
        QCOMPARE(downloadsCalls, 2);
        // Downloads succeeded in both runs and is gone, while the poll failure recorded by the
        // wipe survives the deferred run's own update.
        QCOMPARE(pending(), std::optional<QString>(R"(["notifications-background-poll"])"));
    }

    void legacyKeysMoveOnlyWithASession_data() {
        QTest::addColumn<bool>("tokens");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    // Covers three cases: an old key that moves, an old key whose new name already has a value,
    // and "notif.bg.since.v1", which is never set.
    void legacyKeysMoveOnlyWithASession() {
        QFETCH(bool, tokens);
        set(QStringLiteral("notif.since.v1"), QStringLiteral("2024-05-01T00:00:00Z"));
        set(QStringLiteral("notif.bg.unread.v1"), QStringLiteral("3"));
        set(QStringLiteral("vip.reminders.shown.v1"), QStringLiteral(R"(["cũ"])"));
        set(QStringLiteral("user.vip.reminders.shown.v1"), QStringLiteral(R"(["mới"])"));
        waitForTask(cleanup_->migrateLegacyKeys(tokens));
        // The old names must be gone in both rows, signed in or not, including the one that never
        // existed.
        for (const char* old : {"notif.since.v1", "notif.bg.unread.v1", "notif.bg.since.v1", "vip.reminders.shown.v1"})
            QVERIFY2(!get(QString::fromLatin1(old)), old);
        // With a session the value moves to the "user." name. Without one it is dropped, because
        // there is no user it could belong to.
        QCOMPARE(get(QStringLiteral("user.notif.since.v1")), tokens ? std::optional<QString>("2024-05-01T00:00:00Z") : std::nullopt);
        QCOMPARE(get(QStringLiteral("user.notif.bg.unread.v1")), tokens ? std::optional<QString>("3") : std::nullopt);
        QCOMPARE(get(QStringLiteral("user.notif.bg.since.v1")), std::nullopt);
        // An existing value under the new name wins over the old one, and the signed-out run must
        // leave it alone too.
        QCOMPARE(get(QStringLiteral("user.vip.reminders.shown.v1")), std::optional<QString>(R"(["mới"])"));
    }
};

// Creates a QCoreApplication, whose event loop the tasks and the zero timer need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestUserDataCleanup)
#include "tst_user_data_cleanup.moc"
