/*
 * Gives the display texts and checks for comments as plain functions without shared state. Those
 * that take an error first look for an ApiException in the exception pointer and give the fallback
 * or nothing when there is none.
 */
#include "features/comments/comments_logic.h"

#include "core/network/api_exception.h"
#include "data/format/formatting.h"

namespace tavirelo::comments {

using namespace Qt::StringLiterals;

QString commentDisplayName(const CommentItem& comment, bool own) {
    if (own) return u"Bạn"_s;
    const QString name = comment.user.name.trimmed();
    return name.isEmpty() ? u"Người dùng"_s : name;
}

QString commentInitials(const QString& name) { return initialsOf(name); }

QString commentErrorMessage(const std::exception_ptr& error, const QString& fallback) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    if (!api) return fallback;
    if (api->isNetwork()) return u"Không có kết nối mạng. Vui lòng thử lại."_s;
    return api->message().isEmpty() ? fallback : api->message();
}

bool canSendComment(const QString& text) {
    // Counted after trimming, so blank text has length 0 and is refused, and outer spaces do not
    // use up the limit.
    const qsizetype length = text.trimmed().size();
    return length >= 1 && length <= kLongestComment;
}

std::optional<QDateTime> bannedUntilOf(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    if (!api || api->code() != u"COMMENT_BANNED"_s) return std::nullopt;
    const QJsonValue until = api->error().value(u"bannedUntil"_s);
    // Covers a missing field as well as one of another type.
    if (!until.isString()) return std::nullopt;
    const QDateTime time = QDateTime::fromString(until.toString(), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QString likeLabel(qint64 count) { return u"Thích · "_s + QString::number(std::max<qint64>(count, 0)); }

CommentItem toggledLike(const CommentItem& comment) {
    if (!comment.likeCount) return comment;
    const bool liked = !comment.likedByMe;
    // 4 not liked becomes 5 liked; liked with a count of 0 becomes 0 not liked, not -1.
    const qint64 count = std::max<qint64>(*comment.likeCount + (liked ? 1 : -1), 0);
    return comment.copyWith({.likeCount = count, .likedByMe = liked});
}

}  // namespace tavirelo::comments
