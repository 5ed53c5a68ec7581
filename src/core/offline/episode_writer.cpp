/*
 * Appends received bytes to a file, hashes them on a small thread pool as they arrive, and reports
 * how many bytes a flush has covered. The same file work runs either on the calling thread or
 * behind a worker thread. In the second case the client stores a promise under a fresh id in a
 * shared port and queues the request on the worker's event loop, and the worker settles that
 * promise with the outcome. The port's mutex guards the closed flag and the waiting promises, so
 * stopping the client fails whatever is still unanswered. A file has to be opened before bytes are
 * written or the work is finished.
 */
#include "core/offline/episode_writer.h"

#include "core/crypto/sha256.h"
#include "core/offline/offline_api.h"
#include "platform/output_file.h"
#include "toolkit/async/worker_thread.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

namespace tavirelo::offline {
namespace {

const QString kNotOpen = QStringLiteral("Chưa mở file");
const QString kClosed = QStringLiteral("Bộ ghi đã đóng");
// 1 << 20 is 1,048,576 bytes, so a kept part of 2,500,000 bytes is read back in at least three
// pieces and never held in memory whole.
constexpr qint64 kReadChunk = 1 << 20;

// Going through UTF-16 keeps non-ASCII names independent of the system's narrow character
// encoding.
std::filesystem::path fileSystemPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

FileSystemException fileFailure(const platform::FileError& error, const QString& path) {
    return FileSystemException(QString::fromUtf8(error.what()), path, error.code());
}

}  // namespace

QThreadPool& kxvWriterPool() {
    // Never deleted: a flush stuck on a drive that hangs must not hold up the program's exit.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool();
        // A writer has at most one hash and one flush under way, so with two threads its hash can
        // go on while its flush waits for the disk.
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

// With a path and code 28 the text reads: FileSystemException: <message>, path = '<path>' (OS
// Error, errno = 28). An empty path or an absent code leaves its part out.
QString FileSystemException::toString() const {
    QString text = QStringLiteral("FileSystemException: ") + message();
    if (!path_.isEmpty()) text += QStringLiteral(", path = '") + path_ + QLatin1Char('\'');
    if (osErrorCode_) text += QStringLiteral(" (OS Error, errno = %1)").arg(*osErrorCode_);
    return text;
}

LocalKxvWriter::LocalKxvWriter() = default;
// The last batch may still be hashed on the pool, into hash_.
LocalKxvWriter::~LocalKxvWriter() { hashing_.waitForFinished(); }

qint64 LocalKxvWriter::openNow(const QString& path, qint64 offset, bool wantSha) {
    closeNow();
    const QFileInfo existing(path);
    // For a file of 3000 bytes, offset 5000 resumes at 3000 and offset 2000 resumes at 2000,
    // losing the last 1000 bytes. A missing file or an offset of 0 or less starts afresh.
    const qint64 resume = offset > 0 && existing.exists() ? std::min(offset, existing.size()) : 0;
    try {
        // The flag is true only for a resume, where the truncation and the hashing below need the
        // old contents.
        file_ = std::make_unique<platform::OutputFile>(fileSystemPath(path), resume > 0);
        path_ = path;
        if (wantSha) hash_ = std::make_unique<crypto::Sha256>();
        if (resume > 0) {
            file_->truncate(std::uint64_t(resume));
            if (hash_) {
                // The digest must cover the whole file, so the kept bytes go through the hash
                // before any new ones. The cut has already been made, so nothing past the resume
                // point is read.
                QFile earlier(path);
                if (!earlier.open(QIODevice::ReadOnly)) throw FileSystemException(earlier.errorString(), path, std::nullopt);
                for (qint64 left = resume; left > 0;) {
                    const QByteArray chunk = earlier.read(std::min(left, kReadChunk));
                    // An empty read means an error or a file that ended early. Without the throw,
                    // left would stop shrinking and the loop would not end.
                    if (chunk.isEmpty()) throw FileSystemException(earlier.errorString(), path, std::nullopt);
                    hash_->addData(chunk);
                    left -= chunk.size();
                }
            }
        }
        file_->seek(std::uint64_t(resume));
    } catch (const platform::FileError& error) {
        closeNow();
        throw fileFailure(error, path);
    } catch (...) {
        // Dropping the file and the hash here makes a write after a failed open report that
        // nothing is open.
        closeNow();
        throw;
    }
    position_ = resume;
    return resume;
}

void LocalKxvWriter::writeNow(const QByteArray& bytes) {
    if (!file_) throw WriterStateError(kNotOpen);
    // Tested after the open check, so even an empty write fails when no file is open.
    if (bytes.isEmpty()) return;
    if (hash_) {
        // Hashed on a pool thread while the file is written: the disk and the hash each take about as long.
        hashing_.waitForFinished();
        // SHA-256 depends on the order of its input, so the wait above keeps batches in sequence
        // and off the hash at the same time. The raw hash pointer stays valid because closeNow and
        // the destructor wait for this task before the hash goes; the captured QByteArray shares
        // the data and keeps it alive.
        hashing_ = runOnPool(kxvWriterPool(), [hash = hash_.get(), bytes] { hash->addData(bytes); });
    }
    try {
        file_->write(bytes.constData(), std::size_t(bytes.size()));
    } catch (const platform::FileError& error) {
        throw fileFailure(error, path_);
    }
    // Advanced only once the write has returned, so a failed batch is not counted as written.
    position_ += bytes.size();
}

qint64 LocalKxvWriter::flushNow() { return flushLater()(); }

std::function<qint64()> LocalKxvWriter::flushLater() const {
    // The count is fixed when this function is made, not when it runs: after 4096 bytes, a flush
    // made now answers 4096 even if 1024 more are written before it runs. With no file open it
    // only gives the last count.
    return [file = file_.get(), path = path_, position = position_] {
        if (file) {
            try {
                file->flush();
            } catch (const platform::FileError& error) {
                throw fileFailure(error, path);
            }
        }
        return position;
    };
}

std::optional<QString> LocalKxvWriter::finishNow() {
    if (!file_) throw WriterStateError(kNotOpen);
    flushNow();
    std::optional<QString> digest;
    // The last batch may still be on the pool, and a result taken before it is done would miss
    // those bytes. If the flush above throws, the file stays open.
    hashing_.waitForFinished();
    if (hash_) digest = bytesToHex(hash_->result());
    closeNow();
    return digest;
}

// A failure comes back inside the future, so callers handle it the same way as one from the worker
// thread.
QFuture<void> LocalKxvWriter::post(QByteArray bytes) {
    try {
        writeNow(bytes);
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    return QtFuture::makeReadyFuture();
}

void LocalKxvWriter::closeNow() {
    // The pool task holds a raw pointer to the hash, so it has to end before the hash is
    // destroyed. Calling this with nothing open is harmless, which lets openNow begin with it.
    hashing_.waitForFinished();
    hash_.reset();
    std::unique_ptr<platform::OutputFile> file = std::move(file_);
    file.reset();  // closing errors are ignored
}

// The calls waiting for the worker's answers. The worker settles them on its own thread, so a caller on any
// thread can wait; once the client has stopped, no call is taken and none is left waiting.
struct KxvReplyPort {
    QMutex mutex;
    bool closed = false;
    qint64 nextId = 0;
    // Whoever takes a promise out of here under the mutex is the one to settle it, so none is
    // finished twice.
    QHash<qint64, std::shared_ptr<QPromise<QVariant>>> pending;
};

// Lives on the worker thread and does the requests in arrival order.
class KxvWriterWorker : public QObject {
public:
    explicit KxvWriterWorker(std::shared_ptr<KxvReplyPort> port) : port_(std::move(port)) {}
    // The flush task uses this object and the writer's file, so it must end before the members are
    // destroyed.
    ~KxvWriterWorker() override { flushing_.waitForFinished(); }

    void handle(const KxvWriterRequest& request) {
        using Operation = KxvWriterRequest::Operation;
        if (request.operation == Operation::flush) return flushBeside(request.id);
        // Only writes go on beside a flush: the file stays open and in place until the disk has answered it.
        if (request.operation != Operation::write) flushing_.waitForFinished();
        answer(outcome(request.id, [&] { return perform(request); }));
    }

private:
    // A flush waits for the disk on a pool thread while the writes sent after it go on, so the socket is never
    // held up by the disk; its answer counts the bytes written before it, which are durable once it answers.
    void flushBeside(qint64 id) {
        // Only one flush is tracked at a time, so a second one blocks the worker here until the
        // first has answered.
        flushing_.waitForFinished();
        // flushLater() is called here on the worker thread, before any later write is handled;
        // only the function it returns runs on the pool.
        flushing_ = runOnPool(kxvWriterPool(), [this, id, flush = writer_.flushLater()] {
            answer(outcome(id, [&] { return QVariant(flush()); }));
        });
    }

    static KxvWriterReply outcome(qint64 id, const std::function<QVariant()>& operation) {
        KxvWriterReply reply;
        reply.id = id;
        try {
            reply.value = operation();
        } catch (const FileSystemException& error) {
            reply.ok = false;
            reply.message = error.message();
            reply.code = error.osErrorCode();
            reply.path = error.path();
        } catch (const Exception& error) {
            reply.ok = false;
            reply.message = error.message();
        } catch (...) {
            reply.ok = false;
            reply.message = describeError(std::current_exception());
        }
        return reply;
    }

    QVariant perform(const KxvWriterRequest& request) {
        using Operation = KxvWriterRequest::Operation;
        switch (request.operation) {
            case Operation::open: return writer_.openNow(request.path, request.offset, request.wantSha);
            case Operation::write: writer_.writeNow(request.bytes); return {};
            case Operation::flush: break;  // answered beside the writes: flushBeside
            case Operation::finish: {
                const std::optional<QString> digest = writer_.finishNow();
                // An invalid QVariant stands for no digest; the client's finish() turns it back
                // into an empty optional.
                return digest ? QVariant(*digest) : QVariant();
            }
            case Operation::close: writer_.closeNow(); return {};
        }
        return {};
    }

    void answer(const KxvWriterReply& reply) {
        std::shared_ptr<QPromise<QVariant>> pending;
        {
            // Called from the worker thread and from the flush's pool thread. The lock covers only
            // the removal: settling a promise can run continuations, and one that calls send()
            // would deadlock on this mutex if it were still held.
            const QMutexLocker lock(&port_->mutex);
            pending = port_->pending.take(reply.id);
        }
        // stop() has already taken the call and failed it, so a late answer is dropped.
        if (!pending) return;
        if (reply.ok) {
            pending->addResult(reply.value);
        } else if (!reply.code && !reply.path) {
            pending->setException(std::make_exception_ptr(WriterStateError(reply.message)));
        } else {
            pending->setException(
                std::make_exception_ptr(FileSystemException(reply.message, reply.path.value_or(QString()), reply.code)));
        }
        pending->finish();
    }

    std::shared_ptr<KxvReplyPort> port_;
    LocalKxvWriter writer_;
    QFuture<void> flushing_ = QtFuture::makeReadyFuture();
};

QCoro::Task<std::unique_ptr<IsolateKxvWriter>> IsolateKxvWriter::spawn(TimerFactory& timers) {
    auto port = std::make_shared<KxvReplyPort>();
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("kxv-writer"));
    auto* worker = new KxvWriterWorker(port);
    worker->moveToThread(thread);
    // The worker and the thread object delete themselves once the thread finishes, so nobody has
    // to wait for it.
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    std::unique_ptr<IsolateKxvWriter> client(new IsolateKxvWriter(timers, thread, worker, port));
    // The first event the worker's loop handles says that it runs.
    auto running = std::make_shared<QPromise<void>>();
    running->start();
    QFuture<void> started = running->future();
    QMetaObject::invokeMethod(worker, [running] { running->finish(); }, Qt::QueuedConnection);
    thread->start();
    co_await started;
    co_return client;
}

IsolateKxvWriter::IsolateKxvWriter(TimerFactory& timers, QThread* thread, KxvWriterWorker* worker,
                                   std::shared_ptr<KxvReplyPort> port)
    : timers_(timers), thread_(thread), worker_(worker), port_(std::move(port)) {}

// Without a dispose() first, no close request is sent; the file is closed when the worker is
// destroyed.
IsolateKxvWriter::~IsolateKxvWriter() { stop(); }

bool IsolateKxvWriter::isClosed() const {
    const QMutexLocker lock(&port_->mutex);
    return port_->closed;
}

QFuture<QVariant> IsolateKxvWriter::send(KxvWriterRequest request) {
    auto pending = std::make_shared<QPromise<QVariant>>();
    pending->start();
    QFuture<QVariant> answer = pending->future();
    // Taking the id and queueing the request under one lock makes the worker see requests in id
    // order, even with several sending threads.
    const QMutexLocker lock(&port_->mutex);
    if (port_->closed) {
        pending->setException(std::make_exception_ptr(WriterStateError(kClosed)));
        pending->finish();
        return answer;
    }
    request.id = port_->nextId++;
    port_->pending.insert(request.id, pending);
    // Posted under the lock: the worker is deleted only after stop(), which takes the lock first.
    KxvWriterWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, request = std::move(request)] { worker->handle(request); }, Qt::QueuedConnection);
    return answer;
}

