/*
 * Turns the shared comments state of one title into rows and change signals for QML, and passes
 * the view's actions to that title's notifier. attach() sets the scope, then listens to the viewer
 * and, through follow(), to the title; both listeners store what they get and call show(), which
 * rebuilds the rows and emits changed(). The reply box is kept here rather than in the shared
 * state, so opening or closing it calls show() directly. Without a scope or a title there is no
 * notifier, and actions that need one do nothing.
 */
#include "features/comments/comments_list_state.h"

#include "core/network/api_exception.h"
#include "data/session/signed_in_provider.h"
#include "features/comments/comment_toast.h"
#include "features/comments/comments_logic.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QDebug>

namespace tavirelo::comments {

using namespace Qt::StringLiterals;

namespace {

const QString kSignIn = u"/dang-nhap"_s;

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

std::optional<QString> present(const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

// Finishes at once, so refresh() without a notifier still gives QML a task whose then() runs.
QCoro::Task<> nothing() { co_return; }

// Waits for an action; its failure, or its success text when there is one, shows as a toast while the
// element that started it lives.
QCoro::Task<> toastOutcome(QCoro::Task<> action, QPointer<QQuickItem> view, AliveToken alive, QString done, QString fallback) {
    // The parameters are copies because this coroutine may outlast the caller and its strings.
    // Catching everything here keeps a failed action from reaching runDetached().
    try {
        co_await action;
    } catch (...) {
        if (alive) showCommentToast(view, commentErrorMessage(std::current_exception(), fallback));
        co_return;
    }
    if (alive && !done.isEmpty()) showCommentToast(view, done);
}

}  // namespace

CommentsListState::CommentsListState(QObject* parent) : QObject(parent), rows_(new CommentRowsModel(this)) {}

void CommentsListState::attach(ProviderScope& scope) {
    if (scope_) return;
    // Set before listening, because show() returns early without a scope.
    scope_ = &scope;
    viewerListener_ = scope_->listen(
        auth::signedInProvider,
        [this](const std::optional<auth::SignedIn>& viewer) {
            viewerId_ = viewer ? std::optional(viewer->user.id) : std::nullopt;
            show();
        },
        true);
    follow();
}

void CommentsListState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "comments: giao diện chưa được gắn với phạm vi provider";
}

void CommentsListState::setTitleId(const QString& titleId) {
    if (titleId == titleId_) return;
    titleId_ = titleId;
    // The reply box belongs to a root of the title left behind.
    replyTargetId_.clear();
    replyStartText_.clear();
    emit titleIdChanged();
    // Before attach() the id is only stored; attach() itself calls follow().
    if (scope_) follow();
}

void CommentsListState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit viewChanged();
}

void CommentsListState::setRouter(QObject* router) {
    if (router == router_) return;
    router_ = router;
    emit routerChanged();
}

void CommentsListState::follow() {
    // Closed before anything else, so the former title can no longer overwrite state_.
    stateListener_.close();
    if (titleId_.isEmpty()) {
        state_ = CommentsState{};
        show();
        return;
    }
    stateListener_ = scope_->listen(
        commentsProvider(titleId_),
        [this](const CommentsState& state) {
            state_ = state;
            show();
        },
        true);
}

void CommentsListState::show() {
    if (!scope_) return;
    // The rows come before the signal: highlightRow() looks its index up in them when QML reads it
    // again.
    rows_->show(state_, {viewerId_, replyTargetId_, replyStartText_}, scope_->read(clockProvider)->nowUtc());
    emit changed();
}

CommentsNotifier* CommentsListState::notifier() const {
    return scope_ && !titleId_.isEmpty() ? scope_->notifier(commentsProvider(titleId_)) : nullptr;
}

bool CommentsListState::errorIsNetwork() const {
    const std::optional<network::ApiException> api = network::ApiException::of(state_.roots.error);
    return api && api->isNetwork();
}

bool CommentsListState::canLoadMore() const {
    const PagedState<CommentItem>& roots = state_.roots;
    // With limit 20 and total 45, page 2 gives 40 < 45 and true, page 3 gives 60 and false. A
    // limit of 0 gives false whatever the total is.
    return roots.limit > 0 && roots.limit * roots.page < roots.total;
}

QString CommentsListState::headerLabel() const {
    return initialLoading() ? u"Bình luận"_s : u"Bình luận · "_s + QString::number(state_.roots.total);
}

QString CommentsListState::sort() const { return state_.sort == CommentSort::likes ? u"likes"_s : u"newest"_s; }

QString CommentsListState::sortLabel() const { return commentSortLabel(state_.sort); }

