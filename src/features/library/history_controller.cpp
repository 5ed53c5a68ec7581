/*
 * Pages through the watch history and hides titles while the service deletes them. A hidden title
 * leaves the list at once, and its id in hidden_ keeps later pages from showing it again. When the
 * service answers, commitHiddenMovie either puts the entries back or marks the loaded range for a
 * reload, which the next loadMore carries out before it asks for another page. Each wait is
 * followed by a ticket check before the state is touched.
 */
#include "features/library/history_controller.h"

#include "core/network/api_exception.h"

#include <algorithm>

namespace tavirelo::library {

namespace {

void markIfUnsupported(ProviderScope& scope, const std::exception_ptr& error) {
    if (isHistoryEditUnsupported(error)) scope.notifier(historyEditSupportedProvider)->markUnsupported();
}

// A title can have several entries, one per episode, so both ids are needed to tell them apart.
bool sameEntry(const HistoryItem& a, const HistoryItem& b) {
    return a.movie.id == b.movie.id && a.episode.id == b.episode.id;
}

}  // namespace

// The pointer must hold an exception, as rethrowing a null one is undefined. Statuses 404 and 405
// count as the service not offering the edit; other failures say nothing about support.
bool isHistoryEditUnsupported(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const network::ApiException& failure) {
        return failure.statusCode() == 404 || failure.statusCode() == 405;
    } catch (...) {
        return false;
    }
}

