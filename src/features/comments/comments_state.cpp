/*
 * Keeps a title's comments in one CommentsState: the loaded pages of roots, the reply threads by
 * root, which threads are open and which likes await an answer. An action that changes it copies
 * state(), edits the copy and puts it back with setState(); after waiting for the service it
 * checks the ticket taken before the call and copies state() again, since other actions may have
 * changed it meanwhile. generation_ lets only the newest load of roots store its answer. Loaded
 * roots and replies then settle a requested thread or highlight that was waiting for them.
 */
#include "features/comments/comments_state.h"

#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/comments/comments_logic.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/next_turn.h"

namespace tavirelo::comments {

namespace {

// The list with every comment of the id replaced by change(comment).
template <typename Change>
QList<CommentItem> mapId(const QList<CommentItem>& items, const QString& commentId, const Change& change) {
    // Copies the list only when the comment is in it: a like touches one or two of thousands of rows.
    QList<CommentItem> mapped = items;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).id == commentId) mapped[i] = change(items.at(i));
    return mapped;
}

QList<CommentItem> without(const QList<CommentItem>& items, const QString& commentId) {
    QList<CommentItem> kept = items;
    kept.removeIf([&](const CommentItem& item) { return item.id == commentId; });
    return kept;
}

// The roots with the reply count of one root moved by `delta`, never below 0.
QList<CommentItem> withReplyCount(const QList<CommentItem>& roots, const QString& rootId, qint64 delta) {
    return mapId(roots, rootId, [delta](const CommentItem& root) {
        return root.copyWith({.replyCount = std::max<qint64>(root.replyCount + delta, 0)});
    });
}

// Puts change(comment) in place of every copy of the comment, among the roots and in every thread.
template <typename Change>
void updateItem(CommentsState& state, const QString& commentId, const Change& change) {
    state.roots = state.roots.copyWith({.items = mapId(state.roots.items, commentId, change)});
    // put() leaves the order as it is for a known root, so writing while walking order() adds
    // nothing to it.
    for (const QString& rootId : state.threads.order()) {
        const ReplyThread thread = state.threads.at(rootId);
        state.threads.put(rootId, thread.copyWith({.items = mapId(thread.items, commentId, change)}));
    }
}

}  // namespace

ReplyThread ReplyThread::copyWith(Changes changes) const {
    ReplyThread next = *this;
    if (changes.items) next.items = std::move(*changes.items);
    if (changes.total) next.total = *changes.total;
    if (changes.loading) next.loading = *changes.loading;
    // A null error in the changes means that the old one is kept, so clearing needs its own flag,
    // which wins when both are given.
    if (changes.clearError) next.error = nullptr;
    else if (changes.error) next.error = std::move(changes.error);
    return next;
}

const ReplyThread* ReplyThreads::find(const QString& rootId) const {
    const auto found = threads_.constFind(rootId);
    // Points into the hash, so it holds only until the threads change; callers take what they need
    // from it before writing.
    return found == threads_.cend() ? nullptr : &*found;
}

void ReplyThreads::put(const QString& rootId, ReplyThread thread) {
    // Replacing a thread keeps its place; order_ holds each root once, in the order first added.
    if (!threads_.contains(rootId)) order_.append(rootId);
    threads_.insert(rootId, std::move(thread));
}

void ReplyThreads::remove(const QString& rootId) {
    if (threads_.remove(rootId)) order_.removeOne(rootId);
}

// Keeps the existing items in place and appends incoming ones with a new id: [a, b] with [b, c]
// gives [a, b, c], with the existing b. This absorbs the overlap when pages shift between two
// loads, and repeats inside incoming.
QList<CommentItem> mergeComments(const QList<CommentItem>& existing, const QList<CommentItem>& incoming) {
    QList<CommentItem> merged = existing;
    QSet<QString> seen;
    seen.reserve(existing.size() + incoming.size());
    for (const CommentItem& item : existing) seen.insert(item.id);
    for (const CommentItem& item : incoming) {
        if (seen.contains(item.id)) continue;
        seen.insert(item.id);
        merged.append(item);
    }
    return merged;
}

bool hasLikeData(const QList<CommentItem>& items) {
    return std::any_of(items.cbegin(), items.cend(), [](const CommentItem& item) { return item.likeCount.has_value(); });
}

