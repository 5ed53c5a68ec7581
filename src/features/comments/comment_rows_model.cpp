/*
 * Turns the comment state into one flat list of rows: each root, then the replies and status row
 * of its open thread, then a reply box if that root is being answered. CommentRowsBuilder caches
 * the rows by root and rebuilds a root only when something its rows depend on has changed.
 * CommentRowsModel::show() passes the list to replaceRows, matching rows by key, and data() serves
 * the fields by role. Anything new that affects a row must also take part in the builder's cache
 * test, or old rows stay on screen.
 */
#include "features/comments/comment_rows_model.h"

#include "data/format/formatting.h"
#include "features/comments/comments_logic.h"

namespace tavirelo::comments {

using namespace Qt::StringLiterals;

namespace {

// A missing or empty viewer id owns nothing, so it can't match a comment whose author id is empty.
bool ownedBy(const CommentItem& comment, const std::optional<QString>& viewerId) {
    return viewerId && !viewerId->isEmpty() && *viewerId == comment.user.id;
}

// Builds the reply rows; segmentRows() fills the root row itself because that one also carries the
// replies label.
CommentRow commentRow(const CommentsState& state, const CommentItem& comment, const QString& rootId, bool isReply,
                      const std::optional<QString>& viewerId) {
    CommentRowData row;
    row.key = comment.id;
    row.rootId = rootId;
    row.isReply = isReply;
    row.comment = comment;
    row.own = ownedBy(comment, viewerId);
    row.likePending = state.likePending.contains(comment.id);
    row.highlighted = state.highlightId == comment.id;
    return CommentRow(std::move(row));
}

// The thread's status row, or none: a spinner while it loads, the link to more, or its failure.
std::optional<QString> threadStatus(const ReplyThread* thread) {
    // An open root whose thread does not exist yet counts as loading. The order matters: loading
    // hides an earlier error, and an error hides the link to more.
    if (!thread || thread->loading) return u"loading"_s;
    if (thread->error) return u"error"_s;
    // With a limit of 20 and a total of 45, page 2 covers 40 and gives "more", while page 3 covers
    // 60 and gives no status row. A limit of 0 never offers more.
    if (thread->limit > 0 && thread->limit * thread->page < thread->total) return u"more"_s;
    return std::nullopt;
}

// The rows of one root comment: the root, its open thread's replies and status, and its reply box.
QList<CommentRow> segmentRows(const CommentsState& state, const CommentItem& root, const ReplyThread* thread, bool open,
                              const CommentRowsInput& input) {
    QList<CommentRow> rows;
    // From page 1 on, the thread's total replaces the root's own replyCount: a replyCount of 3
    // with a total of 5 is labelled with 5.
    const qint64 count = thread && thread->page >= 1 ? thread->total : root.replyCount;
    CommentRowData rootRow;
    rootRow.key = root.id;
    rootRow.rootId = root.id;
    rootRow.comment = root;
    rootRow.own = ownedBy(root, input.viewerId);
    rootRow.likePending = state.likePending.contains(root.id);
    rootRow.highlighted = state.highlightId == root.id;
    if (open) rootRow.repliesLabel = u"Ẩn trả lời"_s;
    else if (count > 0) rootRow.repliesLabel = u"Xem "_s + QString::number(count) + u" trả lời"_s;
    rows.append(CommentRow(std::move(rootRow)));

    if (open) {
        if (thread) {
            for (const CommentItem& reply : thread->items) rows.append(commentRow(state, reply, root.id, true, input.viewerId));
        }
        if (const std::optional<QString> status = threadStatus(thread)) {
            CommentRowData row;
            row.kind = CommentRow::Kind::threadStatus;
            // The prefix keeps this key apart from the root's own, since rows are matched by key
            // alone.
            row.key = u"status-"_s + root.id;
            row.rootId = root.id;
            row.threadStatus = *status;
            rows.append(CommentRow(std::move(row)));
        }
    }
    if (input.replyTargetId == root.id) {
        CommentRowData row;
        row.kind = CommentRow::Kind::replyBox;
        // The start text is part of the key, so a box reopened with another start text is a
        // different row, not the old box with new contents. Start text "@An" on root 7 gives
        // "reply-@An-7".
        row.key = u"reply-"_s + input.replyStartText + u'-' + root.id;
        row.rootId = root.id;
        row.replyHint = u"Trả lời "_s + commentDisplayName(root, ownedBy(root, input.viewerId));
        row.replyStartText = input.replyStartText;
        rows.append(CommentRow(std::move(row)));
    }
    return rows;
}

}  // namespace

QList<CommentRow> CommentRowsBuilder::build(const CommentsState& state, const CommentRowsInput& input) {
    // Ownership and the reply hint depend on the viewer, which the test for each segment below
    // does not compare, so a new viewer empties the whole cache.
    if (input.viewerId != viewerId_) {
        segments_.clear();
        rootsOf_.clear();
        viewerId_ = input.viewerId;
    }
    // The roots whose rows show a comment whose pending like or highlight changed.
    QSet<QString> touched;
    // The id may be a reply's, so the roots recorded for it are added too. A pending like on reply
    // r3 under root c1 touches both ids, and c1 is the one that matches a segment.
    const auto touch = [&](const QString& id) {
        touched.insert(id);
        touched.unite(rootsOf_.value(id));
    };
    if (state.likePending != pending_) {
        // Only ids that entered or left the set count: going from {a, b} to {b, c} touches c here
        // and a in the next loop, while b keeps its rows.
        for (const QString& id : state.likePending)
            if (!pending_.contains(id)) touch(id);
        for (const QString& id : std::as_const(pending_))
            if (!state.likePending.contains(id)) touch(id);
        pending_ = state.likePending;
    }
    if (state.highlightId != highlight_) {
        // Both ends of the change are touched, as the old comment must lose its mark and the new
        // one gain it.
        if (highlight_) touch(*highlight_);
        if (state.highlightId) touch(*state.highlightId);
        highlight_ = state.highlightId;
    }

    ++stamp_;
    QList<CommentRow> rows;
    rows.reserve(state.roots.items.size());
    for (const CommentItem& root : state.roots.items) {
        const ReplyThread* thread = state.threads.find(root.id);
        const bool open = state.open.contains(root.id);
        // None means no reply box, which differs from a box with an empty start text.
        const std::optional<QString> replyStart =
            input.replyTargetId == root.id ? std::optional(input.replyStartText) : std::nullopt;
        // The reference points into the hash, so nothing may be added to segments_ while it is in
        // use.
        Segment& segment = segments_[root.id];
        // A segment just added by the lookup has no stamp yet and is always built.
        const bool kept = segment.stamp != 0 && segment.open == open && segment.replyStartText == replyStart &&
                          !touched.contains(root.id) && (thread ? segment.thread == *thread : !segment.thread) &&
                          segment.root == root;
        if (!kept) {
            segment.root = root;
            segment.thread = thread ? std::optional(*thread) : std::nullopt;
            segment.open = open;
            segment.replyStartText = replyStart;
            segment.rows = segmentRows(state, root, thread, open, input);
            // Records under which root each comment is shown, for touch() to look up in later
            // builds. Entries stay when a reply disappears, which can cost a needless rebuild but
            // never a missed one.
            for (const CommentRow& row : std::as_const(segment.rows))
                if (row->kind == CommentRow::Kind::comment) rootsOf_[row->key].insert(root.id);
        }
        // Kept segments are stamped too, or the sweep below would drop them. With distinct root
        // ids, the hash outgrows the list only when it holds roots that are no longer listed.
        segment.stamp = stamp_;
        rows.append(segment.rows);
    }
    // Roots no longer listed (deleted, another order) leave the cache.
    if (segments_.size() > state.roots.items.size())
        segments_.removeIf([this](const QHash<QString, Segment>::iterator& it) { return it.value().stamp != stamp_; });
    return rows;
}

void CommentRowsModel::show(const CommentsState& state, const CommentRowsInput& input, const QDateTime& now) {
    // Set before the rows are replaced, so that data() calls made during the replacement already
    // use the new time.
    now_ = now;
    replaceRows(builder_.build(state, input), [](const CommentRow& a, const CommentRow& b) { return a->key == b->key; });
}

// Returns the first match in list order. A reply in a closed thread has no row and gives -1.
int CommentRowsModel::rowOf(const QString& commentId) const {
    const QList<CommentRow>& shown = rows();
    for (qsizetype row = 0; row < shown.size(); ++row)
        if (shown.at(row)->kind == CommentRow::Kind::comment && shown.at(row)->key == commentId) return int(row);
    return -1;
}

QVariantMap CommentRowsModel::commentMap(const CommentRowData& row) const {
    const CommentItem& comment = row.comment;
    // The time label is measured from the now_ of the last show(), so it ages only when show()
    // runs again. A missing like count is labelled as 0, and hasLikeCount lets the view tell it
    // from a real zero.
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
    const CommentRowData& row = *rows().at(index.row());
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
    // Other kinds answer with an empty map, so a delegate reading a field gets undefined instead
    // of an error.
    case CommentRole: return row.kind == CommentRow::Kind::comment ? QVariant(commentMap(row)) : QVariant(QVariantMap());
    case HighlightedRole: return row.highlighted;
    case RepliesLabelRole: return row.repliesLabel;
    case ThreadStatusRole: return row.threadStatus;
    case ReplyHintRole: return row.replyHint;
    case ReplyStartTextRole: return row.replyStartText;
    default: return {};
    }
}

// Delegates bind to these names as text, so the C++ compiler does not notice when a name changed
// here no longer matches the QML.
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
