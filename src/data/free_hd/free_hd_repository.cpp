/*
 * Turns the free catalogue's reads into GET requests and their JSON answers into lists, titles and
 * episodes. Each read prepares its path and query first and then goes through get(), the one place
 * that looks for the switch-off code. The answer comes back as a JSON object and is parsed by the
 * type it belongs to.
 */
#include "data/free_hd/free_hd_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "data/catalog/path_segment.h"

namespace tavirelo {

using network::ApiException;

namespace {

const QString kOffCode = QStringLiteral("HOAT_HINH_TAT");

// "/hoat-hinh/<slug>", the slug as one path segment.
QString titlePath(const QString& slug) {
    const std::optional<QString> segment = encodePathSegment(slug);
    if (!segment) throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim"), 404);
    return QStringLiteral("/hoat-hinh/") + *segment;
}

}  // namespace

network::HttpQuery FreeHdQuery::toQuery(qint64 limit, qint64 page) const {
    network::HttpQuery query;
    // Only the text that is sent is trimmed. The query object keeps q as it was given, so "a" and
    // " a " are two different keys that send the same request.
    const QString text = q.trimmed();
    if (!text.isEmpty()) query.append({QStringLiteral("q"), text});
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    return query;
}

QCoro::Task<Paged<FreeHdCard>> ApiFreeHdRepository::list(FreeHdQuery query, qint64 page, qint64 limit) {
    const QJsonObject answer = co_await get(QStringLiteral("/hoat-hinh"), query.toQuery(limit, page));
    co_return Paged<FreeHdCard>::fromJson(answer, &FreeHdCard::fromJson, limit);
}

QCoro::Task<FreeHdDetail> ApiFreeHdRepository::detail(QString slug) {
    const QString path = titlePath(slug);
    const network::HttpQuery noQuery;
    co_return FreeHdDetail::fromJson(co_await get(path, noQuery));
}

QCoro::Task<FreeHdPlay> ApiFreeHdRepository::episode(QString slug, QString key) {
    // The key is checked before the slug, so when both are unusable the error speaks of the
    // episode and not of the title. Slug "abc" with key "12" gives "/hoat-hinh/abc/12".
    const std::optional<QString> keySegment = encodePathSegment(key);
    if (!keySegment) {
        throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim"), 404);
    }
    const QString path = titlePath(slug) + QLatin1Char('/') + *keySegment;
    const network::HttpQuery noQuery;
    co_return FreeHdPlay::fromJson(co_await get(path, noQuery));
}

QCoro::Task<QJsonObject> ApiFreeHdRepository::get(QString path, network::HttpQuery query) {
    // Copied into the coroutine's own frame before the wait, so the catch block below reads no
    // member of a repository that may have been destroyed while the request ran.
    std::function<void()> onOff = onOff_;
    try {
        co_return co_await api_->get(std::move(path), std::move(query), network::ApiAuth::none);
    } catch (const ApiException& error) {
        // An empty onOff is allowed and skipped. The callback runs before the rethrow, so whatever
        // it records is already in place when the caller sees the error.
        if (error.code() == kOffCode && onOff) onOff();
        throw;
    }
}

}  // namespace tavirelo
