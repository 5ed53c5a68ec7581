#include "external_play.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>

namespace tavirelo::devserver {

namespace {

const QString kMkvFile = QStringLiteral("episode.mkv");
constexpr qint64 kDurationSec = 12;

bool mayWatchOutside(const User& user) {
    const QJsonObject vip = Accounts::vipJson(user);
    return vip.value(QStringLiteral("isVip")).toBool() || vip.value(QStringLiteral("isSuperadmin")).toBool();
}

}  // namespace

ExternalPlay::ExternalPlay(const Endpoints& endpoints, const MediaFiles& media, QString mediaRoot)
    : endpoints_(endpoints), media_(media), mediaRoot_(std::move(mediaRoot)) {
    states_ = defaultStates();
}

qint64 ExternalPlay::fileSize() const { return QFileInfo(mediaRoot_ + u'/' + kMkvFile).size(); }

QJsonArray ExternalPlay::defaultStates() const {
    return {QJsonObject{{QStringLiteral("state"), QStringLiteral("xong")}, {QStringLiteral("size"), fileSize()}}};
}

void ExternalPlay::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/remux/{name}"), [this](const HttpRequest& request) { return remux(request); });
    api.get(QStringLiteral("/external/file-master.m3u8"), [](const HttpRequest&) {
        return HttpResponse::bytes("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000000,RESOLUTION=1280x720\n"
                                   "file:///etc/passwd\n",
                                   "application/vnd.apple.mpegurl");
    });
    admin.post(QStringLiteral("/__admin/external"), [this](const HttpRequest& request) { return configure(request); });
    admin.get(QStringLiteral("/__admin/external"), [this](const HttpRequest&) {
        return HttpResponse::json({{QStringLiteral("mode"), mode_}, {QStringLiteral("statusRequests"), statusRequests_}});
    });
}

HttpResponse ExternalPlay::configure(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    mode_ = body.value(QStringLiteral("mode")).toString(QStringLiteral("mkv"));
    const QJsonArray states = body.value(QStringLiteral("states")).toArray();
    states_ = states.isEmpty() ? defaultStates() : states;
    nextState_ = 0;
    statusRequests_ = 0;
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

HttpResponse ExternalPlay::play(const Accounts::Caller& caller, const EpisodeRef& episode) const {
    if (!mayWatchOutside(*caller.user))
        return apiError(403, QStringLiteral("VIP_REQUIRED"), QStringLiteral("Xem bằng player ngoài dành cho thành viên VIP."));
    if (mode_ == u"noSource")
        return apiError(404, QStringLiteral("NO_SOURCE"), QStringLiteral("Tập này chưa có file để mở bằng player ngoài."));
    const QString origin = endpoints_.httpsOrigin();
    const QString media = origin + QStringLiteral("/media/");
    const QString episodeId = episode.episode.value(QStringLiteral("id")).toString();
    const QString remuxUrl = origin + QStringLiteral("/remux/") + QString::fromLatin1(QUrl::toPercentEncoding(episodeId)) +
                             QStringLiteral(".mkv");
    QJsonObject answer{{QStringLiteral("url"), media + kMkvFile},
                       {QStringLiteral("subtitleUrl"), media + QStringLiteral("vi.ass")},
                       {QStringLiteral("expiresAt"), QDateTime::currentSecsSinceEpoch() + 6 * 3600}};
    QJsonObject source{{QStringLiteral("kind"), QStringLiteral("mkv")},
                       {QStringLiteral("sizeBytes"), fileSize()},
                       {QStringLiteral("durationSec"), kDurationSec}};
    if (mode_ == u"hls" || mode_ == u"hlsLocal" || mode_ == u"fileUri") {
        answer[QStringLiteral("url")] = mode_ == u"fileUri" ? origin + QStringLiteral("/external/file-master.m3u8")
                                                            : media + QStringLiteral("hls-tracks/master.m3u8");
        source = {{QStringLiteral("kind"), QStringLiteral("hls")}, {QStringLiteral("durationSec"), 6}};
        if (mode_ == u"hls") answer[QStringLiteral("remuxUrl")] = remuxUrl;
    } else if (mode_ == u"http") {
        answer[QStringLiteral("url")] = QStringLiteral("http://%1:%2/media/").arg(QLatin1String(mainHost)).arg(endpoints_.httpPort) + kMkvFile;
    } else if (mode_ == u"hostile") {
        answer[QStringLiteral("subtitleUrl")] = QStringLiteral("file:///etc/passwd");
        answer[QStringLiteral("remuxUrl")] = QStringLiteral("http://%1:%2/remux/x.mkv").arg(QLatin1String(mainHost)).arg(endpoints_.httpPort);
    }
    answer[QStringLiteral("source")] = source;
    return HttpResponse::json(answer);
}

HttpResponse ExternalPlay::remux(const HttpRequest& request) {
    const bool start = request.query.hasQueryItem(QStringLiteral("trangthai"));
    if (start || request.query.hasQueryItem(QStringLiteral("kiemtra"))) {
        ++statusRequests_;
        const QJsonObject state = states_.at(std::min(nextState_, states_.size() - 1)).toObject();
        if (start && nextState_ < states_.size() - 1) ++nextState_;
        const int status = state.value(QStringLiteral("status")).toInt(200);
        if (state.value(QStringLiteral("empty")).toBool()) return HttpResponse::bytes({}, "application/json");
        QJsonObject body = state;
        body.remove(QStringLiteral("status"));
        body.remove(QStringLiteral("empty"));
        return HttpResponse::json(body, status);
    }
    HttpRequest file = request;
    file.params = QStringList{kMkvFile};
    return media_.serve(file);
}

}  // namespace tavirelo::devserver
