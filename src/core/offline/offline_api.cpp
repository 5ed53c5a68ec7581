/*
 * Asks the service for a download address and turns its JSON answer into a checked
 * DownloadUrlInfo. downloadUrl posts the two ids and hands the answer to fromJson, which throws
 * when a required field is unusable and falls back to none or 0 for the optional ones. Addresses
 * all pass through secureAddress, so the file and its subtitles follow the same rule.
 */
#include "core/offline/offline_api.h"

#include "core/network/api_exception.h"
#include "core/offline/offline_item.h"

namespace tavirelo::offline {
namespace {

network::ApiException badAnswer() {
    return network::ApiException(QStringLiteral("BAD_RESPONSE"), QStringLiteral("Phản hồi link tải không hợp lệ."));
}

// An https address with a host and no user name; none for anything else.
std::optional<QUrl> secureAddress(const QJsonValue& value) {
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
    if (!value.isString()) return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

bool isFilledText(const QJsonValue& value) { return value.isString() && !value.toString().isEmpty(); }

}  // namespace

DownloadUrlInfo DownloadUrlInfo::fromJson(const QJsonObject& object) {
    const std::optional<QUrl> url = secureAddress(object.value(u"url"));
    const std::optional<qint64> expiresAt = wholeNumber(object.value(u"expiresAt"));
    const QJsonValue fileName = object.value(u"fileName");
    // Only these three fields can fail the answer; a bad size or hash below merely counts as not
    // given.
    if (!url || !expiresAt || !fileName.isString()) throw badAnswer();
    DownloadUrlInfo info;
    info.url = *url;
    info.subtitleUrl = secureAddress(object.value(u"subtitleUrl"));
    const QJsonValue dialog = object.value(u"dialogSubtitleUrl");
    const QJsonValue infoTrack = object.value(u"infoSubtitleUrl");
    // With only one of the two texts given, neither is read.
    if (isFilledText(dialog) && isFilledText(infoTrack)) {
        info.dialogSubtitleUrl = secureAddress(dialog);
        info.infoSubtitleUrl = secureAddress(infoTrack);
    }
    // The service's figure is in whole seconds, not milliseconds.
    info.expiresAt = QDateTime::fromSecsSinceEpoch(*expiresAt, Qt::UTC);
    info.sizeBytes = wholeNumber(object.value(u"sizeBytes")).value_or(0);
    info.sha256 = parseSha256Hex(object.value(u"sha256"));
    info.fileName = fileName.toString();
    return info;
}

std::optional<QString> parseSha256Hex(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 64) return std::nullopt;
    // The ranges are spelled out because QChar's own digit test also accepts digits of other
    // scripts. Lower-casing the result lets it be compared directly with the output of bytesToHex.
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) return std::nullopt;
    return text.toLower();
}

QString bytesToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// The ids are taken by value because the coroutine may outlive the caller's strings while it
// waits.
QCoro::Task<DownloadUrlInfo> ApiClientOfflineApi::downloadUrl(QString episodeId, QString sourceId) {
    const QJsonObject body{{QStringLiteral("episodeId"), episodeId}, {QStringLiteral("sourceId"), sourceId}};
    const QJsonObject answer = co_await api_.post(QStringLiteral("/offline/download-url"), body);
    co_return DownloadUrlInfo::fromJson(answer);
}

}  // namespace tavirelo::offline
