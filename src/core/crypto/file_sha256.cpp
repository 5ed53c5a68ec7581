/*
 * Hashes a file in 256 KiB chunks on Qt's global thread pool and hands back the hash, not yet
 * finalised, through a QFuture. The path overload opens the file on the calling thread, so a
 * failed open returns an already failed future; otherwise it passes the file to the overload that
 * reads it. The coroutine awaits that result and turns it into hex.
 */
#include "core/crypto/file_sha256.h"

#include "toolkit/async/errors.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

namespace tavirelo::crypto {

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

Exception notRead(const QString& path) {
    return Exception(QStringLiteral("Không đọc được file ") + QDir::toNativeSeparators(path) + u'.');
}

}  // namespace

QFuture<std::shared_ptr<Sha256>> hashFileAsync(const QString& path) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return QtFuture::makeExceptionalFuture<std::shared_ptr<Sha256>>(std::make_exception_ptr(notRead(path)));
    return hashFileAsync(std::move(file));
}

QFuture<std::shared_ptr<Sha256>> hashFileAsync(std::shared_ptr<QFile> file) {
    auto promise = std::make_shared<QPromise<std::shared_ptr<Sha256>>>();
    QFuture<std::shared_ptr<Sha256>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, file = std::move(file)] {
        auto hash = std::make_shared<Sha256>();
        QByteArray buffer(kChunkBytes, Qt::Uninitialized);
        qint64 read = 0;
        while ((read = file->read(buffer.data(), buffer.size())) > 0) hash->addData(buffer.constData(), read);
        file->close();
        // QFile::read gives 0 at the end of the file and -1 on an error; an empty file therefore
        // still yields a hash.
        if (read < 0)
            promise->setException(std::make_exception_ptr(notRead(file->fileName())));
        else
            promise->addResult(hash);
        promise->finish();
    });
    return future;
}

QCoro::Task<QString> sha256OfFile(QString path) {
    const std::shared_ptr<Sha256> hash = co_await hashFileAsync(path);
    co_return hash->hex();
}

}  // namespace tavirelo::crypto
