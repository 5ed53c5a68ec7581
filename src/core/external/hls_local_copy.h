#pragma once

// What a local remux reads, copied into a folder before ffmpeg runs: each media playlist and every segment,
// initialisation section and key it names, fetched by the remux's downloader (https only, its TLS trusting the
// player's roots), the playlist rewritten to name the copies. ffmpeg then opens local files only, so no
// request of the remux escapes the checks of the app's own transfer.
//
//     HlsLocalCopy copy(fetcher, folder, token, [](qint64 bytes) { show(bytes); });
//     const QString video = co_await copy.playlist(variant.uri);   // a local path for ffmpeg's "-i"

#include "core/external/plain_downloader.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace tavirelo::external {

class HlsLocalCopy {
public:
    // `folder` exists and belongs to this copy; `copied` gets the bytes copied so far after each file.
    HlsLocalCopy(PlainDownloader& downloader, QString folder, network::CancelToken cancel,
                 std::function<void(qint64)> copied = {});

    // The local path of the media playlist at the address, with everything it names; fails with a
    // PlainBadAnswer (unreadablePlaylist) when it or anything it names is not an https address.
    QCoro::Task<QString> playlist(QUrl address);
    // The local path of one file at the address, fetched once however often it is named.
    QCoro::Task<QString> file(QUrl address);

private:
    QString nextName(const QUrl& address);

    PlainDownloader& downloader_;
    QString folder_;
    network::CancelToken cancel_;
    std::function<void(qint64)> copied_;
    QHash<QUrl, QString> names_;  // of the files fetched
    int count_ = 0;               // of the names given
    qint64 bytes_ = 0;
};

}  // namespace tavirelo::external
