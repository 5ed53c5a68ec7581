/*
 * Keeps the favourites list in step with the service by two opposite orders of work. remove()
 * changes the list first and undoes that on failure, while restore() waits for the service before
 * it touches the list. Both put titles back through insert(), which refuses duplicates.
 */
#include "features/library/favorites_controller.h"

#include <algorithm>

namespace tavirelo::library {

QCoro::Task<QList<FavoriteItem>> FavoritesController::build(Ref& ref) {
    FavoriteRepository* repository = ref.read(favoriteRepositoryProvider);
    co_return co_await repository->list();
}

QList<FavoriteItem> FavoritesController::current() const {
    return state().hasValue() ? state().value() : QList<FavoriteItem>();
}

void FavoritesController::insert(const FavoriteItem& item, int index) {
    QList<FavoriteItem> items = current();
    const auto listed = [&](const FavoriteItem& entry) { return entry.movie.id == item.movie.id; };
    // The title may have come back during a wait, for instance through a fresh load, so a second
    // copy is not added.
    if (std::any_of(items.cbegin(), items.cend(), listed)) return;
    // The list may have shrunk since the index was taken: index 5 in a list of 3 becomes 3, the
    // end.
    items.insert(std::clamp<qsizetype>(index, 0, items.size()), item);
    setState(AsyncValue<QList<FavoriteItem>>::data(items));
}

QCoro::Task<int> FavoritesController::remove(FavoriteItem item) {
    QList<FavoriteItem> items = current();
    const QString movieId = item.movie.id;
    const auto found = std::find_if(items.cbegin(), items.cend(),
                                    [&](const FavoriteItem& entry) { return entry.movie.id == movieId; });
    if (movieId.isEmpty() || found == items.cend()) co_return 0;
    const int index = int(found - items.cbegin());
    items.removeAt(index);
    setState(AsyncValue<QList<FavoriteItem>>::data(items));

    FavoriteRepository* repository = ref().read(favoriteRepositoryProvider);
    // Taken before the wait and tested after it, so a dropped controller's state is not written;
    // the failure still reaches the caller.
    const AliveToken alive = ticket();
    std::exception_ptr failure;
    try {
        co_await repository->remove(movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return index;
    if (alive) insert(item, index);
    std::rethrow_exception(failure);
}

QCoro::Task<> FavoritesController::restore(FavoriteItem item, int index) {
    FavoriteRepository* repository = ref().read(favoriteRepositoryProvider);
    const AliveToken alive = ticket();
    // A refusal throws out of here before insert(), so there is nothing to roll back.
    co_await repository->add(item.movie.id);
    if (alive) insert(item, index);
}

}  // namespace tavirelo::library
