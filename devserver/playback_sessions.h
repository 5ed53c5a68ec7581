// Watching an episode, per signed-in user and device: POST /api/v1/play (the play grant on the two media
// mirrors, or the refusals VIP_REQUIRED and TOO_MANY_STREAMS with the device that holds the stream),
// POST /api/v1/play/heartbeat (watched seconds, {"stop": true}; "ok": false once another device took the
// stream over), POST /api/v1/play/take-over and POST /api/v1/stats/playback. The 4K file needs VIP; a free
// account streams on one device at a time, a VIP account on two.
//
// Admin: POST /__admin/playback/refusals {"userId", "code", "status", "message", "times", "error"} makes the
// next /play of that user answer with that refusal (VIP_REQUIRED and TOO_MANY_STREAMS come with their usual
// error fields), DELETE clears them; GET /__admin/playback/streams lists the streams with their watched
// seconds and last statistics; POST /__admin/playback/settings {"heartbeatSec", "linkTtlSec", "signedLinks",
// "streamLimit", "mirrorIds" (the ids the two mirrors go by, "hn" and "hcm" at first)}.
#pragma once

#include "accounts.h"
#include "endpoints.h"
#include "title_refs.h"
#include "viewer_library.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <optional>

namespace tavirelo::devserver {

class PlaybackSessions {
public:
    PlaybackSessions(const Accounts& accounts, const TitleRefs& titles, const ViewerLibrary& library,
                     const Endpoints& endpoints);
    void registerRoutes(Router& api, Router& admin);

private:
    struct Stream {
        QString userId;
        QString deviceRowId;
        QString deviceType;
        QString episodeId;
        QString sourceId;
        qint64 playedSec = 0;
        QDateTime startedAt;
        QString takenOverBy;  // the device row that took the stream over; empty while it plays
        QJsonObject lastStats;
    };
    struct Refusal {
        int status = 0;
        QString code;
        QString message;
        QJsonObject error;
        int times = -1;  // answers left; -1 until cleared
    };

    HttpResponse play(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse heartbeat(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse takeOver(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse stats(const HttpRequest& request, const Accounts::Caller& caller);

    HttpResponse addRefusal(const HttpRequest& request);
    HttpResponse listStreams() const;
    HttpResponse changeSettings(const HttpRequest& request);

    std::optional<HttpResponse> takeRefusal(const QString& userId);
    static QString streamKey(const QString& userId, const QString& deviceRowId);
    // The stream of the caller's user on the caller's device.
    Stream* streamOf(const Accounts::Caller& caller);
    // The streams of the user that still play on other devices than this one.
    QList<const Stream*> otherStreams(const QString& userId, const QString& deviceRowId) const;
    static QJsonObject deviceJson(const QString& deviceRowId, const QString& deviceType);
    QJsonObject grant(const QJsonObject& source, const QString& preferredMirror, qint64 resumeSec) const;

    const Accounts& accounts_;
    const TitleRefs& titles_;
    const ViewerLibrary& library_;
    const Endpoints& endpoints_;
    QHash<QString, Stream> streams_;  // by user and device row
    QHash<QString, Refusal> refusals_;  // by user id
    int heartbeatSec_ = 30;
    int linkTtlSec_ = 6 * 3600;
    bool signedLinks_ = false;
    std::optional<int> streamLimit_;  // by the account's VIP state unless set
    QStringList mirrorIds_{QStringLiteral("hn"), QStringLiteral("hcm")};
};

}  // namespace tavirelo::devserver