QCoro::Task<QVariant> IsolateKxvWriter::call(KxvWriterRequest request) {
    QFuture<QVariant> answer = send(std::move(request));
    co_return co_await answer;
}

QCoro::Task<qint64> IsolateKxvWriter::open(QString path, qint64 offset, bool wantSha) {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::open, std::move(path), offset, wantSha, {}};
    const QVariant value = co_await call(std::move(request));
    co_return value.toLongLong();
}

QFuture<void> IsolateKxvWriter::post(QByteArray bytes) {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::write, {}, 0, false, std::move(bytes)};
    // then() passes a failure on to the returned future; only the result value is dropped.
    return send(std::move(request)).then([](const QVariant&) {});
}

QCoro::Task<> IsolateKxvWriter::write(QByteArray bytes) {
    QFuture<void> written = post(std::move(bytes));
    co_await written;
}

QCoro::Task<qint64> IsolateKxvWriter::flush() {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::flush, {}, 0, false, {}};
    const QVariant value = co_await call(std::move(request));
    co_return value.toLongLong();
}

QCoro::Task<std::optional<QString>> IsolateKxvWriter::finish() {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::finish, {}, 0, false, {}};
    const QVariant value = co_await call(std::move(request));
    co_return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

QCoro::Task<> IsolateKxvWriter::dispose() {
    if (isClosed()) co_return;
    // Whichever comes first, the worker's answer or the time-out, ends the wait; a failed close is ignored.
    auto settled = std::make_shared<QPromise<void>>();
    settled->start();
    const auto settle = [settled] {
        // The answer and the time-out may both arrive, and the second must not finish the promise
        // again.
        if (!settled->future().isFinished()) settled->finish();
    };
    KxvWriterRequest request{0, KxvWriterRequest::Operation::close, {}, 0, false, {}};
    // The continuation takes the future itself rather than its value, so it also runs when the
    // close failed. Passing this as context runs it on the client's thread.
    send(std::move(request)).then(this, [settle](QFuture<QVariant>) { settle(); });
    Timer* timeout = timers_.createSingleShot(this, settle);
    timeout->start(kCloseWait);
    QFuture<void> done = settled->future();
    co_await done;
    timeout->dispose();
    stop();
}

