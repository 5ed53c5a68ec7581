// The episode file writer on real files: where open resumes, the SHA-256 of a file written in two runs, the
// system's code of a full disk, calls at the wrong moment, a writer going on while Qt's global pool is held,
// a writer dropped while its last batch is hashed, and a worker that never answers (blocked opening a pipe
// nobody reads) being left after its wait on the virtual clock.

#include "core/offline/episode_writer.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

QByteArray bytesOf(int count) {
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i) bytes[i] = char(i * 7 + 3);
    return bytes;
}

QString shaOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps every thread of a pool busy until it goes, as a long transfer's consumers keep Qt's global pool.
class HeldPool {
public:
    explicit HeldPool(QThreadPool& pool) : threads_(pool.maxThreadCount()) {
        for (int i = 0; i < threads_; ++i) pool.start([gate = gate_] { gate->acquire(); });
    }
    ~HeldPool() { gate_->release(threads_); }

private:
    int threads_;
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
};

template <typename T>
QString failureOf(QCoro::Task<T> task) {
    try {
        waitForTask(std::move(task));
    } catch (const Exception& error) {
        return error.message();
    }
    return QString();
}

}  // namespace

class TestEpisodeWriter : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    VirtualClock clock_;

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

private slots:
    void openResumesAtMostAtTheOffset_data() {
        QTest::addColumn<int>("existing");  // -1: no file
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("resumed");
        QTest::newRow("shorter file") << 60 << 100 << 60;
        QTest::newRow("longer file is cut") << 200 << 100 << 100;
        QTest::newRow("offset 0 empties") << 200 << 0 << 0;
        QTest::newRow("missing file") << -1 << 100 << 0;
    }
    void openResumesAtMostAtTheOffset() {
        QFETCH(int, existing);
        QFETCH(int, offset);
        QFETCH(int, resumed);
        const QString file = path("Tập 1.mkv.part");
        QFile::remove(file);
        if (existing >= 0) writeFile(file, bytesOf(existing));
        SpawningKxvWriter writer(clock_);
        QCOMPARE(waitForTask(writer.open(file, offset, false)), resumed);
        QCOMPARE(waitForTask(writer.flush()), resumed);
        QCOMPARE(contentOf(file), bytesOf(resumed));
        waitForTask(writer.write(QByteArray("tail")));
        QCOMPARE(waitForTask(writer.flush()), resumed + 4);
        QCOMPARE(waitForTask(writer.finish()), std::nullopt);  // no digest asked for
        QCOMPARE(contentOf(file), bytesOf(resumed) + "tail");
    }

    void twoRunsGiveTheDigestOfOne() {
        const QByteArray whole = bytesOf(300'000);
        const QString file = path("two-runs.mkv.part");
        {
            SpawningKxvWriter first(clock_);
            QCOMPARE(waitForTask(first.open(file, 0, true)), 0);
            waitForTask(first.write(whole.left(100)));
            QCOMPARE(waitForTask(first.flush()), 100);
            waitForTask(first.write(QByteArray("bytes never flushed by a crash")));
            waitForTask(first.close());
        }
        SpawningKxvWriter second(clock_);
        QCOMPARE(waitForTask(second.open(file, 100, true)), 100);
        waitForTask(second.write(QByteArray()));
        waitForTask(second.write(whole.mid(100)));
        QCOMPARE(waitForTask(second.finish()), std::optional<QString>(shaOf(whole)));
        QCOMPARE(contentOf(file), whole);

        LocalKxvWriter local;
        waitForTask(local.open(path("one-run.mkv"), 0, true));
        waitForTask(local.write(whole));
        QCOMPARE(waitForTask(local.finish()), std::optional<QString>(shaOf(whole)));
    }

    // Writes sent after a flush go on while it waits for the disk: it still counts only what came before it,
    // and the digest covers every batch in order.
    void aFlushCountsTheBytesBeforeIt() {
        const QString file = path("flush-beside.mkv.part");
        SpawningKxvWriter writer(clock_);
        QCOMPARE(waitForTask(writer.open(file, 0, true)), 0);
        QByteArray whole;
        QList<QFuture<void>> posted;
        const auto post = [&](int round) {
            const QByteArray batch = bytesOf(200'000 + round);
            whole += batch;
            posted.append(writer.post(batch));
        };
        post(0);
        QCoro::Task<qint64> flushed = writer.flush();
        for (int round = 1; round < 40; ++round) post(round);
        QCOMPARE(waitForTask(std::move(flushed)), qint64(200'000));
        for (QFuture<void>& batch : posted) batch.waitForFinished();
        QCOMPARE(waitForTask(writer.flush()), qint64(whole.size()));
        QCOMPARE(waitForTask(writer.finish()), std::optional<QString>(shaOf(whole)));
        QCOMPARE(contentOf(file), whole);
    }

    // The hashing and the flushes run on the writers' own threads, so a download is never held up by another
    // transfer that holds the global pool.
    void aHeldGlobalPoolDoesNotStopTheWriter() {
        const HeldPool held(*QThreadPool::globalInstance());
        const QString file = path("held.mkv.part");
        SpawningKxvWriter writer(clock_);
        QCOMPARE(waitForTask(writer.open(file, 0, true)), 0);
        writer.post(bytesOf(1000));
        writer.post(bytesOf(2000));  // waits for the first batch's hash
        qint64 durable = -1;
        QCoro::Task<> flushing = [](SpawningKxvWriter& writer, qint64& durable) -> QCoro::Task<> {
            durable = co_await writer.flush();
        }(writer, durable);
        QTRY_COMPARE(durable, qint64(3000));
        waitForTask(std::move(flushing));
        QCOMPARE(waitForTask(writer.finish()), std::optional<QString>(shaOf(bytesOf(1000) + bytesOf(2000))));
    }

    // The last batch's hash reads the writer's own state: a writer dropped before that hash ran waits for it.
    void aDroppedWriterWaitsForItsLastHash() {
        auto writer = std::make_unique<LocalKxvWriter>();
        writer->openNow(path("dropped.mkv.part"), 0, true);
        std::optional<HeldPool> held(std::in_place, kxvWriterPool());
        writer->writeNow(bytesOf(1000));
        std::unique_ptr<QThread> dropping(QThread::create([&writer] { writer.reset(); }));
        dropping->start();
        QVERIFY(!dropping->wait(QDeadlineTimer(200)));
        held.reset();
        QVERIFY(dropping->wait());
    }

    void aFullDiskReportsTheSystemsCode() {
        if (!QFileInfo::exists(u"/dev/full"_qs)) QSKIP("no /dev/full here");
        SpawningKxvWriter writer(clock_);
        QCOMPARE(waitForTask(writer.open(u"/dev/full"_qs, 0, true)), 0);
        std::optional<int> code;
        QString where;
        try {
            waitForTask(writer.write(bytesOf(4096)));
            waitForTask(writer.flush());
        } catch (const FileSystemException& error) {
            code = error.osErrorCode();
            where = error.path();
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(code, std::optional<int>(ENOSPC));
        QCOMPARE(where, u"/dev/full"_qs);
        waitForTask(writer.close());
    }

    void callsAtTheWrongMoment() {
        SpawningKxvWriter writer(clock_);
        QCOMPARE(waitForTask(writer.flush()), 0);
        QCOMPARE(failureOf(writer.write(QByteArray("x"))), u"Chưa mở file"_qs);
        QCOMPARE(failureOf(writer.finish()), u"Chưa mở file"_qs);
        waitForTask(writer.close());

        LocalKxvWriter local;
        QCOMPARE(failureOf(local.write(QByteArray("x"))), u"Chưa mở file"_qs);
        QCOMPARE(failureOf(local.open(path("no-such-folder/x.mkv"), 0, false)).isEmpty(), false);

        std::unique_ptr<IsolateKxvWriter> worker = waitForTask(IsolateKxvWriter::spawn(clock_));
        // An error inside the worker comes back as the same kind of failure.
        QCOMPARE(failureOf(worker->write(QByteArray("x"))), u"Chưa mở file"_qs);
        std::optional<QString> where;
        try {
            waitForTask(worker->open(path("no-such-folder/x.mkv"), 0, false));
        } catch (const FileSystemException& error) {
            where = error.path();
            QCOMPARE(error.osErrorCode(), std::optional<int>(ENOENT));
        }
        QCOMPARE(where, std::optional<QString>(path("no-such-folder/x.mkv")));
        waitForTask(worker->dispose());
        QVERIFY(worker->isClosed());
        QCOMPARE(failureOf(worker->flush()), u"Bộ ghi đã đóng"_qs);
    }

    void aWorkerThatNeverAnswersIsLeftAfterItsWait() {
        const QString pipe = path("nobody-reads");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        std::unique_ptr<IsolateKxvWriter> worker = waitForTask(IsolateKxvWriter::spawn(clock_));
        QCoro::Task<qint64> opening = worker->open(pipe, 0, false);  // blocks the worker inside the system
        QCoro::Task<> disposing = worker->dispose();
        QCoreApplication::processEvents();
        QVERIFY(!worker->isClosed());
        clock_.advance(IsolateKxvWriter::kCloseWait - std::chrono::milliseconds(1));
        QVERIFY(!worker->isClosed());
        clock_.advance(std::chrono::milliseconds(1));
        waitForTask(std::move(disposing));
        QVERIFY(worker->isClosed());
        QCOMPARE(failureOf(std::move(opening)), u"Bộ ghi đã đóng"_qs);
        QCOMPARE(failureOf(worker->open(path("later.mkv"), 0, false)), u"Bộ ghi đã đóng"_qs);
        // Let the abandoned worker go: a reader unblocks it, and it ends on its own.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        worker.reset();
        QTest::qWait(50);
        ::close(reader);
        QVERIFY(!QFileInfo::exists(path("later.mkv")));
    }
};

QTEST_GUILESS_MAIN(TestEpisodeWriter)
#include "tst_episode_writer.moc"
