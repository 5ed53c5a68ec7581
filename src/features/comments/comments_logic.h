#pragma once

// The small rules and texts of a title's comments that the state and the views share.

#include "data/comments/comment.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <exception>
#include <optional>

namespace tavirelo::comments {

// The longest comment, in UTF-16 code units.
inline constexpr qsizetype kLongestComment = 1000;

// "Bạn" for the viewer's own comment, else the author's name trimmed, or "Người dùng" without one.
QString commentDisplayName(const CommentItem& comment, bool own);
// The first letters (upper case) of the first and last words of the name; "?" for a blank name.
QString commentInitials(const QString& name);
// What a failed comment call shows: the network text, the service's message, or the fallback.
QString commentErrorMessage(const std::exception_ptr& error,
                            const QString& fallback = QStringLiteral("Không gửi được bình luận. Vui lòng thử lại."));
// 1 to 1000 characters once trimmed.
bool canSendComment(const QString& text);
// The end of a comment ban ("COMMENT_BANNED" with a readable "bannedUntil"); none otherwise.
std::optional<QDateTime> bannedUntilOf(const std::exception_ptr& error);
// "Thích · N", a negative count shown as 0.
QString likeLabel(qint64 count);
// The comment as the viewer's tap leaves it: liked flips and the count follows (never below 0); a comment
// without a like count stays as it is.
CommentItem toggledLike(const CommentItem& comment);

}  // namespace tavirelo::comments
