/*
 * Answers requests to open an episode in an outside player, in a variety of forms chosen by a
 * test. The admin route sets a mode, a list of states and a foreign origin; play() then shapes its
 * answer by the mode, and its addresses lead back to the other routes here or to the media files.
 * remux() steps through the states when asked for status and otherwise serves the file. The mode,
 * the position in the states and the request count are shared by all callers, so a test should
 * configure them before it begins.
 */
#include "external_play.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QJsonObject>

namespace tavirelo::devserver {

namespace {

const QString kMkvFile = QStringLiteral("episode.mkv");
constexpr qint64 kDurationSec = 12;

// A superadmin passes without being a VIP.
bool mayWatchOutside(const User& user) {
    const QJsonObject vip = Accounts::vipJson(user);
    return vip.value(QStringLiteral("isVip")).toBool() || vip.value(QStringLiteral("isSuperadmin")).toBool();
}

}  // namespace

ExternalPlay::ExternalPlay(const Endpoints& endpoints, const MediaFiles& media, QString mediaRoot)
    : endpoints_(endpoints), media_(media), mediaRoot_(std::move(mediaRoot)) {
    // Filled in the body, once mediaRoot_ is set, because defaultStates() reads the size of a file
    // below it.
    states_ = defaultStates();
}

// Looked up at each call. A missing file gives 0, not an error.
qint64 ExternalPlay::fileSize() const { return QFileInfo(mediaRoot_ + u'/' + kMkvFile).size(); }

QJsonArray ExternalPlay::defaultStates() const {
    return {QJsonObject{{QStringLiteral("state"), QStringLiteral("xong")}, {QStringLiteral("size"), fileSize()}}};
}

void ExternalPlay::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/remux/{name}"), [this](const HttpRequest& request) { return remux(request); });
    // This name does not fit the pattern of strayPlaylist(), which would answer 404, so the exact
    // path has to win over /external/{name}. Its variant is a file: address, for the mode
    // "fileUri".
    api.get(QStringLiteral("/external/file-master.m3u8"), [](const HttpRequest&) {
        return HttpResponse::bytes("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000000,RESOLUTION=1280x720\n"
                                   "file:///etc/passwd\n",
                                   "application/vnd.apple.mpegurl");
    });
    api.get(QStringLiteral("/external/{name}"), [this](const HttpRequest& request) { return strayPlaylist(request); });
    admin.post(QStringLiteral("/__admin/external"), [this](const HttpRequest& request) { return configure(request); });
    // Lets a test read back how many status requests have arrived since the last configure().
    admin.get(QStringLiteral("/__admin/external"), [this](const HttpRequest&) {
        return HttpResponse::json({{QStringLiteral("mode"), mode_}, {QStringLiteral("statusRequests"), statusRequests_}});
    });
}

