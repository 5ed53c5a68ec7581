#include "core/offline/episode_writer.h"

#include "core/offline/offline_api.h"
#include "platform/output_file.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>

#include <openssl/evp.h>

namespace tavirelo::offline {
namespace {

const QString kNotOpen = QStringLiteral("Chưa mở file");
const QString kClosed = QStringLiteral("Bộ ghi đã đóng");
constexpr qint64 kReadChunk = 1 << 20;

std::filesystem::path fileSystemPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

FileSystemException fileFailure(const platform::FileError& error, const QString& path) {
    return FileSystemException(QString::fromUtf8(error.what()), path, error.code());
}

}  // namespace

QString FileSystemException::toString() const {
    QString text = QStringLiteral("FileSystemException: ") + message();
    if (!path_.isEmpty()) text += QStringLiteral(", path = '") + path_ + QLatin1Char('\'');
    if (osErrorCode_) text += QStringLiteral(" (OS Error, errno = %1)").arg(*osErrorCode_);
    return text;
}

void LocalKxvWriter::HashFree::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

LocalKxvWriter::LocalKxvWriter() = default;
LocalKxvWriter::~LocalKxvWriter() = default;

qint64 LocalKxvWriter::openNow(const QString& path, qint64 offset, bool wantSha) {
    closeNow();
    const QFileInfo existing(path);
    const qint64 resume = offset > 0 && existing.exists() ? std::min(offset, existing.size()) : 0;
    try {
        file_ = std::make_unique<platform::OutputFile>(fileSystemPath(path), resume > 0);
        path_ = path;
        if (wantSha) {
            hash_.reset(EVP_MD_CTX_new());
            if (!hash_ || EVP_DigestInit_ex(hash_.get(), EVP_sha256(), nullptr) != 1)
                throw Exception(QStringLiteral("Không khởi tạo được SHA-256"));
        }
        if (resume > 0) {
            file_->truncate(std::uint64_t(resume));
            if (hash_) {
                QFile earlier(path);
                if (!earlier.open(QIODevice::ReadOnly)) throw FileSystemException(earlier.errorString(), path, std::nullopt);
                for (qint64 left = resume; left > 0;) {
                    const QByteArray chunk = earlier.read(std::min(left, kReadChunk));
                    if (chunk.isEmpty()) throw FileSystemException(earlier.errorString(), path, std::nullopt);
                    EVP_DigestUpdate(hash_.get(), chunk.constData(), std::size_t(chunk.size()));
                    left -= chunk.size();
                }
            }
        }
        file_->seek(std::uint64_t(resume));
    } catch (const platform::FileError& error) {
        closeNow();
        throw fileFailure(error, path);
    } catch (...) {
        closeNow();
        throw;
    }
    position_ = resume;
    return resume;
}

void LocalKxvWriter::writeNow(const QByteArray& bytes) {
    if (!file_) throw WriterStateError(kNotOpen);
    if (bytes.isEmpty()) return;
    if (hash_) EVP_DigestUpdate(hash_.get(), bytes.constData(), std::size_t(bytes.size()));
    try {
        file_->write(bytes.constData(), std::size_t(bytes.size()));
    } catch (const platform::FileError& error) {
        throw fileFailure(error, path_);
    }
    position_ += bytes.size();
}

qint64 LocalKxvWriter::flushNow() {
    if (file_) {
        try {
            file_->flush();
        } catch (const platform::FileError& error) {
            throw fileFailure(error, path_);
        }
    }
    return position_;
}

std::optional<QString> LocalKxvWriter::finishNow() {
    if (!file_) throw WriterStateError(kNotOpen);
    flushNow();
    std::optional<QString> digest;
    if (hash_) {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(hash_.get(), bytes, &size);
        digest = bytesToHex(QByteArray(reinterpret_cast<const char*>(bytes), int(size)));
    }
    closeNow();
    return digest;
}

void LocalKxvWriter::closeNow() {
    hash_.reset();
    std::unique_ptr<platform::OutputFile> file = std::move(file_);
    file.reset();  // closing errors are ignored
}

// Where the worker's answers go: the client while it listens, nowhere once it has stopped. Posting happens
// under the lock, so the client cannot be destroyed between the check and the post.
struct KxvReplyPort {
    QMutex mutex;
    IsolateKxvWriter* client = nullptr;
};

// Lives on the worker thread and does the requests in arrival order.
class KxvWriterWorker : public QObject {
public:
    explicit KxvWriterWorker(std::shared_ptr<KxvReplyPort> port) : port_(std::move(port)) {}

