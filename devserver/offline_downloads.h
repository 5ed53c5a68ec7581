// Downloads for offline viewing: POST /api/v1/offline/download-url {episodeId, sourceId} gives a VIP user a
// signed https address of the episode's file that runs out after an hour, its size and SHA-256 (of the real
// media file), the service's file name (Vietnamese, with the title and episode), and its subtitle addresses:
// one file, plus the dialogue and info pair for Japanese titles. Refusals: BAD_REQUEST, NOT_FOUND (episode or
// source), VIP_REQUIRED (checked here, not only in the client) and RATE_LIMITED (more than `perMinute`
// addresses a minute for one user, 30 by default).
// POST /__admin/offline chooses answers that a careless or hostile service gives:
//   {"url": "signed" | "relative" | "http" | "file" | "userinfo",
//    "sha256": "lower" | "upper" | "short" | "wrong" | "none",
//    "size": "given" | "none" (sizeBytes 0: the size is learnt from the file's answer),
//    "fileName": "plain" | "hostile" | any other text (given as the file name),
//    "subtitles": "auto" | "dialogOnly" | "none",
//    "media": a file of the media folder that every address names (a test's own large file),
//    "mediaByEpisode": {episode id: file} (files of one episode each, before "media"),
//    "shortLived": n (the next n addresses run out 20 seconds after they are given),
//    "perMinute": n}
// DELETE /__admin/offline puts every choice back.
#pragma once

#include "media_signer.h"

#include "accounts.h"
#include "endpoints.h"
#include "service_clock.h"
#include "title_refs.h"

#include <QtCore/QHash>

namespace tavirelo::devserver {

class OfflineDownloads {
public:
    OfflineDownloads(const Accounts& accounts, const TitleRefs& titles, const Endpoints& endpoints,
                     const ServiceClock& clock, const MediaSigner& signer, const QString& mediaDir);
    void registerRoutes(Router& api, Router& admin);

private:
    struct Modes {
        QString url = QStringLiteral("signed");
        QString sha256 = QStringLiteral("lower");
        QString size = QStringLiteral("given");
        QString fileName = QStringLiteral("plain");
        QString subtitles = QStringLiteral("auto");
        QString media;
        QHash<QString, QString> mediaByEpisode;
        int shortLived = 0;
        int perMinute = 30;
    };
    struct MediaFile {
        qint64 sizeBytes = 0;
        QString sha256;  // empty when the file is missing
    };

    HttpResponse downloadUrl(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse changeModes(const HttpRequest& request);
    bool overLimit(const QString& userId);
    const MediaFile& mediaFile(const QString& relative);
    QString fileAddress(const QString& relative, qint64 expiresAt) const;

    const Accounts& accounts_;
    const TitleRefs& titles_;
    const Endpoints& endpoints_;
    const ServiceClock& clock_;
    const MediaSigner& signer_;
    QString mediaDir_;
    Modes modes_;
    QHash<QString, QList<QDateTime>> recent_;  // user id → times of the addresses given in the last minute
    QHash<QString, MediaFile> files_;          // relative path → size and digest, read once
};

}  // namespace tavirelo::devserver
