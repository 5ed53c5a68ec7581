/*
 * Answers the /media/ addresses, either with a file from the root folder or with a redirect or
 * playlist built for the request. Plain files go through serve, which checks the name and returns
 * a response that carries the file's path and length instead of its bytes. The playlist handlers
 * build a small text body, and those based on the 720p variant share variantWithSegmentsAt, which
 * takes a function that turns a segment path into an address. The handlers are const and keep
 * nothing between requests, so they share just the root, the endpoints and the optional signer set
 * at construction.
 */
#include "media_files.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tavirelo::devserver {

namespace {

// The suffix is lowered before the lookup, so "MKV" and "mkv" give the same type. An unknown or
// empty suffix falls back to application/octet-stream.
QByteArray contentType(const QString& suffix) {
    static const QHash<QString, QByteArray> types{{QStringLiteral("m3u8"), "application/vnd.apple.mpegurl"},
                                                  {QStringLiteral("ts"), "video/mp2t"},
                                                  {QStringLiteral("mp4"), "video/mp4"},
                                                  {QStringLiteral("m4s"), "video/iso.segment"},
                                                  {QStringLiteral("mkv"), "video/x-matroska"},
                                                  {QStringLiteral("ass"), "text/x-ssa; charset=utf-8"},
                                                  {QStringLiteral("vtt"), "text/vtt; charset=utf-8"},
                                                  {QStringLiteral("jpg"), "image/jpeg"},
                                                  {QStringLiteral("mp3"), "audio/mpeg"}};
    return types.value(suffix.toLower(), "application/octet-stream");
}

HttpResponse notFound() {
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tệp."));
}

constexpr qint64 kTruncatedBytes = 4096;

// Playlists that name what a player must never open from the network: a local file, a generator, an edit list
// of a local file, and an HLS stream whose segment is a local file.
QByteArray unsafePlaylistBody(const QString& name) {
    if (name == u"file.m3u") return "#EXTM3U\nfile:///etc/hostname\n";
    if (name == u"lavfi.m3u") return "#EXTM3U\nlavfi://sine=frequency=440\n";
    if (name == u"edl.m3u") return "#EXTM3U\nedl://file:///etc/hostname\n";
    if (name == u"hls-file.m3u8")
        return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-PLAYLIST-TYPE:VOD\n"
               "#EXTINF:2.0,\nfile:///etc/hostname\n#EXT-X-ENDLIST\n";
    return {};
}

HttpResponse playlist(const QByteArray& body, const QByteArray& type = "application/vnd.apple.mpegurl") {
    HttpResponse response = HttpResponse::bytes(body, type);
    response.setHeader("Access-Control-Allow-Origin", "*");
    return response;
}

}  // namespace

// canonicalFilePath gives an empty string for a folder that does not exist, and serve and
// variantWithSegmentsAt answer 404 on that. The path is resolved once, so a folder created later
// is not picked up. The endpoints and the signer are kept by reference and pointer and must
// outlive this object.
MediaFiles::MediaFiles(const QString& root, const Endpoints& endpoints, const MediaSigner* signer)
    : endpoints_(endpoints), signer_(signer), root_(QFileInfo(root).canonicalFilePath()) {}

void MediaFiles::registerRoutes(Router& api) {
    api.get(QStringLiteral("/media/cleartext/redirect/{*file}"),
            [this](const HttpRequest& request) { return cleartextRedirect(request); });
    api.get(QStringLiteral("/media/cleartext/master.m3u8"),
            [this](const HttpRequest& request) { return cleartextPlaylist(request, false); });
    api.get(QStringLiteral("/media/cleartext/segments.m3u8"),
            [this](const HttpRequest& request) { return cleartextPlaylist(request, true); });
    api.get(QStringLiteral("/media/secure/redirect/{*file}"),
            [this](const HttpRequest& request) { return secureRedirect(request); });
    api.get(QStringLiteral("/media/redirected-segments/{scheme}.m3u8"),
            [this](const HttpRequest& request) { return redirectedSegmentsPlaylist(request); });
    api.get(QStringLiteral("/media/unsafe/{name}"),
            [this](const HttpRequest& request) { return unsafePlaylist(request); });
    api.get(QStringLiteral("/media/truncated/episode.mkv"),
            [this](const HttpRequest& request) { return truncated(request); });
    // This pattern also covers the narrower /media/ paths above, so it is registered after them.
    // Without a signer the check is skipped and the file is served directly.
    api.get(QStringLiteral("/media/{*file}"), [this](const HttpRequest& request) {
        if (signer_)
            if (std::optional<HttpResponse> refused = signer_->refusal(request)) return *refused;
        return serve(request);
    });
}

QString MediaFiles::cleartextAddress(const QString& relative) const {
    // The relative path is appended after the placeholders are filled, so a percent sign in it is
    // never read as a placeholder.
    return QStringLiteral("http://%1:%2/media/").arg(QLatin1String(mirrorHost)).arg(endpoints_.httpPort) + relative;
}

// The target is not looked up here: a redirect for a missing file still answers 302, and the 404
// comes from the address it leads to.
HttpResponse MediaFiles::cleartextRedirect(const HttpRequest& request) const {
    HttpResponse response = HttpResponse::bytes({}, "text/plain");
    response.status = 302;
    response.setHeader("Location", cleartextAddress(request.params[0]).toUtf8());
    return response;
}