CommentsState CommentsNotifier::build(Ref& ref) {
    // Another viewer starts the title's comments over: their likes are not the previous account's.
    auth::watchSignedInUserId(ref);
    // Raising the generation drops the answer of a load begun before this rebuild.
    const quint64 generation = ++generation_;
    runDetached(firstPage(ticket(), generation));
    return CommentsState{};
}

QCoro::Task<> CommentsNotifier::firstPage(AliveToken alive, quint64 generation) {
    // Lets build() return its empty state before loadRoots() reads and sets it.
    co_await nextTurn();
    // A refresh or sort change made during that turn has raised generation_ and loads page 1
    // itself.
    if (!alive || generation != generation_) co_return;
    co_await loadRoots(1, true);
}

// Loads one page of roots: with reset it replaces the list, otherwise it is appended. Each call
// takes a new generation, so a page 2 still under way when the sort changes is dropped, its
// failure included.
QCoro::Task<> CommentsNotifier::loadRoots(qint64 page, bool reset) {
    const quint64 generation = ++generation_;
    CommentsState loading = state();
    loading.roots = loading.roots.copyWith({.loading = reset, .loadingMore = !reset, .clearError = true});
    setState(loading);

    const AliveToken alive = ticket();
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    const CommentSort sort = state().sort;
    std::optional<CommentPage> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository->list(movieId_, page, sort);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != generation_) co_return;

    CommentsState next = state();
    if (failure) {
        // Items and page stay as they were, so retry() can ask for the same page again.
        next.roots = next.roots.copyWith({.loading = false, .loadingMore = false, .error = failure});
        setState(next);
        co_return;
    }
    // Once on it stays on; a page that is empty or without counts does not turn it off.
    next.supportsLikes = next.supportsLikes || hasLikeData(answer->items);
    PagedState<CommentItem> roots;
    roots.items = reset ? answer->items : mergeComments(next.roots.items, answer->items);
    roots.page = answer->page;
    roots.limit = answer->limit;
    roots.total = answer->total;
    roots.loading = false;
    next.roots = std::move(roots);
    setState(next);
    tryOpenPending();
}

QCoro::Task<> CommentsNotifier::loadMore() {
    const PagedState<CommentItem>& roots = state().roots;
    if (roots.loading || roots.loadingMore || roots.limit <= 0 || roots.limit * roots.page >= roots.total) co_return;
    co_await loadRoots(roots.page + 1, false);
}

QCoro::Task<> CommentsNotifier::retry() {
    const PagedState<CommentItem>& roots = state().roots;
    // When loading page 3 fails, roots.page is still 2, so the second branch asks for 3 again.
    if (roots.items.isEmpty()) co_await loadRoots(1, true);
    else co_await loadRoots(roots.page + 1, false);
}

QCoro::Task<> CommentsNotifier::refresh() {
    CommentsState next = state();
    next.threads = {};
    next.open.clear();
    setState(next);
    co_await loadRoots(1, true);
}

QCoro::Task<> CommentsNotifier::setSort(CommentSort sort) {
    if (sort == state().sort) co_return;
    CommentsState next = state();
    // loadRoots() reads the sort from the state, so it is stored before the load; the emptied
    // roots keep the old order from showing meanwhile.
    next.sort = sort;
    next.threads = {};
    next.open.clear();
    PagedState<CommentItem> roots;
    roots.total = next.roots.total;  // shown while the new order loads
    next.roots = std::move(roots);
    setState(next);
    co_await loadRoots(1, true);
}

void CommentsNotifier::setThread(const QString& rootId, const ReplyThread& thread) {
    CommentsState next = state();
    next.threads.put(rootId, thread);
    setState(next);
}

// Takes the id by value, as the coroutine may run on after the caller's string is gone. Loads page
// 1 only when no page has come yet and none is on its way, so a thread closed and opened again
// shows its kept replies without a request.
QCoro::Task<> CommentsNotifier::openReplies(QString rootId) {
    CommentsState next = state();
    next.open.insert(rootId);
    setState(next);
    const ReplyThread* thread = state().threads.find(rootId);
    if (!thread || (thread->page < 1 && !thread->loading)) co_await loadReplies(rootId, 1);
}

