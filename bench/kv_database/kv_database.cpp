// The key-value database through its worker thread, beside raw SQLite (the same statements, prepared once,
// on the calling thread) on the same disk in the same run: single get and set round trips in microseconds,
// and 10,000 sets one after another.

#include "core/db/app_database.h"
#include "run_to_end.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace tavirelo::db;
using tavirelo::bench::runToEnd;

namespace {

// The printed averages divide by this count, and with kKeys at 500 each key is read and then
// written four times.
constexpr int kRoundTrips = 2000;
// The row label in main spells out 10,000, so a change here needs the label changed too.
constexpr int kSequentialSets = 10000;
constexpr int kBlock = 100;
// Both constructors write keys 0 to 499 before anything is timed, so a timed get looks up a stored
// key and a timed set replaces a row instead of adding one.
constexpr int kKeys = 500;
const QString kValue = QStringLiteral(R"({"title":"Tiên Nghịch","episode":128,"position":1342.5})");

// Indexes wrap at kKeys: 1234 gives "bench.key.234.v1", the same key as 234.
QString keyOf(int i) {
    return QStringLiteral("bench.key.%1.v1").arg(i % kKeys);
}

// Both sides give the nanoseconds that `count` gets or sets take, each awaited before the next.
class ThroughWorker {
public:
    // The fill runs to its end here and its time is dropped, so the cost of first use stays out of
    // the figures.
    explicit ThroughWorker(const QString& file) : db_([file] { return file; }) { sets(0, kKeys); }

    qint64 gets(int first, int count) {
        QElapsedTimer timer;
        timer.start();
        runToEnd(getAll(first, count));
        return timer.nsecsElapsed();
    }
    qint64 sets(int first, int count) {
        QElapsedTimer timer;
        timer.start();
        runToEnd(setAll(first, count));
        return timer.nsecsElapsed();
    }

private:
    QCoro::Task<> getAll(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            // The next key is asked for only after this await ends, so one request at most is
            // under way and the figure is a round trip, not throughput.
            QCoro::Task<std::optional<QString>> read = db_.getValue(keyOf(i));
            co_await std::move(read);
        }
    }
    QCoro::Task<> setAll(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            QCoro::Task<> written = db_.setValue(keyOf(i), kValue);
            co_await std::move(written);
        }
    }

    AppDatabase db_;
};

// The same table and statements, prepared once, straight on this thread.
class RawSqlite {
public:
    explicit RawSqlite(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // There is no IF NOT EXISTS, so this expects a new file; the table has to exist before the
        // statements below are prepared against it.
        sqlite3_exec(db_,
                     "CREATE TABLE kv_entries (key TEXT NOT NULL, value TEXT NOT NULL, updated_at INTEGER NOT NULL, "
                     "PRIMARY KEY (key)); PRAGMA user_version = 1;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM kv_entries WHERE key = ?1", -1, &select_, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv_entries (key, value, updated_at) VALUES (?1, ?2, ?3) ON CONFLICT(key) DO "
                           "UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                           -1, &upsert_, nullptr);
        sets(0, kKeys);
    }
    ~RawSqlite() {
        // Statements go before their connection: sqlite3_close_v2 would otherwise keep it open
        // until the last one is finalized.
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }

    qint64 gets(int first, int count) {
        QElapsedTimer timer;
        timer.start();
        for (int i = first; i < first + count; ++i) {
            const QByteArray key = keyOf(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since key dies at the end of each pass
            // while the binding stays.
            sqlite3_bind_text(select_, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(select_) == SQLITE_ROW) {
                // The text is turned into a QString before the reset, which ends the life of
                // SQLite's pointer.
                sink_ += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                                           sqlite3_column_bytes(select_, 0)).size();
            }
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(select_);
        }
        return timer.nsecsElapsed();
    }
    qint64 sets(int first, int count) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray value = kValue.toUtf8();
        for (int i = first; i < first + count; ++i) {
            const QByteArray key = keyOf(i).toUtf8();
            sqlite3_bind_text(upsert_, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert_, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert_, 3, QDateTime::currentSecsSinceEpoch());
            // No transaction is open, so each step commits by itself and pays for its own write to
            // disk.
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
        }
        return timer.nsecsElapsed();
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    qsizetype sink_ = 0;
};

// Total nanoseconds for each side.
struct Pair {
    qint64 worker = 0;
    qint64 raw = 0;
};

// The two take turns in blocks, so that both meet the same load of the machine and the disk.
template <typename Run>
Pair alternate(int total, Run run) {
    Pair pair;
    for (int first = 0; first < total; first += kBlock) {
        // The last block may be short: a total of 250 would run as 100, 100 and 50.
        const int count = std::min(kBlock, total - first);
        const Pair block = run(first, count);
        pair.worker += block.worker;
        pair.raw += block.raw;
    }
    return pair;
}

// The ratio is worker over raw, so 3.00x means the worker path took three times as long; both
// values must share a unit.
void row(const char* name, double worker, double raw) {
    std::printf("%-30s %14.1f %14.1f %8.2fx\n", name, worker, raw, worker / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // On the disk the program uses, not a RAM-backed /tmp: every set waits for the disk.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.cache"));
    // Declared before both databases, so it is destroyed after them and the folder is removed once
    // their files are closed.
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/.cache/tavirelo-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no folder for the benchmark files\n");
        return 1;
    }
    ThroughWorker worker(dir.filePath(QStringLiteral("worker.sqlite")));
    RawSqlite raw(dir.filePath(QStringLiteral("raw.sqlite")));
    const Pair gets = alternate(kRoundTrips, [&](int first, int count) {
        // Braced initialisers are evaluated left to right, so the worker goes first in every
        // block, and both sides use the same keys.
        return Pair{worker.gets(first, count), raw.gets(first, count)};
    });
    const Pair sets = alternate(kRoundTrips, [&](int first, int count) {
        return Pair{worker.sets(first, count), raw.sets(first, count)};
    });
    const Pair sequential = alternate(kSequentialSets, [&](int first, int count) {
        return Pair{worker.sets(first, count), raw.sets(first, count)};
    });
    std::printf("key-value database in %s (default journal, full sync); the two sides take turns in blocks of %d\n",
                qPrintable(dir.path()), kBlock);
    std::printf("%-30s %14s %14s %9s\n", "", "through worker", "raw SQLite", "ratio");
    // Nanoseconds to microseconds, then per call: a total of 50,000,000 ns is 50,000 µs, or 25 µs
    // for each of 2,000.
    row("get round trip (µs)", gets.worker / 1e3 / kRoundTrips, gets.raw / 1e3 / kRoundTrips);
    row("set round trip (µs)", sets.worker / 1e3 / kRoundTrips, sets.raw / 1e3 / kRoundTrips);
    // This row is the whole run in milliseconds, not a time per set.
    row("10,000 sequential sets (ms)", sequential.worker / 1e6, sequential.raw / 1e6);
    return 0;
}