// Replaces the whole setup: a field left out returns to its default instead of keeping its last
// value, and the position and count start again. A body without fields is therefore a reset.
HttpResponse ExternalPlay::configure(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    mode_ = body.value(QStringLiteral("mode")).toString(QStringLiteral("mkv"));
    const QJsonArray states = body.value(QStringLiteral("states")).toArray();
    // An empty list is replaced by the default one, so states_ is not left empty; remux() relies
    // on that when it takes the last index.
    states_ = states.isEmpty() ? defaultStates() : states;
    foreignOrigin_ = body.value(QStringLiteral("foreignOrigin")).toString();
    nextState_ = 0;
    statusRequests_ = 0;
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

HttpResponse ExternalPlay::play(const Accounts::Caller& caller, const EpisodeRef& episode) const {
    // Membership is tested before the mode, so a caller without it gets 403 even in the mode
    // "noSource".
    if (!mayWatchOutside(*caller.user))
        return apiError(403, QStringLiteral("VIP_REQUIRED"), QStringLiteral("Xem bằng player ngoài dành cho thành viên VIP."));
    if (mode_ == u"noSource")
        return apiError(404, QStringLiteral("NO_SOURCE"), QStringLiteral("Tập này chưa có file để mở bằng player ngoài."));
    const QString origin = endpoints_.httpsOrigin();
    const QString media = origin + QStringLiteral("/media/");
    const QString episodeId = episode.episode.value(QStringLiteral("id")).toString();
    // Encoding turns a slash in the id into %2F, so the id stays a single path segment and fits
    // /remux/{name}.
    const QString remuxUrl = origin + QStringLiteral("/remux/") + QString::fromLatin1(QUrl::toPercentEncoding(episodeId)) +
                             QStringLiteral(".mkv");
    // The answer for the plain file, which the branches below change in part. A mode that none of
    // them knows, "mkv" included, gets it as it is. expiresAt is in seconds since the epoch, 21600
    // ahead of the system clock.
    QJsonObject answer{{QStringLiteral("url"), media + kMkvFile},
                       {QStringLiteral("subtitleUrl"), media + QStringLiteral("vi.ass")},
                       {QStringLiteral("expiresAt"), QDateTime::currentSecsSinceEpoch() + 6 * 3600}};
    QJsonObject source{{QStringLiteral("kind"), QStringLiteral("mkv")},
                       {QStringLiteral("sizeBytes"), fileSize()},
                       {QStringLiteral("durationSec"), kDurationSec}};
    // "hls" and "hlsLocal" share a playlist; they differ only in that "hls" also gets a remuxUrl
    // below.
    static const QHash<QString, QString> masters{{QStringLiteral("hls"), QStringLiteral("hls-tracks/master.m3u8")},
                                                 {QStringLiteral("hlsLocal"), QStringLiteral("hls-tracks/master.m3u8")},
                                                 {QStringLiteral("hlsMuxedTs"), QStringLiteral("hls-muxed/ts/master.m3u8")},
                                                 {QStringLiteral("hlsMuxedHevc"), QStringLiteral("hls-muxed/hevc/master.m3u8")}};
    if (mode_ == u"hlsForeignSegment" || mode_ == u"hlsTcpSegment") {
        answer[QStringLiteral("url")] = origin + (mode_ == u"hlsTcpSegment" ? QStringLiteral("/external/master-tcp.m3u8")
                                                                             : QStringLiteral("/external/master-foreign.m3u8"));
        // Replaces the object instead of editing it, so the file's sizeBytes does not remain in
        // the answer for a stream.
        source = {{QStringLiteral("kind"), QStringLiteral("hls")}, {QStringLiteral("durationSec"), 6}};
    } else if (masters.contains(mode_) || mode_ == u"fileUri") {
        answer[QStringLiteral("url")] = mode_ == u"fileUri" ? origin + QStringLiteral("/external/file-master.m3u8")
                                                            : media + masters.value(mode_);
        source = {{QStringLiteral("kind"), QStringLiteral("hls")}, {QStringLiteral("durationSec"), 6}};
        if (mode_ == u"hls") answer[QStringLiteral("remuxUrl")] = remuxUrl;
    } else if (mode_ == u"http") {
        answer[QStringLiteral("url")] = QStringLiteral("http://%1:%2/media/").arg(QLatin1String(mainHost)).arg(endpoints_.httpPort) + kMkvFile;
    } else if (mode_ == u"hostile") {
        // The video address stays the ordinary one; only the two secondary addresses change, to a
        // file: address and to plain HTTP, so a client has to judge each address on its own.
        answer[QStringLiteral("subtitleUrl")] = QStringLiteral("file:///etc/passwd");
        answer[QStringLiteral("remuxUrl")] = QStringLiteral("http://%1:%2/remux/x.mkv").arg(QLatin1String(mainHost)).arg(endpoints_.httpPort);
    }
    // Inserted last because the stream branches replace source after the answer has been started.
    answer[QStringLiteral("source")] = source;
    return HttpResponse::json(answer);
}

// Serves a playlist chain in two steps: master-tcp.m3u8 names segments-tcp.m3u8, which is the real
// 720p playlist with its first segment pointed elsewhere.
HttpResponse ExternalPlay::strayPlaylist(const HttpRequest& request) const {
    // The first capture chooses the step and the second the kind of stray segment. Other names get
    // 404.
    static const QRegularExpression name(QStringLiteral(R"(^(master|segments)-(foreign|tcp)\.m3u8$)"));
    const QRegularExpressionMatch match = name.match(request.params[0]);
    if (!match.hasMatch()) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tệp."));
    const QByteArray type = "application/vnd.apple.mpegurl";
    // The variant is named relative to the master, so the player resolves it under /external/ and
    // comes back to this handler.
    if (match.captured(1) == u"master")
        return HttpResponse::bytes("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=2200000,RESOLUTION=1280x720\nsegments-" +
                                       match.captured(2).toLatin1() + ".m3u8\n",
                                   type);
    QFile variant(mediaRoot_ + QStringLiteral("/hls-tracks/720p/index.m3u8"));
    if (!variant.open(QIODevice::ReadOnly)) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tệp."));
    // The first segment from another server (the test's, whose certificate no root the client trusts holds), or
    // as a raw TCP input.
    const QString stray = match.captured(2) == u"foreign"
                              ? foreignOrigin_ + QStringLiteral("/media/hls-tracks/720p/")
                              : QStringLiteral("tcp://%1:%2/").arg(QLatin1String(mainHost)).arg(endpoints_.httpsPort);
    // The playlist is served from /external/, where relative segment names would not lead to the
    // media files, so the remaining segments get full addresses.
    const QString media = endpoints_.httpsOrigin() + QStringLiteral("/media/hls-tracks/720p/");
    QByteArrayList lines = variant.readAll().split('\n');
    bool first = true;
    for (QByteArray& line : lines) {
        // Tags and blank lines pass through unchanged; the other lines of a playlist are segment
        // addresses. Skipped lines do not use up the first flag.
        if (line.isEmpty() || line.startsWith('#')) continue;
        line = ((first ? stray : media) + QString::fromUtf8(line)).toUtf8();
        first = false;
    }
    return HttpResponse::bytes(lines.join('\n'), type);
}

HttpResponse ExternalPlay::remux(const HttpRequest& request) {
    // Both parameters report the current state and are counted, but only trangthai moves on to the
    // next one; kiemtra can be repeated without effect on the sequence.
    const bool start = request.query.hasQueryItem(QStringLiteral("trangthai"));
    if (start || request.query.hasQueryItem(QStringLiteral("kiemtra"))) {
        ++statusRequests_;
        // The index stops at the last state, which then repeats: with three states, four trangthai
        // requests get states 0, 1, 2 and 2.
        const QJsonObject state = states_.at(std::min(nextState_, states_.size() - 1)).toObject();
        if (start && nextState_ < states_.size() - 1) ++nextState_;
        const int status = state.value(QStringLiteral("status")).toInt(200);
        // Stands for a reply with no body, although its type says JSON. It returns before the
        // state's own status is used.
        if (state.value(QStringLiteral("empty")).toBool()) return HttpResponse::bytes({}, "application/json");
        QJsonObject body = state;
        // status and empty steer the reply and are not part of it, so they are taken out of the
        // copy; states_ keeps them for the next request.
        body.remove(QStringLiteral("status"));
        body.remove(QStringLiteral("empty"));
        return HttpResponse::json(body, status);
    }
    HttpRequest file = request;
    // The name in the path is not looked at: any episode gets the same test file. The copy keeps
    // the rest of the request as it came.
    file.params = QStringList{kMkvFile};
    return media_.serve(file);
}

}  // namespace tavirelo::devserver
