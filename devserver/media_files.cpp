#include "media_files.h"

#include <QtCore/QFileInfo>

namespace tavirelo::devserver {

namespace {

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

}  // namespace

MediaFiles::MediaFiles(const QString& root) : root_(QFileInfo(root).canonicalFilePath()) {}

void MediaFiles::registerRoutes(Router& api) {
    api.get(QStringLiteral("/media/{*file}"), [this](const HttpRequest& request) { return serve(request); });
}

HttpResponse MediaFiles::serve(const HttpRequest& request) const {
    const QString relative = request.params[0];
    const QStringList segments = relative.split(QLatin1Char('/'));
    const bool plain = std::none_of(segments.cbegin(), segments.cend(), [](const QString& segment) {
        return segment.isEmpty() || segment == u"." || segment == u".." || segment.contains(QLatin1Char('\\')) ||
               segment.contains(QChar(0));
    });
    if (root_.isEmpty() || !plain)
        return notFound();
    const QFileInfo file(root_ + QLatin1Char('/') + relative);
    if (!file.isFile() || !file.canonicalFilePath().startsWith(root_ + QLatin1Char('/')))
        return notFound();
    HttpResponse response = HttpResponse::bytes({}, contentType(file.suffix()));
    response.filePath = file.canonicalFilePath();
    response.fileLength = file.size();
    response.rangeable = true;
    response.setHeader("Access-Control-Allow-Origin", "*");
    return response;
}

}  // namespace tavirelo::devserver
