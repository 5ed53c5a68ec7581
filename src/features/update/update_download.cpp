#include "features/update/update_download.h"

#include "core/network/certificate_pinning.h"
#include "platform/private_folder.h"
#include "toolkit/async/clock_providers.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <openssl/evp.h>

#include <chrono>
#include <coroutine>
#include <filesystem>
#include <utility>

namespace tavirelo::update {

namespace {

using namespace std::chrono_literals;

constexpr qint64 kChunkBytes = 256 * 1024;
// What the network layer may hold unread: the download reads at the disk's pace and no faster.
constexpr qint64 kReadBuffer = 1024 * 1024;
constexpr auto kConnectTimeout = 15s;

QString sanitized(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (!kept) c = u'_';
    }
    return out;
}

// SHA-256 through OpenSSL, several times faster than Qt's own: the download hashes as fast as it receives.
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) { EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr); }
    void addData(const char* data, qint64 size) { EVP_DigestUpdate(context_.get(), data, size_t(size)); }
    void addData(const QByteArray& bytes) { addData(bytes.constData(), bytes.size()); }
    // The lower-case hexadecimal digest; the hash is spent afterwards.
    QString hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context_.get(), digest, &size);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex());
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

// Feeds a file's bytes into a new hash on a pool thread.
QFuture<std::shared_ptr<Sha256>> hashFileAsync(const QString& path) {
    auto promise = std::make_shared<QPromise<std::shared_ptr<Sha256>>>();
    QFuture<std::shared_ptr<Sha256>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        auto hash = std::make_shared<Sha256>();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            promise->setException(std::make_exception_ptr(
                Exception(QStringLiteral("Không đọc được file ") + QDir::toNativeSeparators(path) + u'.')));
        } else {
            QByteArray buffer(kChunkBytes, Qt::Uninitialized);
            for (qint64 read; (read = file.read(buffer.data(), buffer.size())) > 0;) hash->addData(buffer.constData(), read);
            promise->addResult(hash);
        }
        promise->finish();
    });
    return future;
}

// "CON.exe", "nul.tar.gz", "COM1.exe": Windows opens the device of that name, whatever the folder and the
// extension, in place of a file.
bool isWindowsDeviceName(const QString& fileName) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(fileName.section(u'.', 0, 0)).hasMatch();
}

void removeIfExists(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw Exception(QStringLiteral("Không xóa được file ") + QDir::toNativeSeparators(path) + u'.');
}

// Wakes the stream's coroutine on any news of the reply: once, from the event loop, however many signals
// arrived meanwhile. Destroyed, it drops a wake-up still queued.
class StreamWake : public QObject {
public:
    void notify() {
        if (!waiting_ || scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, [this] {
            scheduled_ = false;
            if (const std::coroutine_handle<> waiting = std::exchange(waiting_, {})) waiting.resume();
        }, Qt::QueuedConnection);
    }

    struct Awaiter {
        StreamWake* wake;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { wake->waiting_ = waiting; }
        void await_resume() const noexcept {}
    };
    Awaiter news() { return Awaiter{this}; }

private:
    std::coroutine_handle<> waiting_;
    bool scheduled_ = false;
};

