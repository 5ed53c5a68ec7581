#pragma once

// The episode file writer: resumes a partial file at an offset, appends the bytes exactly as received, flushes
// and says how many bytes are durable, and gives the SHA-256 of the whole file at the end (computed as the
// bytes arrive; a resumed part is read once at open). A download run writes through a SpawningKxvWriter, whose
// worker thread does the disk work; subtitles use a LocalKxvWriter on the calling thread.
//
//     SpawningKxvWriter writer(*scope.read(timerFactoryProvider));
//     const qint64 from = co_await writer.open(partPath, item.downloadedBytes, true);
//     co_await writer.write(std::move(batch));       // the batch's bytes move to the worker
//     const qint64 durable = co_await writer.flush();
//     const std::optional<QString> sha = co_await writer.finish();

#include "toolkit/async/errors.h"
#include "toolkit/async/timer_factory.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QThreadPool;

namespace tavirelo::crypto {
class Sha256;
}
namespace tavirelo::platform {
class OutputFile;
}

namespace tavirelo::offline {

// The two threads every writer hashes and flushes on: Qt's global pool can be held by a long transfer's
// consumers for the whole transfer.
QThreadPool& kxvWriterPool();

// A call at the wrong moment: "Chưa mở file", "Bộ ghi đã đóng".
class WriterStateError : public Exception {
public:
    using Exception::Exception;
    QString toString() const override { return QStringLiteral("WriterStateError: ") + message(); }
};

// A failed file operation: the system's message, the file, and the system's error code when there is one
// (28, 39 and 112 mean the disk is full).
class FileSystemException : public Exception {
public:
    FileSystemException(QString message, QString path, std::optional<int> osErrorCode)
        : Exception(std::move(message)), path_(std::move(path)), osErrorCode_(osErrorCode) {}
    const QString& path() const { return path_; }
    std::optional<int> osErrorCode() const { return osErrorCode_; }
    QString toString() const override;

private:
    QString path_;
    std::optional<int> osErrorCode_;
};

class KxvWriter {
public:
    virtual ~KxvWriter() = default;
    // Opens the file for writing from at most `offset` (a shorter file from its length, none from 0) and gives
    // where it really resumes; a longer file is cut there. wantSha asks for the whole file's SHA-256.
    virtual QCoro::Task<qint64> open(QString path, qint64 offset, bool wantSha) = 0;
    virtual QCoro::Task<> write(QByteArray bytes) = 0;
    // Hands bytes to write without waiting, from any thread while the writer is open (a LocalKxvWriter writes
    // them at once, on the calling thread); the future ends once they are written, or fails as write would.
    // Bytes posted and written keep their order.
    virtual QFuture<void> post(QByteArray bytes) = 0;
    // Makes the bytes written so far durable and gives their count.
    virtual QCoro::Task<qint64> flush() = 0;
    // Flushes and closes; the SHA-256 in lower-case hexadecimal, or none when open did not ask for it.
    virtual QCoro::Task<std::optional<QString>> finish() = 0;
    // Closes without finishing.
    virtual QCoro::Task<> close() = 0;
};

// The file work itself, on the calling thread.
class LocalKxvWriter final : public KxvWriter {
public:
    LocalKxvWriter();
    ~LocalKxvWriter() override;

    // The operations done at once; failures are WriterStateError or FileSystemException.
    qint64 openNow(const QString& path, qint64 offset, bool wantSha);
    // The bytes are hashed on a pool thread after the call returns: they must own their data (never
    // QByteArray::fromRawData over a buffer the caller reuses).
    void writeNow(const QByteArray& bytes);
    qint64 flushNow();
    // flushNow's work, to run later on another thread while writes go on; the writer stays open until it ran.
    std::function<qint64()> flushLater() const;
    std::optional<QString> finishNow();
    void closeNow();

    QCoro::Task<qint64> open(QString path, qint64 offset, bool wantSha) override { co_return openNow(path, offset, wantSha); }
    QCoro::Task<> write(QByteArray bytes) override {
        writeNow(bytes);
        co_return;
    }
    QFuture<void> post(QByteArray bytes) override;
    QCoro::Task<qint64> flush() override { co_return flushNow(); }
    QCoro::Task<std::optional<QString>> finish() override { co_return finishNow(); }
    QCoro::Task<> close() override {
        closeNow();
        co_return;
    }

private:
    std::unique_ptr<platform::OutputFile> file_;
    std::unique_ptr<crypto::Sha256> hash_;
    QFuture<void> hashing_ = QtFuture::makeReadyFuture();  // of the last bytes written
    QString path_;
    qint64 position_ = 0;
};

// One request to the worker and its answer.
struct KxvWriterRequest {
    enum class Operation { open, write, flush, finish, close };
    qint64 id = 0;
    Operation operation = Operation::close;
    QString path;
    qint64 offset = 0;
    bool wantSha = false;
    QByteArray bytes;
};

struct KxvWriterReply {
    qint64 id = 0;
    bool ok = true;
    QVariant value;                   // the operation's result (qint64, QString, or nothing)
    QString message;                  // of a failure
    std::optional<int> code;          // the system's error code of a file failure
    std::optional<QString> path;      // the file of a file failure (possibly empty); none for other failures
};

class KxvWriterWorker;
struct KxvReplyPort;

// The UI-side client of a worker thread that runs a LocalKxvWriter; the worker handles requests one after
// another in the order they were sent.
class IsolateKxvWriter : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCloseWait{5000};

    // Starts the worker thread ("kxv-writer") and gives the client once the worker runs.
    static QCoro::Task<std::unique_ptr<IsolateKxvWriter>> spawn(TimerFactory& timers);
    ~IsolateKxvWriter() override;

    QCoro::Task<qint64> open(QString path, qint64 offset, bool wantSha);
    QCoro::Task<> write(QByteArray bytes);
    // Thread-safe.
    QFuture<void> post(QByteArray bytes);
    QCoro::Task<qint64> flush();
    QCoro::Task<std::optional<QString>> finish();
    // Asks the worker to close its file and waits for that at most kCloseWait; then ends the worker (a worker
    // stuck in the system is left to end on its own) and fails every pending call with "Bộ ghi đã đóng".
    QCoro::Task<> dispose();

    bool isClosed() const;

private:
    IsolateKxvWriter(TimerFactory& timers, QThread* thread, KxvWriterWorker* worker, std::shared_ptr<KxvReplyPort> port);
    QFuture<QVariant> send(KxvWriterRequest request);
    QCoro::Task<QVariant> call(KxvWriterRequest request);
    void stop();

    TimerFactory& timers_;
    QThread* thread_;
    KxvWriterWorker* worker_;
    std::shared_ptr<KxvReplyPort> port_;
};

// The writer of a download run: its worker starts at the first open and ends at finish or close.
class SpawningKxvWriter final : public KxvWriter {
public:
    explicit SpawningKxvWriter(TimerFactory& timers) : timers_(timers) {}

    QCoro::Task<qint64> open(QString path, qint64 offset, bool wantSha) override;
    QCoro::Task<> write(QByteArray bytes) override;
    QFuture<void> post(QByteArray bytes) override;
    QCoro::Task<qint64> flush() override;
    QCoro::Task<std::optional<QString>> finish() override;
    QCoro::Task<> close() override;

private:
    TimerFactory& timers_;
    std::unique_ptr<IsolateKxvWriter> worker_;
};

}  // namespace tavirelo::offline