QCoro::Task<> CommentsNotifier::toggleReplies(QString rootId) {
    if (state().open.contains(rootId)) {
        CommentsState next = state();
        next.open.remove(rootId);  // the thread's data stays
        setState(next);
        co_return;
    }
    co_await openReplies(rootId);
}

QCoro::Task<> CommentsNotifier::loadMoreReplies(QString rootId) {
    const ReplyThread* stored = state().threads.find(rootId);
    const ReplyThread thread = stored ? *stored : ReplyThread{};
    if (thread.loading) co_return;
    // An error lets the call through even when the counts say the thread is complete. Otherwise
    // page 1 with limit 10 and total 12 goes on to page 2, and with total 10 it stops.
    if (thread.page > 0 && !thread.error && (thread.limit < 1 || thread.page * thread.limit >= thread.total)) co_return;
    co_await loadReplies(rootId, thread.page < 1 ? 1 : thread.page + 1);
}

QCoro::Task<> CommentsNotifier::loadReplies(QString rootId, qint64 page) {
    const ReplyThread* stored = state().threads.find(rootId);
    const ReplyThread base = stored ? *stored : ReplyThread{};
    // Marks the thread as loading before the wait; openReplies() and loadMoreReplies() start
    // nothing more for it meanwhile.
    setThread(rootId, base.copyWith({.loading = true, .clearError = true}));

    const AliveToken alive = ticket();
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    std::optional<CommentPage> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository->replies(movieId_, rootId, page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;

    CommentsState next = state();
    const ReplyThread* now = next.threads.find(rootId);
    // Taken from the state after the wait, so a later page joins the thread as it is now; base
    // serves when the thread was dropped in between.
    const ReplyThread current = now ? *now : base;
    if (failure) {
        next.threads.put(rootId, current.copyWith({.loading = false, .error = failure}));
        setState(next);
        co_return;
    }
    next.supportsLikes = next.supportsLikes || hasLikeData(answer->items);
    ReplyThread loaded;
    loaded.items = mergeComments(page == 1 ? QList<CommentItem>() : current.items, answer->items);
    loaded.page = answer->page;
    loaded.limit = answer->limit;
    loaded.total = answer->total;
    next.threads.put(rootId, std::move(loaded));
    setState(next);
    tryHighlight();
}

std::optional<CommentItem> CommentsNotifier::find(const QString& commentId) const {
    const CommentsState& current = state();
    const auto byId = [&](const CommentItem& item) { return item.id == commentId; };
    const auto root = std::find_if(current.roots.items.cbegin(), current.roots.items.cend(), byId);
    if (root != current.roots.items.cend()) return *root;
    for (const QString& rootId : current.threads.order()) {
        const QList<CommentItem>& replies = current.threads.at(rootId).items;
        const auto reply = std::find_if(replies.cbegin(), replies.cend(), byId);
        if (reply != replies.cend()) return *reply;
    }
    return std::nullopt;
}

// Shows the new like at once and settles it with the answer: 4 not liked shows as 5 liked, then
// takes the service's count, or returns to 4 not liked on failure. likePending turns a second tap
// away until then.
QCoro::Task<> CommentsNotifier::toggleLike(QString commentId) {
    const std::optional<CommentItem> before = find(commentId);
    if (!before || !before->likeCount || state().likePending.contains(commentId)) co_return;
    const CommentItem toggled = toggledLike(*before);
    CommentsState guessed = state();
    updateItem(guessed, commentId, [&toggled](const CommentItem&) { return toggled; });
    guessed.likePending.insert(commentId);
    setState(guessed);

    const AliveToken alive = ticket();
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    std::optional<CommentLikeResult> answer;
    std::exception_ptr failure;
    try {
        if (toggled.likedByMe) answer = co_await repository->like(commentId);
        else answer = co_await repository->unlike(commentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        // Only the two like fields are settled, so other changes to the comment during the wait
        // survive.
        const CommentChanges settled = answer ? CommentChanges{.likeCount = answer->likeCount, .likedByMe = answer->liked}
                                              : CommentChanges{.likeCount = before->likeCount, .likedByMe = before->likedByMe};
        CommentsState next = state();
        updateItem(next, commentId, [&settled](const CommentItem& item) { return item.copyWith(settled); });
        next.likePending.remove(commentId);
        setState(next);
    }
    // Thrown on after the like is set back, so the caller can report it.
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<CommentPostResult> CommentsNotifier::post(QString content, CommentUser author, std::optional<QString> parentId) {
    const AliveToken alive = ticket();
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    Clock* clock = ref().read(clockProvider);
    const CommentPostResult answer = co_await repository->post(movieId_, content, parentId);
    // The service has already taken the comment, so the caller gets the answer even when the state
    // can no longer be changed.
    if (!alive) co_return answer;

    CommentItem comment;
    comment.id = answer.id;
    comment.content = content.trimmed();
    comment.createdAt = answer.createdAt.isValid() ? answer.createdAt : clock->nowUtc();
    comment.user = std::move(author);
    // Without like support the count stays unset, and toggleLike() then ignores the comment.
    if (state().supportsLikes) comment.likeCount = 0;

    CommentsState next = state();
    if (!parentId) {
        // Passing the new comment as the existing list puts it first; a reply, below, goes last.
        next.roots = next.roots.copyWith({.items = mergeComments({comment}, next.roots.items), .total = next.roots.total + 1});
    } else {
        const ReplyThread* stored = next.threads.find(*parentId);
        const ReplyThread thread = stored ? *stored : ReplyThread{};
        next.threads.put(*parentId, thread.copyWith({.items = mergeComments(thread.items, {comment}), .total = thread.total + 1}));
        // Opened so the new reply is in view even if its thread was closed.
        next.open.insert(*parentId);
        next.roots = next.roots.copyWith({.items = withReplyCount(next.roots.items, *parentId, 1)});
    }
    setState(next);
    co_return answer;
}

QCoro::Task<> CommentsNotifier::remove(QString commentId, std::optional<QString> parentId) {
    const AliveToken alive = ticket();
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    // Unlike with a like, nothing changes before the service agrees; a failure leaves through here
    // with the state untouched.
    co_await repository->remove(commentId);
    if (!alive) co_return;

    CommentsState next = state();
    if (!parentId) {
        next.roots = next.roots.copyWith(
            {.items = without(next.roots.items, commentId), .total = std::max<qint64>(next.roots.total - 1, 0)});
        next.open.remove(commentId);
        next.threads.remove(commentId);
    } else {
        // The thread may not be loaded; the root's reply count drops either way.
        if (const ReplyThread* thread = next.threads.find(*parentId)) {
            next.threads.put(*parentId, thread->copyWith({.items = without(thread->items, commentId),
                                                          .total = std::max<qint64>(thread->total - 1, 0)}));
        }
        next.roots = next.roots.copyWith({.items = withReplyCount(next.roots.items, *parentId, -1)});
    }
    setState(next);
}

QCoro::Task<> CommentsNotifier::report(QString commentId, QString reason) {
    CommentRepository* repository = ref().read(commentRepositoryProvider);
    // Touches no state; a failure goes to the caller.
    co_await repository->report(commentId, reason);
}

void CommentsNotifier::openThreadWhenLoaded(const std::optional<QString>& threadId, const std::optional<QString>& highlightId) {
    if (threadId && !threadId->isEmpty()) pendingThread_ = threadId;
    if (highlightId && !highlightId->isEmpty()) pendingHighlight_ = highlightId;
    tryOpenPending();
}

void CommentsNotifier::tryOpenPending() {
    tryHighlight();
    if (!pendingThread_) return;
    const QString threadId = *pendingThread_;
    const QList<CommentItem>& roots = state().roots.items;
    // The thread waits until a loaded page holds its root; no further pages are requested for it
    // here.
    if (std::none_of(roots.cbegin(), roots.cend(), [&](const CommentItem& root) { return root.id == threadId; })) return;
    // Cleared before opening, so a later page does not open the thread again after the viewer
    // closes it.
    pendingThread_.reset();
    if (!state().open.contains(threadId)) runDetached(openReplies(threadId));
}

void CommentsNotifier::tryHighlight() {
    // Stays pending until the comment is among the roots or loaded replies, then moves into the
    // state once.
    if (!pendingHighlight_ || !find(*pendingHighlight_)) return;
    CommentsState next = state();
    next.highlightId = std::exchange(pendingHighlight_, std::nullopt);
    setState(next);
}

}  // namespace tavirelo::comments
