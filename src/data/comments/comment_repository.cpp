/*
 * Sends comment requests through the API client and turns the answers into the comment types. Root
 * comments and replies are read from the same path and told apart by parentId. Requests about one
 * existing comment build their path with commentPath, which refuses an unusable id before anything
 * is sent. The methods are coroutines that take their arguments by value, so these stay valid
 * while a request is awaited.
 */
#include "data/comments/comment_repository.h"

#include "core/network/api_client.h"
#include "data/catalog/catalog_repository.h"

namespace tavirelo {

using network::ApiException;
using network::ApiAuth;
using network::HttpQuery;

namespace {

// Throws NOT_FOUND with status 404 for an id that cannot be a segment: empty, "." or "..". Only
// the id is encoded; rest is appended as it is and must bring its own slash. Id "a/b" with "/like"
// gives "/comments/a%2Fb/like".
QString commentPath(const QString& id, const QString& rest = {}) {
    const std::optional<QString> segment = encodePathSegment(id);
    if (!segment) throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy bình luận."), 404);
    return QStringLiteral("/comments/") + *segment + rest;
}

// The first `count` code points, so a character outside the basic plane is never split.
QString firstCodePoints(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken) {
        // A surrogate pair advances by two units, a lone surrogate by one; the size check keeps
        // the look-ahead inside the text. With a count of 2, the letter "a" followed by an emoji
        // ends at unit 3.
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace

QCoro::Task<CommentPage> CommentRepository::list(QString movieId, qint64 page, CommentSort sort) {
    HttpQuery query{{QStringLiteral("movieId"), movieId},
                    {QStringLiteral("page"), QString::number(page)},
                    {QStringLiteral("limit"), QString::number(kPageSize)}};
    if (sort != CommentSort::newest) query.append({QStringLiteral("sort"), commentSortWireValue(sort)});
    co_return CommentPage::fromJson(co_await api_->get(QStringLiteral("/comments"), query, ApiAuth::optional));
}

QCoro::Task<CommentPage> CommentRepository::replies(QString movieId, QString parentId, qint64 page) {
    const HttpQuery query{{QStringLiteral("movieId"), movieId},
                          {QStringLiteral("parentId"), parentId},
                          {QStringLiteral("page"), QString::number(page)},
                          {QStringLiteral("limit"), QString::number(kPageSize)}};
    co_return CommentPage::fromJson(co_await api_->get(QStringLiteral("/comments"), query, ApiAuth::optional));
}

QCoro::Task<CommentPostResult> CommentRepository::post(QString movieId, QString content, std::optional<QString> parentId) {
    QJsonObject body{{QStringLiteral("movieId"), movieId}, {QStringLiteral("content"), content.trimmed()}};
    // For a root comment the key is left out rather than sent as null.
    if (parentId) body.insert(QStringLiteral("parentId"), *parentId);
    co_return CommentPostResult::fromJson(co_await api_->post(QStringLiteral("/comments"), body));
}

QCoro::Task<CommentLikeResult> CommentRepository::like(QString id) {
    const QString path = commentPath(id, QStringLiteral("/like"));
    co_return CommentLikeResult::fromJson(co_await api_->post(path, QJsonObject()));
}

QCoro::Task<CommentLikeResult> CommentRepository::unlike(QString id) {
    co_return CommentLikeResult::fromJson(co_await api_->del(commentPath(id, QStringLiteral("/like"))));
}

QCoro::Task<> CommentRepository::remove(QString id) {
    // The answer is ignored, but a failure of the awaited request still reaches the caller.
    co_await api_->del(commentPath(id));
}

QCoro::Task<> CommentRepository::report(QString id, QString reason) {
    const QString path = commentPath(id, QStringLiteral("/report"));
    // Trimmed before it is shortened, so leading blanks do not use up the allowed length.
    const QString trimmed = reason.trimmed();
    QJsonObject body;
    // A blank reason is left out, and the report is then sent with an empty object.
    if (!trimmed.isEmpty()) body.insert(QStringLiteral("reason"), firstCodePoints(trimmed, kLongestReason));
    co_await api_->post(path, body);
}

}  // namespace tavirelo
