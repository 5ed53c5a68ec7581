#include "features/update/update_download.h"

#include "core/crypto/file_sha256.h"
#include "core/network/certificate_pinning.h"
#include "core/transfer/block_pipe.h"
#include "core/transfer/ranged_transfer.h"
#include "platform/private_folder.h"
#include "toolkit/async/clock_providers.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <filesystem>
#include <utility>
#include <vector>

namespace tavirelo::update {

namespace {

QString sanitized(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (!kept) c = u'_';
    }
    return out;
}

using crypto::hashFileAsync;
using crypto::Sha256;
using crypto::sha256OfFile;

// "CON.exe", "nul.tar.gz", "COM1.exe": Windows opens the device of that name, whatever the folder and the
// extension, in place of a file.
bool isWindowsDeviceName(const QString& fileName) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(fileName.section(u'.', 0, 0)).hasMatch();
}

// A failed transfer in the update's words; the sink's and the size limit's failures are left to the caller.
template <typename T>
QCoro::Task<T> failuresExplained(QCoro::Task<T> step) {
    using Kind = transfer::TransferFailure::Kind;
    try {
        co_return co_await std::move(step);
    } catch (const transfer::TransferFailure& failure) {
        if (failure.kind() == Kind::Sink || failure.kind() == Kind::TooLong) throw;
        if (failure.kind() == Kind::Cancelled) throw UpdateDownloadCancelled();
        qInfo().noquote() << "update: tải lỗi:" << failure.detail();
        if (failure.kind() == Kind::Broken || failure.kind() == Kind::Redirect) throw UpdateDownloadException(failure.message());
        throw UpdateDownloadException(QStringLiteral("Không kết nối được máy chủ"));
    }
}

Exception notRemoved(const QString& path) {
    return Exception(QStringLiteral("Không xóa được file ") + QDir::toNativeSeparators(path) + u'.');
}

void removeIfExists(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path)) throw notRemoved(path);
}

// The ".part" file of an earlier attempt, open for reading, never through a link: resuming reads and hashes
// it. Anything else under its name (a link, a folder, a file that is not this user's) is removed, so that no
// byte from outside the folder is ever asked for, hashed or appended to. None when no file of ours is there.
std::shared_ptr<QFile> openEarlierPart(const QString& part) {
    const std::filesystem::path native(part.toStdU16String());
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(native, error))) return nullptr;
    const int descriptor = platform::openPrivateFileForReading(native);
    if (descriptor < 0) {
        // A link goes, not what it names; a folder only when empty.
        if (!std::filesystem::remove(native, error)) throw notRemoved(part);
        return nullptr;
    }
    auto file = std::make_shared<QFile>(part);
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Exception(QStringLiteral("Không đọc được file ") + QDir::toNativeSeparators(part) + u'.');
    return file;
}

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
    : tls_(std::move(tls)), timers_(&timers) {}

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

    std::shared_ptr<QFile> earlierPart = openEarlierPart(part);
    qint64 offset = earlierPart ? earlierPart->size() : 0;
    const auto dropPart = [&] {
        earlierPart.reset();
        removeIfExists(part);
        offset = 0;
    };
    if (size > 0 && offset > size) dropPart();
    if (offset > 0 && size > 0 && offset == size) {
        const std::shared_ptr<Sha256> partHash = co_await hashFileAsync(earlierPart);
        earlierPart.reset();
        if (partHash->hex() == expected) co_return finish();
        dropPart();
    }

    const auto start = [&](qint64 from) {
        return std::make_unique<transfer::RangedTransfer>(transfer::TransferRequest(QUrl(release.url.trimmed()), from, tls_),
                                                          cancel, *timers_);
    };
    std::unique_ptr<transfer::RangedTransfer> transfer = start(offset);
    transfer::TransferHead head = co_await failuresExplained(transfer->head());
    if (head.status == 416) {
        dropPart();
        transfer = start(0);
        head = co_await failuresExplained(transfer->head());
    }
    const int status = head.status;
    if (status != 200 && status != 206) throw UpdateDownloadException(QStringLiteral("Máy chủ trả mã ") + QString::number(status));
    if (status == 200 && offset > 0) dropPart();

    // A resumed part's bytes go into the hash first.
    std::shared_ptr<Sha256> hash = std::make_shared<Sha256>();
    if (offset > 0) hash = co_await hashFileAsync(earlierPart);
    earlierPart.reset();
    const auto unwritable = [&part] {
        return Exception(QStringLiteral("Không ghi được file ") + QDir::toNativeSeparators(part) + u'.');
    };
    const int descriptor = platform::openPrivateFileForWriting(std::filesystem::path(part.toStdU16String()), offset > 0);
    if (descriptor < 0) throw unwritable();
    const auto file = std::make_shared<QFile>();
    // Emptied or placed at its end already; QFile refuses a descriptor only when it cannot seek in it.
    if (!file->open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered | (offset > 0 ? QIODevice::Append : QIODevice::NotOpen),
                    QFileDevice::AutoCloseHandle))
        throw unwritable();
    // The file is written and hashed beside the receiving, each on a thread of its own.
    const auto pipe = std::make_shared<transfer::BlockPipe>(std::vector<transfer::BlockPipe::Consumer>{
        [file](const char* data, qint64 length) { return file->write(data, length) == length; },
        [hash](const char* data, qint64 length) {
            hash->addData(data, length);
            return true;
        }});
    qint64 total = size;
    if (total == 0) {
        if (const std::optional<qint64> length = head.contentLength(); length && *length > 0)
            total = status == 206 ? *length + offset : *length;
    }
    if (onProgress) onProgress({offset, total});
    qint64 count = offset;
    std::exception_ptr failure;
    try {
        // A body longer than the release is not the release: it stops at the first byte too many rather than
        // fill the disk.
        const std::optional<qint64> limit = size > 0 ? std::optional(size - offset) : std::nullopt;
        // Named here: GCC 12 mishandles temporaries built inside a co_await.
        transfer::RangedTransfer::Sink sink = [pipe](const char* data, qint64 length) { return pipe->write(data, length); };
        transfer::RangedTransfer::ProgressCallback progress = [&](qint64 received) {
            if (onProgress) onProgress({offset + received, total});
        };
        QCoro::Task<qint64> body = transfer->receive(std::move(sink), limit, std::move(progress));
        count += co_await failuresExplained(std::move(body));
    } catch (...) {
        failure = std::current_exception();
    }
    // What arrived is in the file before anything else happens to it, the kept part of a failure included.
    const bool written = co_await pipe->close() && file->flush();
    file->close();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const transfer::TransferFailure& stopped) {
            if (stopped.kind() != transfer::TransferFailure::Kind::TooLong) throw unwritable();
            removeIfExists(part);
            throw UpdateDownloadException(QStringLiteral("File trên máy chủ dài hơn %1 byte").arg(size));
        }
    }
    if (!written) throw unwritable();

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
