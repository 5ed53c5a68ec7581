// The session cache: its stored form in the database file and what reads back as no session.

#include "core/db/app_database.h"
#include "data/session/session_cache.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using auth::CachedSession;
using auth::SessionCache;
using test::waitForTask;

namespace {

// A session with most fields filled, so that one lost in storage shows up in the comparison.
// mustChangePassword is left at its default, which the test of the stored form depends on.
CachedSession khang() {
    CachedSession session;
    session.user.id = QStringLiteral("65f1c2a9e4b0a1d2c3f40001");
    session.user.name = QStringLiteral("Trần Minh Khang");
    session.user.tuvi = 1280;
    session.vip.isVip = true;
    session.vip.daysLeft = 25;
    session.vip.expiresAt = QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC);
    session.needsSecurityQuestion = true;
    session.deviceRowId = QStringLiteral("6652c0de0000000000000002");
    session.deviceType = QStringLiteral("desktop");
    // The 120 milliseconds are there to show that the stored time keeps them; whole seconds would
    // hide a loss.
    session.savedAt = QDateTime(QDate(2024, 5, 1), QTime(10, 30, 15, 120), Qt::UTC);
    return session;
}

}  // namespace

// Works on both sides of SessionCache: what the cache writes is read as raw text from the
// database, and raw text put into the database is read through the cache. The folder is shared by
// all tests, while the database object is made anew for each.
class TestSessionCache : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;

private slots:
    void init() {
        // The folder outlives a single test, so the file of the previous one is removed to start
        // without a stored session.
        QFile::remove(dir_.filePath(QStringLiteral("tavirelo.sqlite")));
        db_ = std::make_unique<db::AppDatabase>([path = dir_.filePath(QStringLiteral("tavirelo.sqlite"))] { return path; });
    }
    // Closes the database before the next init() removes its file.
    void cleanup() { db_.reset(); }

    void aSessionIsStoredInTheRecordsOrderAndReadBack() {
        SessionCache cache(*db_);
        waitForTask(cache.write(khang()));
        const QString stored = *waitForTask(db_->getValue(SessionCache::kKey));
        // The stored text is checked in pieces, since the order of the keys is part of the form:
        // user first, device and savedAt last.
        QVERIFY2(stored.startsWith(QStringLiteral("{\"user\":{")), qPrintable(stored));
        QVERIFY2(stored.endsWith(QStringLiteral(",\"device\":{\"id\":\"6652c0de0000000000000002\",\"type\":\"desktop\"},"
                                                "\"savedAt\":\"2024-05-01T10:30:15.120Z\"}")),
                 qPrintable(stored));
        QVERIFY(stored.indexOf(QStringLiteral("\"vip\":")) < stored.indexOf(QStringLiteral("\"needsSecurityQuestion\":true")));
        // This flag is written only when it is set, whereas the missing device id and time further
        // down are written as null.
        QVERIFY(!stored.contains(QStringLiteral("mustChangePassword")));
        // Compares whole records, so the nested user and vip values and the times must survive the
        // round trip too.
        QCOMPARE(waitForTask(cache.read()), std::optional(khang()));

        CachedSession forced = khang();
        forced.mustChangePassword = true;
        forced.deviceRowId.reset();
        forced.savedAt.reset();
        waitForTask(cache.write(forced));
        const QString forcedText = *waitForTask(db_->getValue(SessionCache::kKey));
        // Once set, the flag has its own place between needsSecurityQuestion and device. The two
        // emptied optionals stay in the text as null, and the device type is kept without an id.
        QVERIFY2(forcedText.contains(QStringLiteral("\"needsSecurityQuestion\":true,\"mustChangePassword\":true,"
                                                    "\"device\":{\"id\":null,\"type\":\"desktop\"},\"savedAt\":null}")),
                 qPrintable(forcedText));
        QCOMPARE(waitForTask(cache.read()), std::optional(forced));

        waitForTask(cache.clear());
        QCOMPARE(waitForTask(cache.read()), std::nullopt);
    }

    void whatReadsAsNoSession_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        QTest::newRow("not JSON") << "{\"user\":" << false;
        // The session inside the list would be readable by itself; the outer value has to be an
        // object.
        QTest::newRow("a list") << "[{\"user\":{\"id\":\"u1\"}}]" << false;
        QTest::newRow("empty user id") << "{\"user\":{\"id\":\"\",\"name\":\"Khang\"},\"needsSecurityQuestion\":false}" << false;
        // The id has to be text: 7 is not turned into "7", and without a usable id there is no
        // session.
        QTest::newRow("numeric user id") << "{\"user\":{\"id\":7}}" << false;
        // A usable user id is enough. The device that is not an object, the missing time and the
        // number in place of a boolean each fall back to an empty or false value, and the session
        // survives.
        QTest::newRow("without savedAt or device") << "{\"user\":{\"id\":\"u1\"},\"device\":\"pc\",\"needsSecurityQuestion\":1}" << true;
    }
    void whatReadsAsNoSession() {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        // Goes past SessionCache::write, which would not produce such texts.
        waitForTask(db_->setValue(SessionCache::kKey, stored));
        const std::optional<CachedSession> read = waitForTask(SessionCache(*db_).read());
        QCOMPARE(read.has_value(), readable);
        if (!read) return;
        QCOMPARE(read->savedAt, std::nullopt);
        QCOMPARE(read->deviceRowId, std::nullopt);
        // The last row stores the number 1 here, and that does not count as true.
        QVERIFY(!read->needsSecurityQuestion);
    }
};

QTEST_GUILESS_MAIN(TestSessionCache)
#include "tst_session_cache.moc"
