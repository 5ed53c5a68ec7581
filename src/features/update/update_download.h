#pragma once

// Fetches a release's installer into the update folder: resumes from a ".part" file, hashes while it
// writes, and hands back the file only once its SHA-256 is the release's. A verified file from an earlier
// attempt is used again without a request.
//
//     const QString file = co_await downloader->download(release, folder + u'/' + updateFileName(release),
//                                                        cancel, [](UpdateProgress p) { show(p.percent()); });

#include "core/network/cancel_token.h"
#include "data/releases/release_info.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/timer_factory.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <memory>

namespace tavirelo::update {

struct UpdateProgress {
    qint64 received = 0;  // bytes of the file present, a resumed part included
    qint64 total = 0;     // 0 when the size is unknown

    // received / total within 0…1; 0 without a total.
    double fraction() const;
    int percent() const { return int(fraction() * 100); }
    friend bool operator==(const UpdateProgress&, const UpdateProgress&) = default;
};

class UpdateDownloadCancelled : public Exception {
public:
    UpdateDownloadCancelled() : Exception(QStringLiteral("Đã hủy tải bản cập nhật.")) {}
};

class UpdateDownloadException : public Exception {
public:
    explicit UpdateDownloadException(QString message) : Exception(std::move(message)) {}
    QString toString() const override { return QStringLiteral("UpdateDownloadException(") + message() + u')'; }
};

class UpdateChecksumException : public Exception {
public:
    UpdateChecksumException(QString expected, QString actual);
    const QString& expected() const { return expected_; }
    const QString& actual() const { return actual_; }
    QString toString() const override;

private:
    QString expected_;
    QString actual_;
};

// The installer's file name: the address's last segment with every character outside A-Z, a-z, 0-9, ".",
// "_" and "-" made "_", or "tavirelo-<version>.<exe|dmg|apk>" when that is empty, hidden, has no dot or names
// a Windows device ("CON.exe", "com1.tar.gz").
QString updateFileName(const ReleaseInfo& release);

// "<temporary folder>/tavirelo-update": never the user's own Downloads folder, so no file of theirs with
// the installer's name is ever replaced or deleted.
QString updateTargetDir();

class UpdateDownloader {
public:
    using ProgressCallback = std::function<void(UpdateProgress)>;
    static inline const QString kPartSuffix = QStringLiteral(".part");

    // Its own client: no token, no service address; 15 s to connect and no other time-out.
    explicit UpdateDownloader(QSslConfiguration tls = QSslConfiguration::defaultConfiguration(),
                              TimerFactory& timers = SystemTimerFactory::instance());
    ~UpdateDownloader();

    // Gives the verified target file; fails with UpdateDownloadCancelled, UpdateDownloadException,
    // UpdateChecksumException or a file error. The target's folder is made private (this user's own, closed
    // to others, not a link; refused otherwise) and the ".part" file is never written through a link. The ".part" file stays after a cancellation, a lost
    // connection or a short body, for the next attempt to resume.
    QCoro::Task<QString> download(ReleaseInfo release, QString target, network::CancelToken cancel,
                                  ProgressCallback onProgress);

private:
    QSslConfiguration tls_;
    TimerFactory* timers_;
};

// The one downloader of the run; it trusts the system's roots and the build's pinned roots.
std::unique_ptr<UpdateDownloader> buildUpdateDownloader(Ref& ref);
inline const auto updateDownloaderProvider = Provider<UpdateDownloader*>("updateDownloaderProvider", buildUpdateDownloader);

}  // namespace tavirelo::update
