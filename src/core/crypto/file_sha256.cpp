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

}  // namespace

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

QCoro::Task<QString> sha256OfFile(QString path) {
    const std::shared_ptr<Sha256> hash = co_await hashFileAsync(path);
    co_return hash->hex();
}

}  // namespace tavirelo::crypto
