// Watching an episode, per signed-in user and device: POST /api/v1/play (the play grant on the two media
// mirrors, or the refusals VIP_REQUIRED and TOO_MANY_STREAMS with the device that holds the stream),
// POST /api/v1/play/heartbeat (watched seconds, {"stop": true}; "ok": false once another device took the
// stream over or the stream was let go), POST /api/v1/play/take-over (each stopped device is told at once by
// a "play-taken-over" push on the user's channel) and POST /api/v1/stats/playback. The 4K
// file needs VIP; a free account streams on one device at a time, a VIP account on two. A stream that has had
// no beat (its /play or a heartbeat) for the configuration's "sessionAliveSec" on the service's clock no
// longer counts, and is let go when another device of the user plays: a device that died mid-episode blocks
// nobody for long. The episodes of a title marked "media": "long" play the 25-minute file.
//
// Admin: POST /__admin/playback/refusals {"userId", "code", "status", "message", "times", "error",
// "holderStopped"} makes the next /play of that user answer with that refusal (VIP_REQUIRED and
// TOO_MANY_STREAMS come with their usual error fields; the device a TOO_MANY_STREAMS names holds the stream
// until it is taken over, unless "holderStopped" says it stopped meanwhile), DELETE clears them; GET
// /__admin/playback/streams lists the streams with their watched seconds and last statistics; POST
// /__admin/playback/settings {"heartbeatSec", "linkTtlSec", "signedLinks", "streamLimit", "sessionAliveSec",
// "mirrorIds" (the ids the two mirrors go by, "hn" and "hcm" at first)}.
#pragma once

#include "accounts.h"
#include "endpoints.h"
#include "external_play.h"
#include "service_clock.h"
#include "title_refs.h"
#include "user_events.h"
#include "viewer_library.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <optional>

namespace tavirelo::devserver {

class PlaybackSessions {
public:
    PlaybackSessions(const Accounts& accounts, const TitleRefs& titles, const ViewerLibrary& library,
                     const Endpoints& endpoints, const ServiceClock& clock);
    void registerRoutes(Router& api, Router& admin);
    // Answers the external hand-off ("external": true) of /play.
    void setExternalPlay(const ExternalPlay* external) { external_ = external; }
    // Where a take-over is pushed: "play-taken-over" to the user's devices, naming the stopped one.
    void setUserEvents(UserEvents events) { events_ = std::move(events); }

private:
    struct Stream {
        QString userId;
        QString deviceRowId;
        QString deviceType;
        QString episodeId;
        QString sourceId;
        qint64 playedSec = 0;
        QDateTime startedAt;
        QDateTime lastBeatAt;  // the /play or the last heartbeat
        QString takenOverBy;  // the device row that took the stream over; empty while it plays
        QJsonObject lastStats;
    };
    struct Refusal {
        int status = 0;
        QString code;
        QString message;
        QJsonObject error;
        int times = -1;  // answers left; -1 until cleared
        bool holderStopped = false;  // TOO_MANY_STREAMS: the named device no longer plays
    };

    HttpResponse play(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse heartbeat(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse takeOver(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse stats(const HttpRequest& request, const Accounts::Caller& caller);

    HttpResponse addRefusal(const HttpRequest& request);
    HttpResponse listStreams() const;
    HttpResponse changeSettings(const HttpRequest& request);

    std::optional<HttpResponse> takeRefusal(const Accounts::Caller& caller);
    static QString streamKey(const QString& userId, const QString& deviceRowId);
    // The stream of the caller's user on the caller's device.
    Stream* streamOf(const Accounts::Caller& caller);
    // Beaten within the last "sessionAliveSec".
    bool isAlive(const Stream& stream) const;
    // Lets the user's streams go that no longer beat.
    void dropDeadStreams(const QString& userId);
    // The streams of the user that still play on other devices than this one.
    QList<const Stream*> otherStreams(const QString& userId, const QString& deviceRowId) const;
    static QJsonObject deviceJson(const QString& deviceRowId, const QString& deviceType);
    // The grant of a source whose media is the file at that path under each mirror's base.
    QJsonObject grant(const QJsonObject& source, const QString& mediaFile, const QString& preferredMirror,
                      qint64 resumeSec) const;

    const Accounts& accounts_;
    const TitleRefs& titles_;
    const ViewerLibrary& library_;
    const Endpoints& endpoints_;
    const ServiceClock& clock_;
    QHash<QString, Stream> streams_;  // by user and device row
    QHash<QString, Refusal> refusals_;  // by user id
    QMultiHash<QString, QString> refusalHolders_;  // user id to the devices injected refusals named
    int heartbeatSec_ = 30;
    int linkTtlSec_ = 6 * 3600;
    int sessionAliveSec_;  // from the configuration
    const ExternalPlay* external_ = nullptr;
    UserEvents events_;
    bool signedLinks_ = false;
    std::optional<int> streamLimit_;  // by the account's VIP state unless set
    QStringList mirrorIds_{QStringLiteral("hn"), QStringLiteral("hcm")};
};

}  // namespace tavirelo::devserver
