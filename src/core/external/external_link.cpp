/*
 * Asks the API for an episode's external address and turns the JSON answer into an ExternalLink.
 * The media address is the one required field: without it the whole answer is refused, while the
 * other fields fall back to empty or to a default.
 */
#include "core/external/external_link.h"

#include <QtCore/QUrl>

#include <cmath>

namespace tavirelo::external {

namespace {

std::optional<QString> httpsText(const QJsonValue& value) {
    const QString text = value.toString();
    return value.isString() && isHttpsAddress(text) ? std::optional(text) : std::nullopt;
}

std::optional<qint64> positiveWhole(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // Written as !(number > 0) so that NaN is refused too. The upper bound lies below 2^53, where
    // a double still holds whole numbers exactly and the cast to qint64 cannot overflow.
    if (!(number > 0) || !std::isfinite(number) || number >= 9e15) return std::nullopt;
    const auto whole = qint64(std::floor(number));
    // 1536.7 becomes 1536, but 0.5 floors to 0 and counts as no value.
    return whole > 0 ? std::optional(whole) : std::nullopt;
}

}  // namespace

bool isHttpsAddress(const QString& address) {
    if (!address.startsWith(u"https://")) return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

std::optional<ExternalLink> readExternalLink(const QJsonObject& answer) {
    const std::optional<QString> url = httpsText(answer.value(u"url"));
    if (!url) return std::nullopt;
    // A missing "source", or one that is not an object, reads as an empty object: the kind is then
    // "mkv", and size and duration stay empty.
    const QJsonObject source = answer.value(u"source").toObject();
    ExternalLink link;
    link.url = *url;
    link.subtitleUrl = httpsText(answer.value(u"subtitleUrl"));
    link.kind = source.value(u"kind").toString() == u"hls" ? QStringLiteral("hls") : QStringLiteral("mkv");
    link.sizeBytes = positiveWhole(source.value(u"sizeBytes"));
    link.durationSec = positiveWhole(source.value(u"durationSec"));
    link.remuxUrl = httpsText(answer.value(u"remuxUrl"));
    return link;
}

QCoro::Task<ExternalLink> ExternalLinkService::fetch(QString episodeId) {
    const QJsonObject body{{QStringLiteral("episodeId"), episodeId}, {QStringLiteral("external"), true}};
    const QJsonObject answer = co_await api_.post(QStringLiteral("/play"), body);
    std::optional<ExternalLink> link = readExternalLink(answer);
    if (!link) throw network::ApiException::badResponse();
    co_return *link;
}

}  // namespace tavirelo::external