QVariantList CommentsListState::sortOptions() const {
    return {QVariantMap{{u"value"_s, u"newest"_s}, {u"label"_s, commentSortLabel(CommentSort::newest)}},
            QVariantMap{{u"value"_s, u"likes"_s}, {u"label"_s, commentSortLabel(CommentSort::likes)}}};
}

int CommentsListState::highlightRow() const { return state_.highlightId ? rows_->rowOf(*state_.highlightId) : -1; }

void CommentsListState::loadMore() {
    if (CommentsNotifier* comments = notifier()) runDetached(comments->loadMore());
}

void CommentsListState::retry() {
    if (CommentsNotifier* comments = notifier()) runDetached(comments->retry());
}

void CommentsListState::setSort(const QString& value) {
    CommentsNotifier* comments = notifier();
    if (!comments) return;
    if (value == u"likes"_s) runDetached(comments->setSort(CommentSort::likes));
    else if (value == u"newest"_s) runDetached(comments->setSort(CommentSort::newest));
}

void CommentsListState::toggleReplies(const QString& rootId) {
    if (CommentsNotifier* comments = notifier()) runDetached(comments->toggleReplies(rootId));
}

void CommentsListState::loadMoreReplies(const QString& rootId) {
    if (CommentsNotifier* comments = notifier()) runDetached(comments->loadMoreReplies(rootId));
}

void CommentsListState::openThreadWhenLoaded(const QVariant& thread, const QVariant& highlight) {
    // Null and "" both become nullopt, which leaves an earlier request for that part standing.
    if (CommentsNotifier* comments = notifier()) comments->openThreadWhenLoaded(present(textOf(thread)), present(textOf(highlight)));
}

QCoro::QmlTask CommentsListState::refresh() {
    CommentsNotifier* comments = notifier();
    return comments ? comments->refresh() : nothing();
}

bool CommentsListState::requireLogin() {
    if (signedIn()) return true;
    // Without a router the cast gives null and the call only answers false.
    if (auto* router = qobject_cast<router::Router*>(router_.data())) router->push(kSignIn, QJSValue());
    return false;
}

void CommentsListState::openReply(const QString& rootId, const QString& startText) {
    CommentsNotifier* comments = notifier();
    if (!comments || !requireLogin()) return;
    runDetached(comments->openReplies(rootId));
    replyTargetId_ = rootId;
    replyStartText_ = startText;
    // The target is no part of the comments state, so its listener would not redraw for it; this
    // call puts the box into the rows.
    show();
}

void CommentsListState::closeReply() {
    // With no box open, the rows are not rebuilt and changed() is not emitted.
    if (replyTargetId_.isEmpty() && replyStartText_.isEmpty()) return;
    replyTargetId_.clear();
    replyStartText_.clear();
    show();
}

// Searches only what is loaded, roots first. A reply by "An" gives "@An " with the space, ready to
// type after; an id found nowhere gives "" just as a root does.
QString CommentsListState::replyStartFor(const QString& commentId) const {
    const QList<CommentItem>& roots = state_.roots.items;
    if (std::any_of(roots.cbegin(), roots.cend(), [&](const CommentItem& root) { return root.id == commentId; })) return {};
    for (const QString& rootId : state_.threads.order()) {
        for (const CommentItem& reply : state_.threads.at(rootId).items)
            if (reply.id == commentId) return u"@"_s + reply.user.name + u' ';
    }
    return {};
}

void CommentsListState::like(const QString& commentId) {
    CommentsNotifier* comments = notifier();
    if (!comments || !requireLogin()) return;
    // No success text: the toggled like is already visible in the rows.
    act(comments->toggleLike(commentId), QString(), u"Không thích được bình luận. Vui lòng thử lại."_s);
}

void CommentsListState::remove(const QString& commentId, const QString& parentId) {
    if (CommentsNotifier* comments = notifier())
        act(comments->remove(commentId, present(parentId)), u"Đã xóa bình luận"_s, u"Không xóa được bình luận. Vui lòng thử lại."_s);
}

void CommentsListState::report(const QString& commentId, const QString& reason) {
    if (CommentsNotifier* comments = notifier())
        act(comments->report(commentId, reason), u"Đã gửi báo cáo. Cảm ơn bạn!"_s, u"Không gửi được báo cáo. Vui lòng thử lại."_s);
}

void CommentsListState::act(QCoro::Task<> action, const QString& done, const QString& fallback) {
    // The task gets a QPointer and a life token rather than this, since it may finish after the
    // element is gone.
    runDetached(toastOutcome(std::move(action), view_, life_.alive(), done, fallback));
}

}  // namespace tavirelo::comments
