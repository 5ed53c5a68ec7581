#pragma once

// The flat list of rows that the comment views draw for a title: each root comment; under an open thread
// its loaded replies, then at most one status row (a spinner, "Xem thêm trả lời" or the failure with
// "Thử lại"); then the reply box when the viewer replies to that root. Rows change one by one (inserted,
// removed, changed in place), so a like or an opened thread keeps the view's position and delegates.
//
//     ListView { model: listState.rows; delegate: ... model.kind, model.comment.likeLabel ... }

#include "data/paging/diffed_rows_model.h"
#include "features/comments/comments_state.h"

#include <QtCore/QDateTime>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::comments {

struct CommentRow {
    enum class Kind { comment, threadStatus, replyBox };

    Kind kind = Kind::comment;
    QString key;  // unique and stable
    QString rootId;
    bool isReply = false;
    CommentItem comment;  // comment rows
    bool own = false;
    bool likePending = false;
    bool highlighted = false;
    QString repliesLabel;    // root rows: "" (no link), "Ẩn trả lời" or "Xem N trả lời"
    QString threadStatus;    // status rows: "loading", "more" or "error"
    QString replyHint;       // reply box rows
    QString replyStartText;  // reply box rows

    friend bool operator==(const CommentRow&, const CommentRow&) = default;
};

// What the rows show besides the state: who is signed in and where the reply box is.
struct CommentRowsInput {
    std::optional<QString> viewerId;
    QString replyTargetId;  // "" when no reply box is open
    QString replyStartText;
};

QList<CommentRow> commentRows(const CommentsState& state, const CommentRowsInput& input);

class CommentRowsModel : public DiffedRowsModel<CommentRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by CommentsListState")

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        RootIdRole,
        IsReplyRole,
        CommentRole,
        HighlightedRole,
        RepliesLabelRole,
        ThreadStatusRole,
        ReplyHintRole,
        ReplyStartTextRole,
    };

    using DiffedRowsModel::DiffedRowsModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the rows; times are written against `now`.
    void show(const QList<CommentRow>& rows, const QDateTime& now);
    // The row of the comment, -1 when it is not shown.
    int rowOf(const QString& commentId) const;

private:
    QVariantMap commentMap(const CommentRow& row) const;

    QDateTime now_;
};

}  // namespace tavirelo::comments