// The scope is used again after the wait, so it must outlive the request.
QCoro::Task<> deleteHistoryTitle(ProviderScope& scope, QString movieId) {
    HistoryEditRepository* repository = scope.read(historyEditRepositoryProvider);
    std::exception_ptr failure;
    try {
        co_await repository->removeMovie(movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    markIfUnsupported(scope, failure);
    std::rethrow_exception(failure);
}

QCoro::Task<HistoryListState> HistoryController::build(Ref& ref) {
    pageSize_ = kPageSize;
    reloadDue_ = false;
    hidden_.clear();
    HistoryRepository* repository = ref.read(historyRepositoryProvider);
    const HistoryPage first = co_await repository->list(kPageSize, 1);
    // A page as long as its limit counts as having more, so a history ending exactly on a page
    // boundary costs one extra request.
    co_return HistoryListState{first.items, first.items.size() >= first.limit, 1, false, false};
}

std::optional<HistoryListState> HistoryController::loaded() const {
    if (isDisposed() || !state().hasValue()) return std::nullopt;
    return state().value();
}

QCoro::Task<> HistoryController::loadMore() {
    const std::optional<HistoryListState> start = loaded();
    // The loading flag is published before the first wait, so a second call made meanwhile stops
    // here instead of fetching the same page twice.
    if (!start || !start->hasMore || start->loadingMore) co_return;
    HistoryListState loading = *start;
    loading.loadingMore = true;
    loading.loadMoreFailed = false;
    publish(loading);

    const AliveToken ticket = this->ticket();
    HistoryRepository* repository = ref().read(historyRepositoryProvider);
    std::exception_ptr failure;
    try {
        if (reloadDue_) {
            // Page 1 as long as the range loaded so far: the same entries less the deleted ones, then the
            // next page where the service now starts it.
            const int loadedCount = start->page * pageSize_;
            const HistoryPage range = co_await repository->list(loadedCount, 1);
            if (!ticket) co_return;
            HistoryListState reloaded = *loaded();
            reloaded.items = range.items;
            reloaded.items.removeIf([this](const HistoryItem& item) { return hidden_.contains(item.movie.id); });
            // With 3 pages of 20 loaded, the request asks for 60. A reply limit of 60 keeps page
            // 3; a limit of 50 makes the next request page 2 in steps of 50.
            if (range.limit == loadedCount) {
                reloaded.page = start->page;
            } else {  // the service gave a page of another length: page on in its steps
                pageSize_ = int(std::max<qint64>(1, range.limit));
                reloaded.page = 1;
            }
            reloaded.hasMore = range.items.size() >= range.limit;
            // Stays set when a next page follows, because this same call goes on to fetch it.
            reloaded.loadingMore = reloaded.hasMore;
            // Cleared before the next page is requested, so if that request fails, a retry fetches
            // just the page and not the range again.
            reloadDue_ = false;
            publish(reloaded);
            if (!reloaded.hasMore) co_return;
        }
        const int next = loaded()->page + 1;
        const HistoryPage page = co_await repository->list(pageSize_, next);
        if (!ticket) co_return;
        // Read again after the wait, since hideMovie may have published a shorter list meanwhile;
        // growing the older copy would bring the hidden entries back.
        HistoryListState grown = *loaded();
        appendPage(grown.items, page.items);
        grown.hasMore = page.items.size() >= page.limit;
        grown.page = next;
        grown.loadingMore = false;
        grown.loadMoreFailed = false;
        publish(grown);
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is reported through loadMoreFailed rather than rethrown, and the entries already
    // listed stay.
    if (!failure || !ticket) co_return;
    if (std::optional<HistoryListState> failed = loaded()) {
        failed->loadingMore = false;
        failed->loadMoreFailed = true;
        publish(*failed);
    }
}

// Entries of a hidden title are set aside with the visible length at that moment, which
// unhideMovie later turns into a position.
void HistoryController::appendPage(QList<HistoryItem>& items, const QList<HistoryItem>& page) {
    for (const HistoryItem& item : page) {
        const auto hidden = hidden_.find(item.movie.id);
        if (hidden == hidden_.end()) items.append(item);
        else hidden->append({int(items.size()), item});
    }
}

RemovedEntries HistoryController::hideMovie(const QString& movieId) {
    std::optional<HistoryListState> current = loaded();
    if (movieId.isEmpty() || !current) return {};
    RemovedEntries removed;
    for (int index = 0; index < current->items.size(); ++index) {
        if (current->items.at(index).movie.id == movieId) removed.append({index, current->items.at(index)});
    }
    if (removed.isEmpty()) return {};
    current->items.removeIf([&](const HistoryItem& item) { return item.movie.id == movieId; });
    // The key alone marks the title as hidden; its list starts empty and is filled by appendPage.
    hidden_.insert(movieId, {});
    publish(*current);
    return removed;
}

void HistoryController::unhideMovie(const RemovedEntries& removed) {
    std::optional<HistoryListState> current = loaded();
    if (!current || removed.isEmpty()) return;
    QList<HistoryItem>& items = current->items;
    // An entry set aside at visible length 20 after two removed ones gets index 22, since those
    // two go back in front of it; the next one set aside at 20 gets 23.
    RemovedEntries entries = removed;
    // Entries of later pages stood after all the removed ones and after each other.
    for (const RemovedEntry& later : hidden_.take(removed.first().item.movie.id))
        entries.append({later.index + int(entries.size()), later.item});
    // Ascending order makes the old indexes valid again: for A X B X with both X removed,
    // inserting at 1 gives A X B, then at 3 gives A X B X.
    for (const RemovedEntry& entry : std::as_const(entries)) {
        const bool listed = std::any_of(items.cbegin(), items.cend(),
                                        [&](const HistoryItem& item) { return sameEntry(item, entry.item); });
        if (!listed) items.insert(std::clamp<qsizetype>(entry.index, 0, items.size()), entry.item);
    }
    publish(*current);
}

// Expects hideMovie to have run first and its result to be passed in, as that is what a failed
// deletion puts back.
QCoro::Task<> HistoryController::commitHiddenMovie(QString movieId, RemovedEntries removed) {
    const AliveToken alive = ticket();
    ProviderScope& scope = ref().scope();
    std::exception_ptr failure;
    try {
        co_await deleteHistoryTitle(scope, movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        if (failure) {
            unhideMovie(removed);
        } else {
            hidden_.remove(movieId);
            // The deletion shifts later entries forward: with 40 loaded and one deleted, the old
            // 41st becomes the 40th, and asking for page 3 of 20 would skip it.
            reloadDue_ = true;
        }
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> HistoryController::removeMovie(QString movieId) {
    const RemovedEntries removed = hideMovie(movieId);
    if (removed.isEmpty()) co_return;
    co_await commitHiddenMovie(movieId, removed);
}

QCoro::Task<> HistoryController::clearAll() {
    const AliveToken alive = ticket();
    ProviderScope& scope = ref().scope();
    HistoryEditRepository* repository = scope.read(historyEditRepositoryProvider);
    std::exception_ptr failure;
    try {
        co_await repository->clear();
    } catch (...) {
        failure = std::current_exception();
    }
    // Unlike a single removal, the list is left alone until the service has agreed, so a failure
    // needs no rollback.
    if (failure) {
        markIfUnsupported(scope, failure);
        std::rethrow_exception(failure);
    }
    if (!alive) co_return;
    pageSize_ = kPageSize;
    reloadDue_ = false;
    // Entries set aside for pending deletions go too, so a deletion that fails later has none of
    // them to put back.
    hidden_.clear();
    publish(HistoryListState{{}, false, 1, false, false});
}

}  // namespace tavirelo::library
