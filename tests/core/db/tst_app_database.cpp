/*
 * Runs AppDatabase against real SQLite files and checks what it stores, in which order its jobs
 * run and how its errors travel. Calls return tasks that waitForTask drives to their end, while
 * rawQuery looks at the same file through a separate connection, so a result does not rest on the
 * class's own reading. The database gets its path from a callback that runs when the file is
 * opened, and several tests use that callback to observe or to fail the opening. Each test
 * function and each data row works on a new file.
 */
#include "core/db/app_database.h"
#include "core/db/database_exception.h"
#include "toolkit/async/virtual_clock.h"

#include "task_wait.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace tavirelo::db;

namespace {

using tavirelo::test::waitForTask;

// Returns the values of all rows in one flat list, row after row, each as text, so an integer 1
// arrives as "1". If the open or the prepare fails, the statement stays null, the first step gives
// no row and the list is empty.
QVariantList rawQuery(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    // A read-only open does not create the file, so a database that was never written shows up as
    // an empty result.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    QVariantList values;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
        }
    }
    sqlite3_finalize(statement);
    // SQLite wants the handle closed even after a failed open, and the statement has to be
    // finalized before it.
    sqlite3_close(db);
    return values;
}

}  // namespace

// The fixture keeps one temporary folder for its whole life and gives each run its own file name
// inside it.
class TestAppDatabase : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so the names go
    // t1.sqlite, t2.sqlite and so on.
    void init() {
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("t%1.sqlite").arg(++count_));
    }

    void newFileHasTheTableAndSchemaVersionOne() {
        AppDatabase db([this] { return file_; });
        // Reading a key is enough to open the file and create the table; the raw queries that
        // follow depend on it.
        QCOMPARE(waitForTask(db.getValue(QStringLiteral("never.written.v1"))), std::nullopt);
        QCOMPARE(rawQuery(file_, "PRAGMA user_version"), QVariantList{QStringLiteral("1")});
        // SQLite keeps the CREATE statement as it was written, so a change of quoting, type or
        // column order in the schema fails here.
        QCOMPARE(rawQuery(file_, "SELECT sql FROM sqlite_master WHERE type = 'table'"),
                 QVariantList{QStringLiteral("CREATE TABLE \"kv_entries\" (\"key\" TEXT NOT NULL, \"value\" TEXT NOT "
                                             "NULL, \"updated_at\" INTEGER NOT NULL, PRIMARY KEY (\"key\"))")});
    }

    void setGetRemoveRoundTrip() {
        // With a clock that moves only when told to, the stored times can be compared for
        // equality.
        tavirelo::VirtualClock clock;
        AppDatabase db([this] { return file_; }, clock);
        // The key holds a quote and a whole SQL statement. It comes back unchanged only if it is
        // bound as a value and not pasted into the statement.
        const QString key = QStringLiteral("story.tiếng-việt'; DROP TABLE kv_entries; --.v1");
        const QString value = QStringLiteral("{\"tên\":\"Tập 1 \\\"đặc biệt\\\"\"}\n\t🎬");
        waitForTask(db.setValue(key, value));
        QCOMPARE(waitForTask(db.getValue(key)), std::optional<QString>(value));
        const auto first = waitForTask(db.entry(key));
        QVERIFY(first);
        QCOMPARE(first->updatedAt, clock.nowUtc());

        // The second write must replace the row and its time: the count stays at 1 and updatedAt
        // is five seconds later.
        clock.advance(std::chrono::seconds(5));
        waitForTask(db.setValue(key, QStringLiteral("second")));
        QCOMPARE(waitForTask(db.entry(key)), std::optional<KvEntry>(KvEntry{key, QStringLiteral("second"), clock.nowUtc()}));
        QCOMPARE(rawQuery(file_, "SELECT count(*) FROM kv_entries"), QVariantList{QStringLiteral("1")});

        waitForTask(db.removeValue(key));
        QCOMPARE(waitForTask(db.getValue(key)), std::nullopt);
        waitForTask(db.removeValue(key));  // a missing key is no error
    }

    void statementsRunInTheOrderIssued() {
        AppDatabase db([this] { return file_; });
        // The writes are never waited for, only kept alive. The read is issued last, so "49" shows
        // that all fifty ran before it and in order.
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 50; ++i) writes.push_back(db.setValue(QStringLiteral("k"), QString::number(i)));
        auto read = db.getValue(QStringLiteral("k"));
        QCOMPARE(waitForTask(std::move(read)), std::optional<QString>(QStringLiteral("49")));
    }

    // Each update reads, changes and writes as one job, issued before the call returns: updates issued together
    // all count, a change that gives nothing writes nothing, and the database's end still runs them.
    void updatesAreOneJobIssuedAtOnce() {
        // Declared outside the block because the tasks outlive the database: none is awaited, and
        // the closing brace must not return before the queued jobs are done.
        std::vector<QCoro::Task<>> updates;
        {
            AppDatabase db([this] { return file_; });
            // The first call finds no value and writes 1, the twentieth reads 19 and writes 20. If
            // reading and writing were separate jobs, several calls could read the same number and
            // the total would fall short.
            const AppDatabase::ValueChange addOne = [](const std::optional<QString>& text) {
                return std::optional(QString::number(text ? text->toInt() + 1 : 1));
            };
            for (int i = 0; i < 20; ++i) updates.push_back(db.updateValue(QStringLiteral("n"), addOne));
            updates.push_back(db.updateValue(QStringLiteral("none"), [](const std::optional<QString>&) {
                return std::optional<QString>();
            }));
        }
        // The flat list holds one key and one value, which also shows that "none" got no row.
        QCOMPARE(rawQuery(file_, "SELECT key, value FROM kv_entries"), (QVariantList{QStringLiteral("n"), QStringLiteral("20")}));
    }

    // Each row starts from the same eight keys, so the kept keys and the removed count add up to
    // eight. The prefixes are chosen to give wrong results under a plain SQL LIKE.
    void removeValuesWithPrefix_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("removed");
        QTest::newRow("user.") << "user." << QStringList{"userX.a", "user_x", "u%x", "u\\x", "USER.c", "story.a"} << 2;
        // As a LIKE wildcard the underscore would match any character and take five keys, among
        // them "user.a" and "userX.a", where one is expected.
        QTest::newRow("underscore is no wildcard")
            << "user_" << QStringList{"user.a", "user.b.c", "userX.a", "u%x", "u\\x", "USER.c", "story.a"} << 1;
        QTest::newRow("percent is no wildcard")
            << "u%" << QStringList{"user.a", "user.b.c", "userX.a", "user_x", "u\\x", "USER.c", "story.a"} << 1;
        QTest::newRow("backslash") << "u\\"
                                   << QStringList{"user.a", "user.b.c", "userX.a", "user_x", "u%x", "USER.c", "story.a"}
                                   << 1;
        // SQLite's LIKE ignores the case of ASCII letters by default and would remove three keys
        // here, not one.
        QTest::newRow("letter case counts")
            << "USER." << QStringList{"user.a", "user.b.c", "userX.a", "user_x", "u%x", "u\\x", "story.a"} << 1;
    }

    void removeValuesWithPrefix() {
        QFETCH(QString, prefix);
        QFETCH(QStringList, kept);
        QFETCH(int, removed);
        AppDatabase db([this] { return file_; });
        for (const char* key : {"user.a", "user.b.c", "userX.a", "user_x", "u%x", "u\\x", "USER.c", "story.a"}) {
            waitForTask(db.setValue(QString::fromUtf8(key), QStringLiteral("v")));
        }
        // Listing by the prefix finds exactly the keys that removing deletes, in key order.
        const QStringList listed = waitForTask(db.keysWithPrefix(prefix));
        QCOMPARE(listed.size(), removed);
        QVERIFY(std::is_sorted(listed.begin(), listed.end()));
        for (const QString& key : listed) QVERIFY(key.startsWith(prefix) && !kept.contains(key));
        QCOMPARE(waitForTask(db.removeValuesWithPrefix(prefix)), removed);
        QStringList left;
        for (const QVariant& key : rawQuery(file_, "SELECT key FROM kv_entries")) left << key.toString();
        // The SELECT has no ORDER BY, so both lists are sorted before they are compared.
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
    }

    // The row lacks updatedAt. It must be refused before the path callback runs, so neither an
    // opening nor a file may be seen.
    void incompleteRowIsRefusedBeforeSqlite() {
        bool opened = false;
        AppDatabase db([this, &opened] {
            opened = true;
            return file_;
        });
        KvEntriesCompanion row;
        row.key = QStringLiteral("k");
        row.value = QStringLiteral("v");
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(db.insertOrUpdate(row)));
        QVERIFY(!opened);
        QVERIFY(!QFileInfo::exists(file_));
    }

    // The callback throws on its first run only. The second call succeeds with attempts at 2, so a
    // failed opening is not remembered.
    void openFailureReachesEveryCallAndIsRetried() {
        int attempts = 0;
        AppDatabase db([this, &attempts]() -> QString {
            if (++attempts == 1) throw DatabaseException(QStringLiteral("Không tìm thấy thư mục dữ liệu của ứng dụng."));
            return file_;
        });
        try {
            waitForTask(db.getValue(QStringLiteral("k")));
            QFAIL("no error");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message(), QStringLiteral("Không tìm thấy thư mục dữ liệu của ứng dụng."));
        }
        waitForTask(db.setValue(QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(attempts, 2);
    }

    // SQLite cannot open a folder as a database file, which makes the opening fail without any
    // special setup.
    void sqliteErrorsReachTheCaller() {
        const QString folder = dir_.filePath(QStringLiteral("not-a-file"));
        QVERIFY(QDir().mkpath(folder));
        AppDatabase db([folder] { return folder; });
        QVERIFY_THROWS_EXCEPTION(DatabaseException, waitForTask(db.setValue(QStringLiteral("k"), QStringLiteral("v"))));
    }

    // A reader on another connection holds the file's lock for a moment: the write waits for it.
    void aWriteWaitsForAnotherConnectionsRead() {
        AppDatabase db([this] { return file_; });
        waitForTask(db.setValue(QStringLiteral("k"), QStringLiteral("v1")));
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open_v2(file_.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(reader, "SELECT \"value\" FROM \"kv_entries\"", -1, &select, nullptr);
        QCOMPARE(sqlite3_step(select), SQLITE_ROW);  // the read is open: its lock stands until the reset
        QCoro::Task<> write = db.setValue(QStringLiteral("k"), QStringLiteral("v2"));
        QTest::qWait(200);  // the worker meets the lock
        // The reset has to come before the wait for the write: the other way round, the lock would
        // stand for as long as the write keeps trying.
        sqlite3_reset(select);
        waitForTask(std::move(write));
        sqlite3_finalize(select);
        sqlite3_close(reader);
        QCOMPARE(rawQuery(file_, "SELECT \"value\" FROM \"kv_entries\""), QVariantList{QStringLiteral("v2")});
    }

    // The JSON form carries milliseconds, so 1,700,000,000 seconds become 1,700,000,000,000, while
    // the text form uses ISO 8601 in UTC. The companion prints a column that was not set as
    // absent.
    void entryForms() {
        const KvEntry entry{QStringLiteral("a.v1"), QStringLiteral("x"),
                            QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
        QCOMPARE(entry.toJson().value(QStringLiteral("updatedAt")).toInteger(), 1'700'000'000'000LL);
        QCOMPARE(entry.toString(), QStringLiteral("KvEntry(key: a.v1, value: x, updatedAt: 2023-11-14T22:13:20Z)"));
        QCOMPARE(KvEntriesCompanion::insert(entry.key, entry.value, entry.updatedAt).toString(),
                 QStringLiteral("KvEntriesCompanion(key: a.v1, value: x, updatedAt: 2023-11-14T22:13:20Z, rowid: absent)"));
    }

private:
    QTemporaryDir dir_;
    QString file_;
    int count_ = 0;
};

QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_app_database.moc"
