#pragma once

// A file's SHA-256, read as a stream on a pool thread.
//
//     const QString hex = co_await sha256OfFile(path);   // 64 lower-case hexadecimal digits

#include "core/crypto/sha256.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <memory>

namespace tavirelo::crypto {

// The file's bytes fed into a new hash, which goes on for what follows; fails with an Exception naming the file
// when it cannot be read.
QFuture<std::shared_ptr<Sha256>> hashFileAsync(const QString& path);
// The same for a file already open for reading, from where it stands; the file is closed before the answer
// (Windows refuses to open a file for writing while it is open elsewhere), and nothing else may touch it meanwhile.
QFuture<std::shared_ptr<Sha256>> hashFileAsync(std::shared_ptr<QFile> file);

// The lower-case hexadecimal SHA-256 of the file.
QCoro::Task<QString> sha256OfFile(QString path);

}  // namespace tavirelo::crypto