// One GET whose body is read chunk by chunk as it arrives, never held whole.
class BodyStream {
public:
    BodyStream(QNetworkAccessManager& manager, const QNetworkRequest& request, const network::CancelToken& cancel,
               TimerFactory& timers)
        : reply_(manager.get(request), [](QNetworkReply* r) { r->deleteLater(); }),
          connectTimer_(timers.createTimer(&wake_)) {
        reply_->setReadBufferSize(kReadBuffer);
        QObject::connect(reply_.get(), &QNetworkReply::readyRead, &wake_, [this] { wake_.notify(); });
        QObject::connect(reply_.get(), &QNetworkReply::finished, &wake_, [this] { wake_.notify(); });
        QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged, &wake_, [this] { wake_.notify(); });
        QObject::connect(reply_.get(), &QNetworkReply::requestSent, &wake_, [this] { connectTimer_->stop(); });
        QObject::connect(cancel.state(), &network::CancelState::cancelled, &wake_, [this] {
            cancelled_ = true;
            reply_->abort();
        });
        cancelled_ = cancel.isCancelled();
        connectTimer_->setSingleShot(true);
        QObject::connect(connectTimer_, &Timer::timeout, &wake_, [this] {
            timedOut_ = true;
            reply_->abort();
        });
        connectTimer_->start(kConnectTimeout);
        if (cancelled_) reply_->abort();
    }

    BodyStream(const BodyStream&) = delete;
    BodyStream& operator=(const BodyStream&) = delete;
    // A transfer left unfinished (an error, a cancelled wait) stops here, not in the background.
    ~BodyStream() {
        QObject::disconnect(reply_.get(), nullptr, &wake_, nullptr);
        if (!reply_->isFinished()) reply_->abort();
    }

    // Until the status of the final answer is known. Fails before any answer arrives.
    QCoro::Task<> awaitHeaders() {
        while (!headersReady()) {
            if (reply_->isFinished()) throwFailure(QStringLiteral("Không kết nối được máy chủ"));
            co_await wake_.news();
        }
        connectTimer_->stop();
    }
    int status() const { return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QByteArray header(const QByteArray& name) const { return reply_->rawHeader(name); }

    // The next bytes of the body; empty at its end. Fails when the transfer breaks off.
    QCoro::Task<QByteArray> next() {
        while (reply_->bytesAvailable() == 0) {
            if (reply_->isFinished()) {
                if (reply_->error() != QNetworkReply::NoError && isTransferError(reply_->error()))
                    throwFailure(QStringLiteral("Mất kết nối khi tải"));
                co_return QByteArray();
            }
            co_await wake_.news();
        }
        co_return reply_->read(kChunkBytes);
    }

    // Reads what is left and lets it go.
    QCoro::Task<> drain() {
        for (;;) {
            const QByteArray chunk = co_await next();
            if (chunk.isEmpty()) break;
        }
    }

private:
    bool headersReady() const {
        const QVariant code = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!code.isValid()) return false;
        const int status = code.toInt();
        return reply_->isFinished() || status < 300 || status >= 400;  // a redirect is followed on
    }
    static bool isTransferError(QNetworkReply::NetworkError error) {
        return error < QNetworkReply::ContentAccessDenied;
    }
    // The failure of a broken transfer; the network layer's own words go to the console only.
    std::exception_ptr failure(const QString& message) const {
        if (cancelled_) return std::make_exception_ptr(UpdateDownloadCancelled());
        qInfo().noquote() << "update: tải lỗi:" << (timedOut_ ? QStringLiteral("hết giờ kết nối") : reply_->errorString());
        return std::make_exception_ptr(UpdateDownloadException(message));
    }
    void throwFailure(const QString& message) const { std::rethrow_exception(failure(message)); }

    StreamWake wake_;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply_;
    Timer* connectTimer_;
    bool cancelled_ = false;
    bool timedOut_ = false;
};

}  // namespace

double UpdateProgress::fraction() const {
    if (total < 1) return 0;
    return qBound(0.0, double(received) / double(total), 1.0);
}

UpdateChecksumException::UpdateChecksumException(QString expected, QString actual)
    : Exception(QStringLiteral("File tải về không khớp mã kiểm tra.")),
      expected_(std::move(expected)),
      actual_(std::move(actual)) {}

QString UpdateChecksumException::toString() const {
    return QStringLiteral("UpdateChecksumException(expected: %1, actual: %2)").arg(expected_, actual_);
}

QCoro::Task<QString> sha256OfFile(QString path) {
    const std::shared_ptr<Sha256> hash = co_await hashFileAsync(path);
    co_return hash->hex();
}

QString updateFileName(const ReleaseInfo& release) {
    const QUrl url(release.url.trimmed(), QUrl::StrictMode);
    QString last;
    if (url.isValid()) last = sanitized(url.path().section(u'/', -1));
    if (!last.isEmpty() && !last.startsWith(u'.') && last.contains(u'.') && !isWindowsDeviceName(last)) return last;
    const auto isPlatform = [&](QLatin1String name) { return release.releasePlatform == name || release.platform == name; };
    const QString extension = isPlatform(QLatin1String("windows")) ? QStringLiteral("exe")
                              : isPlatform(QLatin1String("macos")) ? QStringLiteral("dmg")
                                                                   : QStringLiteral("apk");
    return QStringLiteral("tavirelo-") + sanitized(release.version) + u'.' + extension;
}

QString updateTargetDir() { return QDir(QDir::tempPath()).filePath(QStringLiteral("tavirelo-update")); }

UpdateDownloader::UpdateDownloader(QSslConfiguration tls, TimerFactory& timers)
    : manager_(std::make_unique<QNetworkAccessManager>()), tls_(std::move(tls)), timers_(&timers) {}

UpdateDownloader::~UpdateDownloader() = default;