void IsolateKxvWriter::stop() {
    QHash<qint64, std::shared_ptr<QPromise<QVariant>>> pending;
    {
        const QMutexLocker lock(&port_->mutex);
        // The first call does the work and later ones return, so the destructor can follow a
        // dispose().
        if (port_->closed) return;
        port_->closed = true;
        pending = std::exchange(port_->pending, {});
    }
    // The worker's loop ends after the request it is doing; a worker stuck in the system is left to end on
    // its own (it is deleted when it does), never killed.
    thread_->quit();
    // Settled after the lock is released, since a continuation may call back into send() or
    // isClosed().
    for (const std::shared_ptr<QPromise<QVariant>>& call : pending) {
        call->setException(std::make_exception_ptr(WriterStateError(kClosed)));
        call->finish();
    }
}

QCoro::Task<qint64> SpawningKxvWriter::open(QString path, qint64 offset, bool wantSha) {
    if (!worker_) worker_ = co_await IsolateKxvWriter::spawn(timers_);
    co_return co_await worker_->open(std::move(path), offset, wantSha);
}

QCoro::Task<> SpawningKxvWriter::write(QByteArray bytes) {
    if (!worker_) throw WriterStateError(kNotOpen);
    co_await worker_->write(std::move(bytes));
}

QFuture<void> SpawningKxvWriter::post(QByteArray bytes) {
    if (!worker_) return QtFuture::makeExceptionalFuture(std::make_exception_ptr(WriterStateError(kNotOpen)));
    return worker_->post(std::move(bytes));
}

QCoro::Task<qint64> SpawningKxvWriter::flush() {
    // Before the first open and after a close there is nothing to flush, so this gives 0 where
    // write and finish fail.
    if (!worker_) co_return 0;
    co_return co_await worker_->flush();
}

QCoro::Task<std::optional<QString>> SpawningKxvWriter::finish() {
    if (!worker_) throw WriterStateError(kNotOpen);
    // If this throws, close() below is skipped and the worker stays until the caller closes or
    // destroys the writer.
    const std::optional<QString> digest = co_await worker_->finish();
    co_await close();
    co_return digest;
}

QCoro::Task<> SpawningKxvWriter::close() {
    // Moving the client out first makes calls during the wait see a writer that is not open, and a
    // second close does nothing. The local variable keeps the client alive until dispose() has
    // ended.
    std::unique_ptr<IsolateKxvWriter> worker = std::move(worker_);
    if (worker) co_await worker->dispose();
}

}  // namespace tavirelo::offline
