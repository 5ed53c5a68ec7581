#include "features/comments/comment_rows_model.h"

#include "data/format/formatting.h"
#include "features/comments/comments_logic.h"

namespace tavirelo::comments {

using namespace Qt::StringLiterals;

namespace {

bool ownedBy(const CommentItem& comment, const std::optional<QString>& viewerId) {
    return viewerId && !viewerId->isEmpty() && *viewerId == comment.user.id;
}

CommentRow commentRow(const CommentsState& state, const CommentItem& comment, const QString& rootId, bool isReply,
                      const std::optional<QString>& viewerId) {
    CommentRow row;
    row.key = comment.id;
    row.rootId = rootId;
    row.isReply = isReply;
    row.comment = comment;
    row.own = ownedBy(comment, viewerId);
    row.likePending = state.likePending.contains(comment.id);
    row.highlighted = state.highlightId == comment.id;
    return row;
}

// The thread's status row, or none: a spinner while it loads, the link to more, or its failure.
std::optional<QString> threadStatus(const ReplyThread* thread) {
    if (!thread || thread->loading) return u"loading"_s;
    if (thread->error) return u"error"_s;
    if (thread->limit > 0 && thread->limit * thread->page < thread->total) return u"more"_s;
    return std::nullopt;
}

}  // namespace

QList<CommentRow> commentRows(const CommentsState& state, const CommentRowsInput& input) {
    QList<CommentRow> rows;
    rows.reserve(state.roots.items.size());
    for (const CommentItem& root : state.roots.items) {
        const ReplyThread* thread = state.threads.find(root.id);
        const bool open = state.open.contains(root.id);
        const qint64 count = thread && thread->page >= 1 ? thread->total : root.replyCount;
        CommentRow rootRow = commentRow(state, root, root.id, false, input.viewerId);
        if (open) rootRow.repliesLabel = u"Ẩn trả lời"_s;
        else if (count > 0) rootRow.repliesLabel = u"Xem "_s + QString::number(count) + u" trả lời"_s;
        rows.append(std::move(rootRow));

        if (open) {
            if (thread) {
                for (const CommentItem& reply : thread->items) rows.append(commentRow(state, reply, root.id, true, input.viewerId));
            }
            if (const std::optional<QString> status = threadStatus(thread)) {
                CommentRow row;
                row.kind = CommentRow::Kind::threadStatus;
                row.key = u"status-"_s + root.id;
                row.rootId = root.id;
                row.threadStatus = *status;
                rows.append(std::move(row));
            }
        }
        if (input.replyTargetId == root.id) {
            CommentRow row;
            row.kind = CommentRow::Kind::replyBox;
            row.key = u"reply-"_s + input.replyStartText + u'-' + root.id;
            row.rootId = root.id;
            row.replyHint = u"Trả lời "_s + commentDisplayName(root, ownedBy(root, input.viewerId));
            row.replyStartText = input.replyStartText;
            rows.append(std::move(row));
        }
    }
    return rows;
}

void CommentRowsModel::show(const QList<CommentRow>& rows, const QDateTime& now) {
    now_ = now;
    replaceRows(rows, [](const CommentRow& a, const CommentRow& b) { return a.key == b.key; });
}

int CommentRowsModel::rowOf(const QString& commentId) const {
    const QList<CommentRow>& shown = rows();
    for (qsizetype row = 0; row < shown.size(); ++row)
        if (shown.at(row).kind == CommentRow::Kind::comment && shown.at(row).comment.id == commentId) return int(row);
    return -1;
}

QVariantMap CommentRowsModel::commentMap(const CommentRow& row) const {
    const CommentItem& comment = row.comment;
    return {{u"id"_s, comment.id},
            {u"content"_s, comment.content.trimmed()},
            {u"displayName"_s, commentDisplayName(comment, row.own)},
            {u"initials"_s, commentInitials(commentDisplayName(comment, row.own))},
            {u"realm"_s, comment.user.realm.value_or(QString())},
            {u"petTitle"_s, comment.user.pet ? comment.user.pet->title : QString()},
            {u"timeLabel"_s, comment.createdAt.isValid() ? formatRelative(comment.createdAt, now_) : QString()},
            {u"hasLikeCount"_s, comment.likeCount.has_value()},
            {u"liked"_s, comment.likedByMe},
            {u"likeLabel"_s, likeLabel(comment.likeCount.value_or(0))},
            {u"own"_s, row.own},
            {u"likePending"_s, row.likePending}};
}

QVariant CommentRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CommentRow& row = rows().at(index.row());
    switch (role) {
    case KindRole:
        switch (row.kind) {
        case CommentRow::Kind::comment: return u"comment"_s;
        case CommentRow::Kind::threadStatus: return u"threadStatus"_s;
        case CommentRow::Kind::replyBox: return u"replyBox"_s;
        }
        return {};
    case KeyRole: return row.key;
    case RootIdRole: return row.rootId;
    case IsReplyRole: return row.isReply;
    case CommentRole: return row.kind == CommentRow::Kind::comment ? QVariant(commentMap(row)) : QVariant(QVariantMap());
    case HighlightedRole: return row.highlighted;
    case RepliesLabelRole: return row.repliesLabel;
    case ThreadStatusRole: return row.threadStatus;
    case ReplyHintRole: return row.replyHint;
    case ReplyStartTextRole: return row.replyStartText;
    default: return {};
    }
}

QHash<int, QByteArray> CommentRowsModel::roleNames() const {
    return {{KindRole, "kind"},
            {KeyRole, "key"},
            {RootIdRole, "rootId"},
            {IsReplyRole, "isReply"},
            {CommentRole, "comment"},
            {HighlightedRole, "highlighted"},
            {RepliesLabelRole, "repliesLabel"},
            {ThreadStatusRole, "threadStatus"},
            {ReplyHintRole, "replyHint"},
            {ReplyStartTextRole, "replyStartText"}};
}

}  // namespace tavirelo::comments
