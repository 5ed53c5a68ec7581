#pragma once

// The progress events of the download engine, broadcast to whoever follows the downloads (the data meter).

#include "toolkit/scope/provider.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace tavirelo::offline {

struct DownloadProgress {
    QString id;                  // the download's id
    qint64 downloadedBytes = 0;  // bytes of that download so far
    qint64 sizeBytes = 0;        // the whole file as known now; 0 while the size is open
    double bytesPerSec = 0;      // over the last 5 seconds

    bool operator==(const DownloadProgress&) const = default;
};

class DownloadProgressHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void progress(const tavirelo::offline::DownloadProgress& progress);
};

// The one hub of the run; the download engine reports on it.
inline const auto downloadProgressHubProvider = Provider<DownloadProgressHub*>(
    "downloadProgressHubProvider", [](Ref&) { return std::make_unique<DownloadProgressHub>(); });

}  // namespace tavirelo::offline