    void handle(const KxvWriterRequest& request) {
        KxvWriterReply reply;
        reply.id = request.id;
        try {
            reply.value = perform(request);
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
        answer(reply);
    }

private:
    QVariant perform(const KxvWriterRequest& request) {
        using Operation = KxvWriterRequest::Operation;
        switch (request.operation) {
            case Operation::open: return writer_.openNow(request.path, request.offset, request.wantSha);
            case Operation::write: writer_.writeNow(request.bytes); return {};
            case Operation::flush: return writer_.flushNow();
            case Operation::finish: {
                const std::optional<QString> digest = writer_.finishNow();
                return digest ? QVariant(*digest) : QVariant();
            }
            case Operation::close: writer_.closeNow(); return {};
        }
        return {};
    }

    void answer(const KxvWriterReply& reply) {
        const QMutexLocker lock(&port_->mutex);
        IsolateKxvWriter* client = port_->client;
        if (!client) return;
        QMetaObject::invokeMethod(client, [client, reply] { client->receive(reply); }, Qt::QueuedConnection);
    }

    std::shared_ptr<KxvReplyPort> port_;
    LocalKxvWriter writer_;
};

QCoro::Task<std::unique_ptr<IsolateKxvWriter>> IsolateKxvWriter::spawn(TimerFactory& timers) {
    auto port = std::make_shared<KxvReplyPort>();
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("kxv-writer"));
    auto* worker = new KxvWriterWorker(port);
    worker->moveToThread(thread);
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
    : timers_(timers), thread_(thread), worker_(worker), port_(std::move(port)) {
    port_->client = this;
}

IsolateKxvWriter::~IsolateKxvWriter() { stop(); }

QFuture<QVariant> IsolateKxvWriter::send(KxvWriterRequest request) {
    auto pending = std::make_shared<QPromise<QVariant>>();
    pending->start();
    QFuture<QVariant> answer = pending->future();
    if (closed_) {
        pending->setException(std::make_exception_ptr(WriterStateError(kClosed)));
        pending->finish();
        return answer;
    }
    request.id = nextId_++;
    pending_.insert(request.id, pending);
    KxvWriterWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, request = std::move(request)] { worker->handle(request); }, Qt::QueuedConnection);
    return answer;
}

QCoro::Task<QVariant> IsolateKxvWriter::call(KxvWriterRequest request) {
    QFuture<QVariant> answer = send(std::move(request));
    co_return co_await answer;
}

void IsolateKxvWriter::receive(const KxvWriterReply& reply) {
    const std::shared_ptr<QPromise<QVariant>> pending = pending_.take(reply.id);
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

QCoro::Task<qint64> IsolateKxvWriter::open(QString path, qint64 offset, bool wantSha) {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::open, std::move(path), offset, wantSha, {}};
    const QVariant value = co_await call(std::move(request));
    co_return value.toLongLong();
}

QCoro::Task<> IsolateKxvWriter::write(QByteArray bytes) {
    KxvWriterRequest request{0, KxvWriterRequest::Operation::write, {}, 0, false, std::move(bytes)};
    co_await call(std::move(request));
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
    if (closed_) co_return;
    // Whichever comes first, the worker's answer or the time-out, ends the wait; a failed close is ignored.
    auto settled = std::make_shared<QPromise<void>>();
    settled->start();
    const auto settle = [settled] {
        if (!settled->future().isFinished()) settled->finish();
    };
    KxvWriterRequest request{0, KxvWriterRequest::Operation::close, {}, 0, false, {}};
    send(std::move(request)).then(this, [settle](QFuture<QVariant>) { settle(); });
    Timer* timeout = timers_.createSingleShot(this, settle);
    timeout->start(kCloseWait);
    QFuture<void> done = settled->future();
    co_await done;
    timeout->dispose();
    stop();
}

void IsolateKxvWriter::stop() {
    if (closed_) return;
    closed_ = true;
    {
        const QMutexLocker lock(&port_->mutex);
        port_->client = nullptr;
    }
    // The worker's loop ends after the request it is doing; a worker stuck in the system is left to end on
    // its own (it is deleted when it does), never killed.
    thread_->quit();
    const QHash<qint64, std::shared_ptr<QPromise<QVariant>>> pending = std::exchange(pending_, {});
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

QCoro::Task<qint64> SpawningKxvWriter::flush() {
    if (!worker_) co_return 0;
    co_return co_await worker_->flush();
}

QCoro::Task<std::optional<QString>> SpawningKxvWriter::finish() {
    if (!worker_) throw WriterStateError(kNotOpen);
    const std::optional<QString> digest = co_await worker_->finish();
    co_await close();
    co_return digest;
}

QCoro::Task<> SpawningKxvWriter::close() {
    std::unique_ptr<IsolateKxvWriter> worker = std::move(worker_);
    if (worker) co_await worker->dispose();
}

}  // namespace tavirelo::offline
