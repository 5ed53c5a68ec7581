#pragma once

// The PEM file of roots that libmpv checks media servers against ("tls-ca-file"): the system's roots and the
// build's pinned roots. The file is named by the set of roots, whatever order they come in, so every run with
// the same roots writes the same file; files of other sets are removed.

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

namespace tavirelo::player {

// The file of this run's roots in the cache folder, written once per run; empty when it cannot be written.
QString mediaTlsRootsFile();

// Writes the roots, without repeats and in a fixed order, into "media-roots-<digest>.pem" in the folder and
// removes the folder's other "media-roots-*.pem" files. Gives the file's path, empty when it cannot be written
// (with one console line).
QString writeMediaTlsRoots(const QString& folder, const QList<QSslCertificate>& roots);

// TLS that trusts exactly the roots of such a file, as libmpv does with it.
QSslConfiguration mediaTlsConfiguration(const QString& rootsFile);

struct MediaTls {
    QString rootsFile;  // empty when this run's file could not be written
    QSslConfiguration configuration;
};

// The roots file (this run's, mediaTlsRootsFile(), when `rootsFile` is empty) and the TLS that trusts exactly
// its roots. Reading a few hundred roots takes tens of milliseconds: it is done once per process and file, on a
// thread of its own, so the first open waits for it at most and the window's thread never does.
QFuture<MediaTls> mediaTls(const QString& rootsFile = {});

}  // namespace tavirelo::player