QCoro::Task<QString> UpdateDownloader::download(ReleaseInfo release, QString target, network::CancelToken cancel,
                                                ProgressCallback onProgress) {
    const QString expected = release.sha256.trimmed().toLower();
    if (const std::optional<QString> problem = release.downloadProblem()) throw UpdateDownloadException(*problem);
    const QString part = target + kPartSuffix;
    const qint64 size = release.sizeBytes > 0 ? release.sizeBytes : 0;
    // The folder may sit in the shared temporary folder: only a folder of this user's own, closed to others and
    // not a link, may receive the program that is run next.
    const QString folder = QFileInfo(target).absolutePath();
    if (!platform::ensurePrivateFolder(std::filesystem::path(folder.toStdU16String())))
        throw Exception(QStringLiteral("Không dùng được thư mục ") + QDir::toNativeSeparators(folder) +
                        QStringLiteral(": thư mục không riêng của bạn."));

    const auto finish = [&]() {
        removeIfExists(target);
        if (!QFile::rename(part, target))
            throw Exception(QStringLiteral("Không đổi tên được file ") + QDir::toNativeSeparators(part) + u'.');
        return target;
    };

    // A verified file of an earlier attempt is the download.
    const QFileInfo existing(target);
    if (existing.exists() && (size == 0 || existing.size() == size)) {
        const QString existingHash = co_await sha256OfFile(target);
        if (existingHash == expected) {
            removeIfExists(part);
            co_return target;
        }
        removeIfExists(target);
    }

    qint64 offset = QFileInfo::exists(part) ? QFileInfo(part).size() : 0;
    if (size > 0 && offset > size) {
        removeIfExists(part);
        offset = 0;
    }
    if (offset > 0 && size > 0 && offset == size) {
        const QString partHash = co_await sha256OfFile(part);
        if (partHash == expected) co_return finish();
        removeIfExists(part);
        offset = 0;
    }

    const auto request = [&](qint64 from) {
        QNetworkRequest networkRequest(QUrl(release.url.trimmed()));
        networkRequest.setSslConfiguration(tls_);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        networkRequest.setRawHeader("Accept-Encoding", "identity");
        if (from > 0) networkRequest.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
        return std::make_unique<BodyStream>(*manager_, networkRequest, cancel, *timers_);
    };

    std::unique_ptr<BodyStream> stream = request(offset);
    co_await stream->awaitHeaders();
    if (stream->status() == 416) {
        co_await stream->drain();
        removeIfExists(part);
        offset = 0;
        stream = request(0);
        co_await stream->awaitHeaders();
    }
    const int status = stream->status();
    if (status != 200 && status != 206) {
        co_await stream->drain();
        throw UpdateDownloadException(QStringLiteral("Máy chủ trả mã ") + QString::number(status));
    }
    if (status == 200 && offset > 0) {
        removeIfExists(part);
        offset = 0;
    }

    // A resumed part's bytes go into the hash first.
    std::shared_ptr<Sha256> hash = std::make_shared<Sha256>();
    if (offset > 0) hash = co_await hashFileAsync(part);
    const auto unwritable = [&part] {
        return Exception(QStringLiteral("Không ghi được file ") + QDir::toNativeSeparators(part) + u'.');
    };
    QFile file;
    const int descriptor = platform::openPrivateFileForWriting(std::filesystem::path(part.toStdU16String()), offset > 0);
    if (descriptor < 0) throw unwritable();
    // Emptied or placed at its end already; QFile refuses a descriptor only when it cannot seek in it.
    if (!file.open(descriptor, QIODevice::WriteOnly | (offset > 0 ? QIODevice::Append : QIODevice::NotOpen),
                   QFileDevice::AutoCloseHandle))
        throw unwritable();
    qint64 total = size;
    if (total == 0) {
        bool numeric = false;
        const qint64 length = stream->header("Content-Length").toLongLong(&numeric);
        if (numeric && length > 0) total = status == 206 ? length + offset : length;
    }
    qint64 count = offset;
    if (onProgress) onProgress({count, total});
    for (;;) {
        const QByteArray chunk = co_await stream->next();  // a broken transfer closes the file on the way out
        if (chunk.isEmpty()) break;
        if (size > 0 && count + chunk.size() > size) {
            // A body longer than the release is not the release: it stops at the first byte too many rather
            // than fill the disk.
            file.close();
            removeIfExists(part);
            throw UpdateDownloadException(QStringLiteral("File trên máy chủ dài hơn %1 byte").arg(size));
        }
        if (file.write(chunk) != chunk.size()) throw unwritable();
        hash->addData(chunk);
        count += chunk.size();
        if (onProgress) onProgress({count, total});
    }
    if (!file.flush()) throw unwritable();
    file.close();

    if (size > 0 && count != size)
        throw UpdateDownloadException(QStringLiteral("Tải chưa đủ (%1/%2 byte)").arg(count).arg(size));
    const QString actual = hash->hex();
    if (actual != expected) {
        removeIfExists(part);
        throw UpdateChecksumException(expected, actual);
    }
    co_return finish();
}

std::unique_ptr<UpdateDownloader> buildUpdateDownloader(Ref& ref) {
    return std::make_unique<UpdateDownloader>(network::publicTlsConfiguration(), *ref.watch(timerFactoryProvider));
}

}  // namespace tavirelo::update
