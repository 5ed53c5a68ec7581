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

struct CommentRowData {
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

    friend bool operator==(const CommentRowData&, const CommentRowData&) = default;
};

// A row, shared between the rows of one change and the next while it stays the same: a list of thousands
// of rows is then rebuilt and compared by pointers, not field by field.
class CommentRow {
public:
    using Kind = CommentRowData::Kind;

    explicit CommentRow(CommentRowData data) : d_(std::make_shared<const CommentRowData>(std::move(data))) {}
    const CommentRowData* operator->() const { return d_.get(); }
    const CommentRowData& operator*() const { return *d_; }

    friend bool operator==(const CommentRow& a, const CommentRow& b) { return a.d_ == b.d_ || *a.d_ == *b.d_; }

private:
    std::shared_ptr<const CommentRowData> d_;
};

// What the rows show besides the state: who is signed in and where the reply box is.
struct CommentRowsInput {
    std::optional<QString> viewerId;
    QString replyTargetId;  // "" when no reply box is open
    QString replyStartText;
};

// The rows of a state, in order. The rows of a root comment (with its thread and reply box) are kept from
// the build before while nothing they show changed, so a like among thousands of comments builds a few rows.
class CommentRowsBuilder {
public:
    QList<CommentRow> build(const CommentsState& state, const CommentRowsInput& input);

private:
    struct Segment {
        CommentItem root;
        std::optional<ReplyThread> thread;
        bool open = false;
        std::optional<QString> replyStartText;  // the reply box under the root
        quint64 stamp = 0;
        QList<CommentRow> rows;
    };

    QHash<QString, Segment> segments_;  // by root id
    QHash<QString, QSet<QString>> rootsOf_;  // comment id → the roots whose rows show it (a copy may be in two)
    std::optional<QString> viewerId_;
    QSet<QString> pending_;
    std::optional<QString> highlight_;
    quint64 stamp_ = 0;
};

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

    // Takes the rows of the state; times are written against `now`.
    void show(const CommentsState& state, const CommentRowsInput& input, const QDateTime& now);
    // The row of the comment, -1 when it is not shown.
    int rowOf(const QString& commentId) const;

private:
    QVariantMap commentMap(const CommentRowData& row) const;

    CommentRowsBuilder builder_;
    QDateTime now_;
};

}  // namespace tavirelo::comments
