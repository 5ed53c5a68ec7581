#pragma once

#include "data/comments/comment.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

namespace network {
class ApiClient;
}

// Comments of titles on the service: reading works signed out (the token goes along when there is one),
// writing needs a signed-in viewer. Holds only the client, which outlives it; every failure is the call's
// ApiException. A comment id goes into the path as one percent-encoded segment; an id that cannot be one
// (empty, "." or "..") fails at once with NOT_FOUND.
class CommentRepository {
public:
    static constexpr qint64 kPageSize = 20;
    // Report reasons are cut to this many characters (code points).
    static constexpr qsizetype kLongestReason = 300;

    explicit CommentRepository(network::ApiClient& api) : api_(&api) {}

    QCoro::Task<CommentPage> list(QString movieId, qint64 page, CommentSort sort);
    QCoro::Task<CommentPage> replies(QString movieId, QString parentId, qint64 page);
    // A reply names the root comment of its thread as parent. The content is sent trimmed, even when that
    // leaves it empty (the service answers with its own error).
    QCoro::Task<CommentPostResult> post(QString movieId, QString content, std::optional<QString> parentId = std::nullopt);
    QCoro::Task<CommentLikeResult> like(QString id);
    QCoro::Task<CommentLikeResult> unlike(QString id);
    QCoro::Task<> remove(QString id);
    // The reason trimmed and cut to 300 characters; a blank reason sends the empty body.
    QCoro::Task<> report(QString id, QString reason);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
