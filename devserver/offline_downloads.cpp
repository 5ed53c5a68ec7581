/*
 * Answers a request for an episode's download address with the address, its expiry, the file's
 * size and hash, a file name and subtitle addresses. downloadUrl runs the checks, picks the media
 * file, has mediaFile measure it and fileAddress build the link. Admin calls set modes that bend
 * single parts of the answer, such as the kind of address, the hash or the name. The modes, the
 * recent request times per user and the cache of measured files live in memory and carry over from
 * one request to the next.
 */
#include "offline_downloads.h"

#include "signed_in.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

namespace {

constexpr qint64 kAddressLifetimeSec = 3600;
constexpr qint64 kShortLifetimeSec = 20;

bool isVip(const User& user) { return Accounts::vipJson(user).value(QStringLiteral("isVip")).toBool(); }

// The file a download of the source fetches: the stream's episodes come as the plain file.
QString mediaFileOf(const EpisodeRef& episode, const QJsonObject& source) {
    // A title marked "long" has one file for all its sources, so the source's kind does not matter
    // there.
    if (episode.title->value(QStringLiteral("media")).toString() == u"long") return QStringLiteral("long/episode.mkv");
    return source.value(QStringLiteral("kind")).toString() == u"mkv" ? QStringLiteral("episode-tracks.mkv")
                                                                      : QStringLiteral("episode.mkv");
}

// The mode is either one of two keywords or the file name itself: anything but "hostile" and
// "plain" is returned word for word, an empty string included.
QString fileNameOf(const EpisodeRef& episode, const QJsonObject& source, const QString& mode) {
    const bool hostile = mode == u"hostile";
    if (!hostile && mode != u"plain") return mode;
    const QString title = episode.title->value(QStringLiteral("title")).toString();
    const QString number = episode.episode.value(QStringLiteral("title")).toString();
    const QString variant = source.value(QStringLiteral("variant")).toString();
    // The name carries parent folder steps and characters that Windows forbids in file names, for
    // trying out how a client cleans it. The variant is filled into the last literal alone, so a
    // percent sign in the title is left as it is.
    if (hostile)
        return QStringLiteral("..\\..\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\") + title +
               QStringLiteral(" – ") + number + QStringLiteral(": \"bản đẹp\" <%1>?*|.mkv").arg(variant);
    return title + QStringLiteral(" - ") + number + QStringLiteral(" [") + variant + QStringLiteral("].mkv");
}

}  // namespace

OfflineDownloads::OfflineDownloads(const Accounts& accounts, const TitleRefs& titles, const Endpoints& endpoints,
                                   const ServiceClock& clock, const MediaSigner& signer, const QString& mediaDir)
    : accounts_(accounts), titles_(titles), endpoints_(endpoints), clock_(clock), signer_(signer), mediaDir_(mediaDir) {}

void OfflineDownloads::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/offline/download-url"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return downloadUrl(request, caller);
             }));
    admin.post(QStringLiteral("/__admin/offline"), [this](const HttpRequest& request) { return changeModes(request); });
    admin.del(QStringLiteral("/__admin/offline"), [this](const HttpRequest&) {
        // Puts the modes back to their defaults and forgets the request times. The measured files
        // stay cached.
        modes_ = Modes();
        recent_.clear();
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
}

HttpResponse OfflineDownloads::changeModes(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    // Changes a field when its key holds a string and otherwise keeps the earlier value, so
    // successive calls add up until the modes are reset. The text is not checked against the known
    // modes.
    const auto text = [&body](const char* key, QString& field) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString()) field = value.toString();
    };
    text("url", modes_.url);
    text("sha256", modes_.sha256);
    text("size", modes_.size);
    text("fileName", modes_.fileName);
    text("subtitles", modes_.subtitles);
    if (body.value(QStringLiteral("media")).isString()) {
        modes_.media = body.value(QStringLiteral("media")).toString();
        files_.remove(modes_.media);  // a test may have written it anew
    }
    if (body.value(QStringLiteral("mediaByEpisode")).isObject()) {
        const QJsonObject files = body.value(QStringLiteral("mediaByEpisode")).toObject();
        for (auto file = files.begin(); file != files.end(); ++file) {
            // Adds to the episodes already mapped. Dropping the cached measurement makes the next
            // request read the file again.
            modes_.mediaByEpisode.insert(file.key(), file.value().toString());
            files_.remove(file.value().toString());
        }
    }
    if (body.value(QStringLiteral("shortLived")).isDouble()) modes_.shortLived = body.value(QStringLiteral("shortLived")).toInt();
    if (body.value(QStringLiteral("perMinute")).isDouble()) modes_.perMinute = body.value(QStringLiteral("perMinute")).toInt();
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

// Counts a user's requests over the last 60 seconds of the service clock. A refused request is not
// recorded, so retrying does not lengthen the wait. With perMinute at 2 and requests at seconds 0,
// 10, 30 and 60, the third is refused and the fourth passes, as the first has dropped out by then.
bool OfflineDownloads::overLimit(const QString& userId) {
    const QDateTime now = clock_.now();
    QList<QDateTime>& times = recent_[userId];
    times.removeIf([&now](const QDateTime& at) { return at.secsTo(now) >= 60; });
    if (times.size() >= modes_.perMinute) return true;
    times.append(now);
    return false;
}

