/*
 * Decides whether a signed-in device may play an episode and keeps one stream record per user and
 * device while it does. A play request passes the injected refusals, the source choice, the VIP
 * check and the stream limit before its record is written and the media addresses are handed out.
 * Heartbeats then keep that record alive, and a stream whose beats stop no longer counts towards
 * the limit. Taking over only marks another device's stream; that device learns of it at its next
 * heartbeat. Admin routes inject refusals, list the records and change the settings that later
 * requests read.
 */
#include "playback_sessions.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRandomGenerator>

namespace tavirelo::devserver {

namespace {

struct Mirror {
    const char* label;
    const char* host;
};
// The order matters: grant pairs entry i with mirrorIds_[i], and the first entry is the default
// base when no preferred mirror matches.
constexpr Mirror mirrors[] = {{"Máy chủ Hà Nội", mainHost}, {"Máy chủ TP.HCM", mirrorHost}};

// Any type other than tv or phone, an empty one included, counts as windows.
QString devicePlatform(const QString& deviceType) {
    if (deviceType == u"tv")
        return QStringLiteral("android-tv");
    if (deviceType == u"phone")
        return QStringLiteral("android");
    return QStringLiteral("windows");
}

HttpResponse badRequest(const QString& message) {
    return apiError(400, QStringLiteral("BAD_REQUEST"), message);
}

bool isVip(const User& user) {
    return Accounts::vipJson(user).value(QStringLiteral("isVip")).toBool();
}

// Falls back to 90 seconds when the fixture holds no whole number there. The constructor reads it
// once; changeSettings can replace the value later.
int configuredSessionAliveSec() {
    return loadFixture(QStringLiteral("config.json"))[QStringLiteral("limits")][QStringLiteral("sessionAliveSec")].toInt(90);
}

// The media file a source of the episode plays: the title's long episode, or the short test files.
QString mediaFileOf(const EpisodeRef& episode, const QJsonObject& source) {
    // Any kind but mkv gets the HLS playlist, even for a title whose media is "long".
    if (source.value(QStringLiteral("kind")).toString() != u"mkv")
        return QStringLiteral("/hls/master.m3u8");
    if (episode.title->value(QStringLiteral("media")).toString() == u"long")
        return QStringLiteral("/long/episode.mkv");
    return QStringLiteral("/episode-tracks.mkv");
}

}  // namespace

PlaybackSessions::PlaybackSessions(const Accounts& accounts, const TitleRefs& titles, const ViewerLibrary& library,
                                   const Endpoints& endpoints, const ServiceClock& clock)
    : accounts_(accounts),
      titles_(titles),
      library_(library),
      endpoints_(endpoints),
      clock_(clock),
      sessionAliveSec_(configuredSessionAliveSec()) {}

void PlaybackSessions::registerRoutes(Router& api, Router& admin) {
    // Turns a member function into a signed-in route, so each handler below gets a caller already
    // resolved by signedIn. The stored lambdas keep this, so the object must live as long as the
    // routers can call them.
    const auto route = [this](HttpResponse (PlaybackSessions::*handler)(const HttpRequest&, const Accounts::Caller&)) {
        return signedIn(accounts_, [this, handler](const HttpRequest& request, const Accounts::Caller& caller) {
            return (this->*handler)(request, caller);
        });
    };
    api.post(QStringLiteral("/api/v1/play"), route(&PlaybackSessions::play));
    api.post(QStringLiteral("/api/v1/play/heartbeat"), route(&PlaybackSessions::heartbeat));
    api.post(QStringLiteral("/api/v1/play/take-over"), route(&PlaybackSessions::takeOver));
    api.post(QStringLiteral("/api/v1/stats/playback"), route(&PlaybackSessions::stats));

    admin.post(QStringLiteral("/__admin/playback/refusals"),
               [this](const HttpRequest& request) { return addRefusal(request); });
    // Both are cleared together: a holder left behind would still be reported as stopped by a
    // later take-over.
    admin.del(QStringLiteral("/__admin/playback/refusals"), [this](const HttpRequest&) {
        refusals_.clear();
        refusalHolders_.clear();
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
    admin.get(QStringLiteral("/__admin/playback/streams"), [this](const HttpRequest&) { return listStreams(); });
    admin.post(QStringLiteral("/__admin/playback/settings"),
               [this](const HttpRequest& request) { return changeSettings(request); });
}

HttpResponse PlaybackSessions::play(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    const QString episodeId = body.value(QStringLiteral("episodeId")).toString();
    if (episodeId.isEmpty())
        return badRequest(QStringLiteral("Thiếu mã tập phim."));
    const std::optional<EpisodeRef> episode = titles_.episode(episodeId, request);
    if (!episode)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim."));
    // Comes after the episode lookup, so a request for an unknown episode doesn't use up one of
    // the refusal's times. It comes before everything else, so an injected answer wins over the
    // real VIP and stream checks.
    if (std::optional<HttpResponse> refusal = takeRefusal(caller))
        return *refusal;
    // Returns before the source choice, the VIP check and the stream limit, and writes no stream
    // record here.
    if (external_ && body.value(QStringLiteral("external")).toBool())
        return external_->play(caller, *episode);

    const QJsonArray sources = episode->episode.value(QStringLiteral("sources")).toArray();
    const QString sourceId = body.value(QStringLiteral("sourceId")).toString();
    const QString preferKind = body.value(QStringLiteral("preferKind")).toString(QStringLiteral("hls"));
    QJsonObject source;
    for (const QJsonValue& value : sources) {
        const QJsonObject candidate = value.toObject();
        // A given sourceId must match exactly; otherwise the first source of the preferred kind is
        // taken, hls by default.
        const bool wanted = sourceId.isEmpty() ? candidate.value(QStringLiteral("kind")).toString() == preferKind
                                               : candidate.value(QStringLiteral("id")).toString() == sourceId;
        if (wanted) {
            source = candidate;
            break;
        }
    }
    // Only a request without sourceId falls back to the first source. With sources of kind hls
    // alone, preferKind "mkv" still plays hls, but an unknown sourceId ends in SOURCE_NOT_FOUND.
    if (source.isEmpty() && sourceId.isEmpty() && !sources.isEmpty())
        source = sources.first().toObject();
    if (source.isEmpty())
        return apiError(404, QStringLiteral("SOURCE_NOT_FOUND"), QStringLiteral("Không tìm thấy nguồn phát."));
    if (source.value(QStringLiteral("kind")).toString() == u"mkv" && !isVip(*caller.user)) {
        const QJsonObject vip = Accounts::vipJson(*caller.user);
        return apiError(403, QStringLiteral("VIP_REQUIRED"), QStringLiteral("Bản 4K dành cho thành viên VIP."),
                        {{QStringLiteral("vipExpiresAt"), vip.value(QStringLiteral("expiresAt"))},
                         {QStringLiteral("reminder"), vip.value(QStringLiteral("reminder"))}});
    }

    const QString deviceRowId = caller.session->deviceRowId;
    dropDeadStreams(caller.user->id());
    // These pointers lead into streams_, so they must not be used after the insertion further
    // down, which may move the entries.
    const QList<const Stream*> others = otherStreams(caller.user->id(), deviceRowId);
    // The calling device isn't among the others, so the limit includes it. A VIP user with one
    // other live stream passes (1 < 2) and with two is refused; without VIP, one other is enough
    // to refuse. An admin streamLimit replaces both numbers.
    const int limit = streamLimit_.value_or(isVip(*caller.user) ? 2 : 1);
    if (others.size() >= limit) {
        const Stream* holder = others.first();
        return apiError(409, QStringLiteral("TOO_MANY_STREAMS"),
                        QStringLiteral("Tài khoản đang xem trên %1.").arg(deviceName(holder->deviceType)),
                        {{QStringLiteral("otherDevice"), deviceJson(holder->deviceRowId, holder->deviceType)}});
    }

    // Playing again on the same device overwrites its record: the played seconds start from 0, and
    // an earlier take-over mark is gone, so the device counts as watching again.
    Stream& stream = streams_[streamKey(caller.user->id(), deviceRowId)];
    const QDateTime now = clock_.now();
    stream = Stream{caller.user->id(), deviceRowId, caller.session->deviceType, episodeId,
                    source.value(QStringLiteral("id")).toString(), 0, now, now, {}, {}};
    const qint64 resume = library_.resumeSec(caller.user->id(), episodeId);
    return HttpResponse::json(
        grant(source, mediaFileOf(*episode, source), body.value(QStringLiteral("prefer")).toString(), resume));
}

// Builds the answer from the settings as they stand now. Every address in it uses the base of the
// first mirror in the list, so the order of the list decides where the client starts.
QJsonObject PlaybackSessions::grant(const QJsonObject& source, const QString& mediaFile, const QString& preferredMirror,
                                    qint64 resumeSec) const {
    QJsonArray mirrorList;
    for (qsizetype i = 0; i < qsizetype(std::size(mirrors)); ++i) {
        const Mirror& mirror = mirrors[i];
        const QJsonObject entry{{QStringLiteral("id"), mirrorIds_.at(i)},
                                {QStringLiteral("label"), QString::fromUtf8(mirror.label)},
                                {QStringLiteral("base"), endpoints_.httpsOrigin(mirror.host) + QStringLiteral("/media")}};
        // Moves the preferred mirror to the front and leaves the rest in table order; preferring
        // the second gives second, first. An empty or unknown preference changes nothing.
        if (preferredMirror == mirrorIds_.at(i))
            mirrorList.prepend(entry);
        else
            mirrorList.append(entry);
    }
    const QString base = mirrorList.first()[QStringLiteral("base")].toString();
    // Seconds since the epoch on the service clock: at 1000 with a lifetime of 600, the answer
    // says 1600.
    const qint64 expiresAt = clock_.now().toSecsSinceEpoch() + linkTtlSec_;
    return {{QStringLiteral("source"), source},
            {QStringLiteral("url"), base + mediaFile},
            {QStringLiteral("subtitleUrl"), base + QStringLiteral("/vi.ass")},
            {QStringLiteral("thumbnails"),
             QJsonObject{{QStringLiteral("sprite"), base + QStringLiteral("/thumbs/sprite.jpg")},
                         {QStringLiteral("vtt"), base + QStringLiteral("/thumbs/thumbs.vtt")}}},
            {QStringLiteral("expiresAt"), expiresAt},
            {QStringLiteral("signed"), signedLinks_},
            {QStringLiteral("heartbeatSec"), heartbeatSec_},
            {QStringLiteral("resumeSec"), resumeSec},
            {QStringLiteral("mirrors"), mirrorList}};
}

HttpResponse PlaybackSessions::heartbeat(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    // Finds the record whether or not it is still alive, so a late beat revives a stream that no
    // play or take-over has dropped yet.
    Stream* stream = streamOf(caller);
    if (!stream)
        return HttpResponse::json({{QStringLiteral("ok"), false}});
    // Checked before stop, so a device that was taken over hears of it even when its beat is a
    // stop. The reason is given once: the record goes here, and the next beat gets a plain ok
    // false.
    if (!stream->takenOverBy.isEmpty()) {
        // The key is built from the stream before the removal; afterwards the pointer is dead and
        // must not be read.
        streams_.remove(streamKey(stream->userId, stream->deviceRowId));  // the device has been told; its watch is over
        return HttpResponse::json({{QStringLiteral("ok"), false}, {QStringLiteral("reason"), QStringLiteral("takenOver")}});
    }
    if (body.value(QStringLiteral("stop")).toBool()) {
        streams_.remove(streamKey(stream->userId, stream->deviceRowId));
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    }
    const QJsonValue played = body.value(QStringLiteral("playedSec"));
    // 0 is accepted and still counts as a beat. A refused amount leaves both the total and the
    // time of the last beat untouched, so it doesn't keep the stream alive.
    if (!played.isDouble() || played.toDouble() < 0 || played.toDouble() > 86400)
        return badRequest(QStringLiteral("Số giây đã xem không hợp lệ."));
    // Fractions are cut off at each beat: 29.9 adds 29.
    stream->playedSec += qint64(played.toDouble());
    stream->lastBeatAt = clock_.now();
    return HttpResponse::json({{QStringLiteral("ok"), true}, {QStringLiteral("playedSec"), stream->playedSec}});
}

HttpResponse PlaybackSessions::takeOver(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    if (body.value(QStringLiteral("episodeId")).toString().isEmpty())
        return badRequest(QStringLiteral("Thiếu mã tập phim."));
    const QString self = caller.session->deviceRowId;
    const QString named = body.value(QStringLiteral("deviceRowId")).toString();
    if (!named.isEmpty() && named == self)
        return apiError(409, QStringLiteral("SAME_DEVICE"), QStringLiteral("Đây là thiết bị bạn đang dùng."));
    dropDeadStreams(caller.user->id());
    QJsonArray stopped;
    for (const Stream* other : otherStreams(caller.user->id(), self)) {
        // Without a named device, all other live streams are taken over.
        if (named.isEmpty() || other->deviceRowId == named) {
            // Marked and not removed, so that the other device's next heartbeat can give the
            // reason. otherStreams skips marked streams, so the place is free at once. The key
            // already exists, so this adds no entry and the pointers in the loop stay valid.
            streams_[streamKey(other->userId, other->deviceRowId)].takenOverBy = self;
            stopped.append(other->deviceRowId);
        }
    }
    // The devices that injected refusals named hold the stream as well, until taken over.
    for (const QString& holder : refusalHolders_.values(caller.user->id())) {
        // values() gives a separate list, which lets the loop remove holders as it goes.
        if (named.isEmpty() || holder == named) {
            refusalHolders_.remove(caller.user->id(), holder);
            stopped.append(holder);
        }
    }
    // Only a named device can be missing. With no name and nothing to stop, the answer is ok with
    // an empty list.
    if (!named.isEmpty() && stopped.isEmpty())
        return apiError(404, QStringLiteral("DEVICE_NOT_FOUND"), QStringLiteral("Không tìm thấy thiết bị này."));
    if (events_) {
        // Sends one event for each stopped device, including holders that exist only through an
        // injected refusal.
        for (const QJsonValue& device : stopped) {
            events_(caller.user->id(), QStringLiteral("play-taken-over"),
                    {{QStringLiteral("stoppedDeviceRowId"), device},
                     {QStringLiteral("byDeviceRowId"), self},
                     {QStringLiteral("timestamp"), isoTime(clock_.now())}});
        }
    }
    return HttpResponse::json({{QStringLiteral("ok"), true}, {QStringLiteral("stopped"), stopped}});
}

HttpResponse PlaybackSessions::stats(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    if (body.value(QStringLiteral("episodeId")).toString().isEmpty())
        return badRequest(QStringLiteral("Thiếu mã tập phim."));
    // Each report replaces the last one and doesn't count as a heartbeat. Without a stream the
    // report is dropped, and the answer is still ok.
    if (Stream* stream = streamOf(caller))
        stream->lastStats = body;
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

std::optional<HttpResponse> PlaybackSessions::takeRefusal(const Accounts::Caller& caller) {
    const QString userId = caller.user->id();
    const auto refusal = refusals_.find(userId);
    if (refusal == refusals_.end())
        return std::nullopt;
    // Copied out before the countdown below, which may erase the entry it is built from.
    const HttpResponse answer = apiError(refusal->status, refusal->code, refusal->message, refusal->error);
    const QString holder = refusal->error[QStringLiteral("otherDevice")][QStringLiteral("id")].toString();
    // Remembers the device that the refusal names, so that a take-over can find and stop it
    // although it has no stream record. Skipped when the refusal says the holder has stopped, when
    // it names the caller itself, or when the holder is already noted.
    if (refusal->code == u"TOO_MANY_STREAMS" && !refusal->holderStopped && !holder.isEmpty() &&
        holder != caller.session->deviceRowId && !refusalHolders_.contains(userId, holder))
        refusalHolders_.insert(userId, holder);
    // With times 2 the entry answers twice and is then erased. Zero or a negative number is never
    // counted down, so the refusal stays until it is deleted or replaced.
    if (refusal->times > 0 && --refusal->times == 0)
        refusals_.erase(refusal);
    return answer;
}

QString PlaybackSessions::streamKey(const QString& userId, const QString& deviceRowId) {
    return userId + QLatin1Char('/') + deviceRowId;
}

// Returns null when this device has no record. The pointer holds only until streams_ next changes.
PlaybackSessions::Stream* PlaybackSessions::streamOf(const Accounts::Caller& caller) {
    const auto stream = streams_.find(streamKey(caller.user->id(), caller.session->deviceRowId));
    return stream == streams_.end() ? nullptr : &*stream;
}

bool PlaybackSessions::isAlive(const Stream& stream) const {
    // The limit itself is already dead: with 90 seconds, a stream last heard 89,999 ms ago is
    // alive and one at 90,000 ms is not.
    return stream.lastBeatAt.msecsTo(clock_.now()) < qint64(sessionAliveSec_) * 1000;
}

// Touches only this user's records, and also clears marked streams whose device never came back to
// be told.
void PlaybackSessions::dropDeadStreams(const QString& userId) {
    streams_.removeIf([&](const QHash<QString, Stream>::iterator stream) {
        return stream->userId == userId && !isAlive(*stream);
    });
}

QList<const PlaybackSessions::Stream*> PlaybackSessions::otherStreams(const QString& userId,
                                                                     const QString& deviceRowId) const {
    QList<const Stream*> others;
    for (const Stream& stream : streams_)
        if (stream.userId == userId && stream.deviceRowId != deviceRowId && stream.takenOverBy.isEmpty() &&
            isAlive(stream))
            others.append(&stream);
    // A hash has no useful order, so sorting by start time makes play name the device that has
    // been watching longest.
    std::sort(others.begin(), others.end(), [](const Stream* a, const Stream* b) { return a->startedAt < b->startedAt; });
    return others;
}

QJsonObject PlaybackSessions::deviceJson(const QString& deviceRowId, const QString& deviceType) {
    return {{QStringLiteral("id"), deviceRowId},
            {QStringLiteral("name"), deviceName(deviceType)},
            {QStringLiteral("type"), deviceType},
            {QStringLiteral("platform"), devicePlatform(deviceType)}};
}

HttpResponse PlaybackSessions::addRefusal(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const User* user = accounts_.user(body.value(QStringLiteral("userId")).toString());
    const QString code = body.value(QStringLiteral("code")).toString();
    if (!user || code.isEmpty())
        return badRequest(QStringLiteral("Cần userId và code."));
    // General defaults: status 500, and times -1 for a refusal that doesn't run out. The two codes
    // handled below read status and message again, because their own defaults differ.
    Refusal refusal{body.value(QStringLiteral("status")).toInt(500), code,
                    body.value(QStringLiteral("message")).toString(QStringLiteral("Không phát được tập này.")),
                    body.value(QStringLiteral("error")).toObject(), body.value(QStringLiteral("times")).toInt(-1),
                    body.value(QStringLiteral("holderStopped")).toBool()};
    if (code == u"VIP_REQUIRED") {
        const QJsonObject vip = Accounts::vipJson(*user);
        refusal.status = body.value(QStringLiteral("status")).toInt(403);
        refusal.message = body.value(QStringLiteral("message")).toString(QStringLiteral("Tập này dành cho thành viên VIP."));
        // Details given in the request are kept; only missing ones are filled in, here with an
        // expiry three days in the past.
        if (!refusal.error.contains(QStringLiteral("vipExpiresAt")))
            refusal.error.insert(QStringLiteral("vipExpiresAt"),
                                 isoTime(QDateTime::currentDateTimeUtc().addDays(-3)));
        if (!refusal.error.contains(QStringLiteral("reminder")))
            refusal.error.insert(QStringLiteral("reminder"), vip.value(QStringLiteral("reminder")));
    } else if (code == u"TOO_MANY_STREAMS") {
        refusal.status = body.value(QStringLiteral("status")).toInt(409);
        refusal.message = body.value(QStringLiteral("message")).toString(QStringLiteral("Tài khoản đang xem trên TV phòng khách."));
        // The made-up device id is stored with the refusal, so repeated refusals name the same
        // device and a take-over can refer to it.
        if (!refusal.error.contains(QStringLiteral("otherDevice"))) {
            const QString rowId = QString::number(QRandomGenerator::global()->generate64(), 16);
            refusal.error.insert(QStringLiteral("otherDevice"), deviceJson(rowId, QStringLiteral("tv")));
        }
    }
    refusals_.insert(user->id(), refusal);
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

HttpResponse PlaybackSessions::listStreams() const {
    QJsonArray items;
    // Lists every record still held, including silent streams not yet dropped and those marked as
    // taken over.
    for (const Stream& stream : streams_)
        items.append(QJsonObject{{QStringLiteral("userId"), stream.userId},
                                 {QStringLiteral("deviceRowId"), stream.deviceRowId},
                                 {QStringLiteral("deviceType"), stream.deviceType},
                                 {QStringLiteral("episodeId"), stream.episodeId},
                                 {QStringLiteral("sourceId"), stream.sourceId},
                                 {QStringLiteral("playedSec"), stream.playedSec},
                                 {QStringLiteral("takenOverBy"), stream.takenOverBy},
                                 {QStringLiteral("stats"), stream.lastStats}});
    return HttpResponse::json({{QStringLiteral("items"), items}});
}

HttpResponse PlaybackSessions::changeSettings(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    // Each setting defaults to its present value, so {"linkTtlSec": 20} changes the link lifetime
    // alone. A new sessionAliveSec applies at once to streams already running, while links already
    // given keep their expiry.
    heartbeatSec_ = body.value(QStringLiteral("heartbeatSec")).toInt(heartbeatSec_);
    linkTtlSec_ = body.value(QStringLiteral("linkTtlSec")).toInt(linkTtlSec_);
    sessionAliveSec_ = body.value(QStringLiteral("sessionAliveSec")).toInt(sessionAliveSec_);
    signedLinks_ = body.value(QStringLiteral("signedLinks")).toBool(signedLinks_);
    const QJsonArray ids = body.value(QStringLiteral("mirrorIds")).toArray();
    // The list is taken whole or not at all: it needs one non-empty string for each mirror,
    // because grant reads an id for every table entry.
    if (ids.size() == qsizetype(std::size(mirrors)) &&
        std::all_of(ids.begin(), ids.end(), [](const QJsonValue& id) { return !id.toString().isEmpty(); })) {
        mirrorIds_.clear();
        for (const QJsonValue& id : ids)
            mirrorIds_.append(id.toString());
    }
    // Leaving the field out keeps the limit, a number sets it, and null or another type brings
    // back the rule of 2 for VIP and 1 for others.
    if (body.contains(QStringLiteral("streamLimit")))
        streamLimit_ = body.value(QStringLiteral("streamLimit")).isDouble()
                           ? std::optional<int>(body.value(QStringLiteral("streamLimit")).toInt())
                           : std::nullopt;
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

}  // namespace tavirelo::devserver
