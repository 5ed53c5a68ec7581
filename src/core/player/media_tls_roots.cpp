/*
 * Builds the set of root certificates for media connections and hands it out as a PEM file and as
 * a Qt TLS configuration. A caller enters through mediaTls(), whose worker thread picks or writes
 * the file and then loads the configuration back from it, so both views hold the same roots. Two
 * statics live as long as the process: the path of this run's file and the table of futures by
 * requested path.
 */
#include "core/player/media_tls_roots.h"

#include "core/network/certificate_pinning.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QSslConfiguration>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace tavirelo::player {

namespace {
const QString kPrefix = QStringLiteral("media-roots-");
const QString kSuffix = QStringLiteral(".pem");
}  // namespace

QString writeMediaTlsRoots(const QString& folder, const QList<QSslCertificate>& roots) {
    // The system lists its roots in no promised order: sorted, the same set gives the same bytes and name.
    QList<QByteArray> blocks;
    for (const QSslCertificate& root : roots)
        blocks.append(root.toPem());
    // std::unique drops only neighbouring repeats, so the sort must come first: B, A, B becomes A,
    // B, B and then A, B.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    const QByteArray pem = blocks.join();
    const QString name =
        kPrefix + QString::fromLatin1(QCryptographicHash::hash(pem, QCryptographicHash::Sha256).toHex().left(16)) + kSuffix;

    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QSaveFile file(dir.filePath(name));
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees no
    // half-written PEM. Failure returns before the clean-up below, leaving files of earlier runs
    // in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size() || !file.commit()) {
        qDebug().noquote() << "mpv: không ghi được chứng chỉ gốc:" << file.errorString();
        return QString();
    }
    // Files of earlier runs whose roots have changed since are of no use to anyone.
    for (const QString& stale : dir.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden)) {
        if (stale != name)
            dir.remove(stale);
    }
    return file.fileName();
}

QString mediaTlsRootsFile() {
    static const QString path =
        writeMediaTlsRoots(QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                           QSslConfiguration::systemCaCertificates() + network::builtInPinnedRoots());
    return path;
}

QSslConfiguration mediaTlsConfiguration(const QString& rootsFile) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(rootsFile, QSsl::Pem));
    return tls;
}

QFuture<MediaTls> mediaTls(const QString& rootsFile) {
    static std::mutex mutex;
    static QHash<QString, QFuture<MediaTls>> read;
    // The lock covers the lookup and the insert together, so callers racing for one path share one
    // future and one thread. The slow reading happens outside it.
    const std::lock_guard lock(mutex);
    if (const auto known = read.constFind(rootsFile); known != read.cend())
        return *known;
    auto promise = std::make_shared<QPromise<MediaTls>>();
    promise->start();
    QFuture<MediaTls> future = promise->future();
    read.insert(rootsFile, future);
    std::thread([promise, rootsFile] {
        const QString file = rootsFile.isEmpty() ? mediaTlsRootsFile() : rootsFile;
        promise->addResult(MediaTls{file, mediaTlsConfiguration(file)});
        promise->finish();
    }).detach();
    return future;
}

}  // namespace tavirelo::player