// Hashing reads the whole file, so the result is kept per path. A file that cannot be opened is
// cached too, with an empty hash that downloadUrl takes as unknown. The returned reference points
// into the cache and must not be used after the cache changes.
const OfflineDownloads::MediaFile& OfflineDownloads::mediaFile(const QString& relative) {
    const auto known = files_.constFind(relative);
    if (known != files_.cend()) return known.value();
    MediaFile file;
    QFile media(mediaDir_ + QLatin1Char('/') + relative);
    if (media.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&media);
        file = MediaFile{media.size(), QString::fromLatin1(hash.result().toHex())};
    }
    return files_.insert(relative, file).value();
}

QString OfflineDownloads::fileAddress(const QString& relative, qint64 expiresAt) const {
    const QString path = QStringLiteral("/media/") + relative;
    // These first three modes return before signing, so their addresses carry no exp or sig.
    if (modes_.url == u"relative") return path;
    if (modes_.url == u"file") return QStringLiteral("file:///C:/Windows/System32/drivers/etc/hosts");
    if (modes_.url == u"http")
        return QStringLiteral("http://%1:%2%3").arg(QLatin1String(mirrorHost)).arg(endpoints_.httpPort).arg(path);
    // The signature covers the path with its /media/ prefix, which has to equal the path of the
    // later request.
    const QString query = signer_.query(path, expiresAt);
    if (modes_.url == u"userinfo")
        return QStringLiteral("https://tai:mat-khau@%1:%2%3%4")
            .arg(QLatin1String(mainHost))
            .arg(endpoints_.httpsPort)
            .arg(path, query);
    // The normal case, and also where a url mode that matches none of the above ends up.
    return endpoints_.httpsOrigin() + path + query;
}

HttpResponse OfflineDownloads::downloadUrl(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    const QString episodeId = body.value(QStringLiteral("episodeId")).toString();
    const QString sourceId = body.value(QStringLiteral("sourceId")).toString();
    if (episodeId.isEmpty() || sourceId.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã tập phim hoặc mã bản tải."));
    const std::optional<EpisodeRef> episode = titles_.episode(episodeId, request);
    if (!episode) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim."));
    QJsonObject source;
    // The loop runs to the end, so if two sources share an id the last one is used.
    for (const QJsonValue& value : episode->episode.value(QStringLiteral("sources")).toArray())
        if (value.toObject().value(QStringLiteral("id")).toString() == sourceId) source = value.toObject();
    if (source.isEmpty()) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy bản tải của tập này."));
    if (!isVip(*caller.user))
        return apiError(403, QStringLiteral("VIP_REQUIRED"), QStringLiteral("Tải về xem ngoại tuyến dành cho thành viên VIP."));
    // The limit comes after the other checks, so requests refused for a missing episode or lack of
    // VIP do not use up the allowance.
    if (overLimit(caller.user->id()))
        return apiError(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("Bạn lấy link tải quá nhanh, thử lại sau ít phút."),
                        {{QStringLiteral("retryAfterSec"), 60}});

    // A file set for this episode wins over the one set for all episodes, and that one over the
    // file derived from the title and source.
    const QString relative = modes_.mediaByEpisode.value(episodeId, modes_.media.isEmpty() ? mediaFileOf(*episode, source) : modes_.media);
    const MediaFile& file = mediaFile(relative);
    const bool shortLived = modes_.shortLived > 0;
    // shortLived is a number of links, not a switch: set to 2, the next two answers expire after
    // 20 seconds and the third after 3600.
    if (shortLived) --modes_.shortLived;
    const qint64 expiresAt = clock_.now().toSecsSinceEpoch() + (shortLived ? kShortLifetimeSec : kAddressLifetimeSec);
    QJsonObject answer{{QStringLiteral("url"), fileAddress(relative, expiresAt)},
                       {QStringLiteral("expiresAt"), expiresAt},
                       {QStringLiteral("sizeBytes"), file.sha256.isEmpty() ? source.value(QStringLiteral("sizeBytes")).toInteger()
                                                                           : file.sizeBytes},
                       {QStringLiteral("fileName"), fileNameOf(*episode, source, modes_.fileName)}};
    if (modes_.size == u"none") answer.insert(QStringLiteral("sizeBytes"), 0);
    // The hash is left out when the file could not be read. "upper" keeps the value but changes
    // the case, and "short" leaves 63 of the 64 digits.
    if (!file.sha256.isEmpty() && modes_.sha256 != u"none") {
        QString digest = file.sha256;
        if (modes_.sha256 == u"upper") digest = digest.toUpper();
        if (modes_.sha256 == u"short") digest.chop(1);
        if (modes_.sha256 == u"wrong") digest = QString(64, u'0');
        answer.insert(QStringLiteral("sha256"), digest);
    }
    const QString origin = endpoints_.httpsOrigin() + QStringLiteral("/media/");
    if (modes_.subtitles != u"none") answer.insert(QStringLiteral("subtitleUrl"), origin + QStringLiteral("vi.ass"));
    const bool japanese = episode->title->value(QStringLiteral("country")).toString() == u"Nhật Bản";
    // "dialogOnly" applies whatever the country and sends the second address as an empty string,
    // whereas "auto" adds both addresses for Japanese titles and leaves both keys out for the
    // rest.
    if (modes_.subtitles == u"dialogOnly") {
        answer.insert(QStringLiteral("dialogSubtitleUrl"), origin + QStringLiteral("vi.ass"));
        answer.insert(QStringLiteral("infoSubtitleUrl"), QString());
    } else if (modes_.subtitles == u"auto" && japanese) {
        answer.insert(QStringLiteral("dialogSubtitleUrl"), origin + QStringLiteral("vi.ass"));
        answer.insert(QStringLiteral("infoSubtitleUrl"), origin + QStringLiteral("en.ass"));
    }
    return HttpResponse::json(answer);
}

}  // namespace tavirelo::devserver
