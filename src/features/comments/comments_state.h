#pragma once

// Everything the app knows about the comments of one title while it runs: the root comments page by page in
// the chosen order, the reply thread of each root, which threads are open, likes in flight, and the target
// of a deep link. One notifier per title, kept for the run (the title page's panel and the comments page
// share it) and started over when another viewer signs in, so no one sees the previous account's likes.
//
//     CommentsNotifier* comments = scope.notifier(commentsProvider(titleId));
//     comments->loadMore();
//     co_await comments->toggleLike(commentId);            // optimistic; a failure is rolled back, then thrown

#include "data/comments/comment.h"
#include "data/paging/paged.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::comments {

// The loaded replies of one root comment.
struct ReplyThread {
    QList<CommentItem> items;  // in the order of the service's pages
    qint64 page = 0;           // the last page loaded; 0 before the first
    qint64 limit = 0;          // the service's page size; 0 before the first page
    qint64 total = 0;          // the service's count, changed here by posting and deleting
    bool loading = false;
    std::exception_ptr error;  // the failure of the last page request

    struct Changes {
        std::optional<QList<CommentItem>> items;
        std::optional<qint64> total;
        std::optional<bool> loading;
        std::exception_ptr error;
        bool clearError = false;
    };
    // Page and limit stay; the error stays unless given, and clearError clears it whatever else is given.
    ReplyThread copyWith(Changes changes) const;

    friend bool operator==(const ReplyThread&, const ReplyThread&) = default;
};

// The reply threads by root comment id, in the order they were first stored.
class ReplyThreads {
public:
    const ReplyThread* find(const QString& rootId) const;
    // Replaces the thread of the id, or adds it at the end.
    void put(const QString& rootId, ReplyThread thread);
    void remove(const QString& rootId);
    const QStringList& order() const { return order_; }
    const ReplyThread& at(const QString& rootId) const { return *find(rootId); }
    bool isEmpty() const { return order_.isEmpty(); }

    friend bool operator==(const ReplyThreads&, const ReplyThreads&) = default;

private:
    QStringList order_;
    QHash<QString, ReplyThread> threads_;
};

struct CommentsState {
    PagedState<CommentItem> roots;  // starts loading, with nothing loaded
    ReplyThreads threads;
    QSet<QString> open;  // the root ids whose replies show
    CommentSort sort = CommentSort::newest;
    // The service delivers like counts: false until a loaded comment carries one, then true for good.
    bool supportsLikes = false;
    QSet<QString> likePending;  // comments with a like or unlike on its way
    std::optional<QString> highlightId;  // set by a deep link, never cleared

    friend bool operator==(const CommentsState&, const CommentsState&) = default;
};

// The existing comments in their order, then the incoming ones not seen before (by id; the first copy wins).
QList<CommentItem> mergeComments(const QList<CommentItem>& existing, const QList<CommentItem>& incoming);
// Some comment of the list carries a like count.
bool hasLikeData(const QList<CommentItem>& items);

class CommentsNotifier : public Notifier<CommentsState> {
    Q_OBJECT
public:
    explicit CommentsNotifier(QString movieId) : movieId_(std::move(movieId)) {}

    // The first page loads on the next turn.
    CommentsState build(Ref& ref) override;

    // The next page of roots when there is one and nothing loads; resolves when the load ends.
    QCoro::Task<> loadMore();
    // Repeats the failed root load: page 1 when nothing is loaded, else the next page.
    QCoro::Task<> retry();
    // Closes every thread and loads page 1 again; the roots stay on screen until it answers.
    QCoro::Task<> refresh();
    // Another order: the list empties (the total stays) and page 1 loads; the same order does nothing.
    QCoro::Task<> setSort(CommentSort sort);

    QCoro::Task<> openReplies(QString rootId);
    QCoro::Task<> toggleReplies(QString rootId);
    // The next page of a thread, or the page that failed.
    QCoro::Task<> loadMoreReplies(QString rootId);

    // Flips the viewer's like of every copy of the comment at once; the service's numbers replace the guess.
    // A failure puts the comment back and is thrown.
    QCoro::Task<> toggleLike(QString commentId);
    // A root comment (first in the list) or a reply (last in its thread, which opens). Failures are thrown.
    QCoro::Task<CommentPostResult> post(QString content, CommentUser author, std::optional<QString> parentId);
    // Deletes the viewer's comment (a reply names its root); failures are thrown.
    QCoro::Task<> remove(QString commentId, std::optional<QString> parentId);
    QCoro::Task<> report(QString commentId, QString reason);

    // A thread to open and a comment to highlight once they are loaded; an empty value keeps the one before.
    void openThreadWhenLoaded(const std::optional<QString>& threadId, const std::optional<QString>& highlightId);

    // The comment by id among the roots, then among the threads' replies.
    std::optional<CommentItem> find(const QString& commentId) const;

private:
    QCoro::Task<> loadRoots(qint64 page, bool reset);
    QCoro::Task<> loadReplies(QString rootId, qint64 page);
    QCoro::Task<> firstPage(AliveToken alive, quint64 generation);
    void setThread(const QString& rootId, const ReplyThread& thread);
    void tryOpenPending();
    void tryHighlight();

    QString movieId_;
    quint64 generation_ = 0;
    std::optional<QString> pendingThread_;
    std::optional<QString> pendingHighlight_;
};

// One notifier per title id, kept for the run.
inline const auto commentsProvider = NotifierProvider<CommentsNotifier>::family<QString>(QStringLiteral("commentsProvider"));

}  // namespace tavirelo::comments
