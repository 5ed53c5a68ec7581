/*
 * Holds at most one hidden title at a time and decides whether its deletion is sent. hide() sets
 * the entries aside and starts the timer; the timer, a later hide() or the page ends the wait
 * through commit(), while undo() puts the entries back. Both empty pending_ before doing their
 * work, so one removal cannot be both undone and sent.
 */
#include "features/library/history_removals.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::library {

using namespace Qt::StringLiterals;

QString historyEditFailText(const std::exception_ptr& error) {
    return isHistoryEditUnsupported(error) ? u"Máy chủ chưa hỗ trợ xóa lịch sử."_s : u"Không xóa được. Thử lại sau."_s;
}

HistoryRemovals::HistoryRemovals(ProviderScope& scope)
    : scope_(&scope), window_(scope.read(timerFactoryProvider)->createSingleShot(this, [this] { commit(); })) {}

HistoryController* HistoryRemovals::shownList() const {
    return scope_->exists(historyControllerProvider) ? scope_->notifier(historyControllerProvider) : nullptr;
}

bool HistoryRemovals::hide(const QString& movieId) {
    HistoryController* list = shownList();
    if (!list) return false;
    const RemovedEntries removed = list->hideMovie(movieId);
    if (removed.isEmpty()) return false;
    // The earlier removal must go out before pending_ is overwritten, or its deletion would be
    // lost. It is sent only after the new title proved to be listed.
    commit();
    pending_ = Pending{movieId, removed};
    window_->start(kUndoWindow);
    emit pendingChanged();
    return true;
}

void HistoryRemovals::undo() {
    if (!pending_) return;
    window_->stop();
    const Pending removal = *std::exchange(pending_, std::nullopt);
    if (HistoryController* list = shownList()) list->unhideMovie(removal.removed);
    emit pendingChanged();
}

void HistoryRemovals::commit() {
    if (!pending_) return;
    window_->stop();
    const Pending removal = *std::exchange(pending_, std::nullopt);
    emit pendingChanged();
    runDetached(send(removal));
}

QCoro::Task<> HistoryRemovals::send(Pending removal) {
    const QPointer<HistoryRemovals> self(this);
    std::exception_ptr failure;
    try {
        // With the list gone there is nothing to put back on a refusal, so the title is deleted
        // directly.
        if (HistoryController* list = shownList()) co_await list->commitHiddenMovie(removal.movieId, removal.removed);
        else co_await deleteHistoryTitle(*scope_, removal.movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) emit self->failed(historyEditFailText(failure));
}

}  // namespace tavirelo::library