HttpResponse MediaFiles::secureRedirect(const HttpRequest& request) const {
    HttpResponse response = HttpResponse::bytes({}, "text/plain");
    response.status = 302;
    response.setHeader("Location", (endpoints_.httpsOrigin(mirrorHost) + QStringLiteral("/media/") +
                                    request.params[0]).toUtf8());
    return response;
}

HttpResponse MediaFiles::cleartextPlaylist(const HttpRequest&, bool segments) const {
    if (!segments)
        return playlist("#EXTM3U\n#EXT-X-VERSION:3\n"
                        "#EXT-X-STREAM-INF:BANDWIDTH=1130800,RESOLUTION=854x480,CODECS=\"avc1.4d401e,mp4a.40.2\"\n" +
                        cleartextAddress(QStringLiteral("hls/480p/index.m3u8")).toUtf8() + "\n");
    return variantWithSegmentsAt([this](const QString& segment) { return cleartextAddress(segment); });
}

HttpResponse MediaFiles::redirectedSegmentsPlaylist(const HttpRequest& request) const {
    const QString scheme = request.params[0];
    if (scheme != u"https" && scheme != u"http")
        return notFound();
    // The first hop is https in both cases; the scheme picks which redirect route the segment goes
    // through, and so the protocol of the second hop. With "http", hls/720p/a.ts becomes the https
    // origin followed by /media/cleartext/redirect/hls/720p/a.ts.
    const QString redirect = endpoints_.httpsOrigin() +
                             (scheme == u"https" ? QStringLiteral("/media/secure/redirect/")
                                                 : QStringLiteral("/media/cleartext/redirect/"));
    return variantWithSegmentsAt([&](const QString& segment) { return redirect + segment; });
}

HttpResponse MediaFiles::variantWithSegmentsAt(const std::function<QString(const QString&)>& address) const {
    QFile variant(root_ + QStringLiteral("/hls/720p/index.m3u8"));
    // The root is tested first because an empty one would turn the path into /hls/720p/index.m3u8
    // at the top of the file system.
    if (root_.isEmpty() || !variant.open(QIODevice::ReadOnly))
        return notFound();
    QByteArrayList lines = variant.readAll().split('\n');
    // Segment lines are recognised by their .ts ending; tags and blank lines pass through as they
    // are. Splitting and joining on the same character keeps a final line break, since the last
    // piece is then empty.
    for (QByteArray& line : lines)
        if (line.endsWith(".ts"))
            line = address(QStringLiteral("hls/720p/") + QString::fromUtf8(line)).toUtf8();
    return playlist(lines.join('\n'));
}

HttpResponse MediaFiles::unsafePlaylist(const HttpRequest& request) const {
    const QString name = request.params[0];
    const QByteArray body = unsafePlaylistBody(name);
    // An empty body is how unsafePlaylistBody reports a name it does not know.
    if (body.isEmpty())
        return notFound();
    return playlist(body, name.endsWith(u".m3u8") ? "application/vnd.apple.mpegurl" : "audio/x-mpegurl");
}

HttpResponse MediaFiles::truncated(const HttpRequest& request) const {
    // This route has no placeholder, while serve takes the file name from params[0], so a copy of
    // the request is given one. The rest of the request stays as it came.
    HttpRequest whole = request;
    whole.params = {QStringLiteral("episode.mkv")};
    HttpResponse response = serve(whole);
    // The smaller value wins: a file of 10000 bytes is announced as 4096, one of 1000 bytes keeps
    // its length.
    response.fileLength = std::min(response.fileLength, kTruncatedBytes);
    return response;
}

HttpResponse MediaFiles::serve(const HttpRequest& request) const {
    const QString relative = request.params[0];
    const QStringList segments = relative.split(QLatin1Char('/'));
    // Each part between slashes must be an ordinary name. "a//b", a leading or trailing slash and
    // an empty path all yield an empty part and are refused, as are "." and "..".
    const bool plain = std::none_of(segments.cbegin(), segments.cend(), [](const QString& segment) {
        return segment.isEmpty() || segment == u"." || segment == u".." || segment.contains(QLatin1Char('\\')) ||
               segment.contains(QChar(0));
    });
    if (root_.isEmpty() || !plain)
        return notFound();
    const QFileInfo file(root_ + QLatin1Char('/') + relative);
    // The canonical path has symbolic links resolved, so a link inside the root that leads out of
    // it is refused. The slash after the root matters: without it, a root of /srv/media would also
    // accept /srv/media-old/a.ts.
    if (!file.isFile() || !file.canonicalFilePath().startsWith(root_ + QLatin1Char('/')))
        return notFound();
    HttpResponse response = HttpResponse::bytes({}, contentType(file.suffix()));
    response.filePath = file.canonicalFilePath();
    response.fileLength = file.size();
    response.rangeable = true;
    // The validators of this version of the file: its size and time of change.
    const QDateTime modified = file.lastModified();
    // Both numbers are in hexadecimal, the time in milliseconds: a file of 4096 bytes gets a tag
    // that starts with 1000. Rewriting the file changes the tag when its size or its change time
    // differs.
    response.setHeader("ETag", '"' + QByteArray::number(file.size(), 16) + '-' +
                                   QByteArray::number(modified.toMSecsSinceEpoch(), 16) + '"');
    response.setHeader("Last-Modified", httpDate(modified));
    response.setHeader("Access-Control-Allow-Origin", "*");
    return response;
}

}  // namespace tavirelo::devserver
