/*
 * Reloads the home feed with the rows around it, and changes the viewer's favourites. A refresh
 * first invalidates the side providers and the current hero's page, then waits for the feed and
 * records when a network answer arrived. A favourite change shows in the state before the
 * repository is asked, and a failure restores the earlier set and travels up to
 * toggleHomeFavorite, which turns it into an outcome.
 */
#include "features/home/home_feed.h"

#include "data/catalog/catalog_providers.h"
#include "features/home/home_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/notifier_settled.h"

#include <QtCore/QPointer>

namespace tavirelo::home {

QCoro::Task<QSet<QString>> HomeFavorites::build(Ref& ref) {
    // Watching the id rebuilds the set when the user changes; signed out, the repository is not
    // asked.
    if (!ref.watch(homeUserIdProvider)) co_return QSet<QString>();
    FavoriteRepository* repository = ref.watch(favoriteRepositoryProvider);
    const QList<FavoriteItem> items = co_await repository->list();
    QSet<QString> ids;
    for (const FavoriteItem& item : items) ids.insert(item.movie.id);
    co_return ids;
}

QCoro::Task<> HomeFavorites::toggle(QString movieId) {
    // Waits for the first load, whose result would otherwise replace the change made below.
    co_await settled(*this);
    QPointer<HomeFavorites> self(this);
    const QSet<QString> previous = state().hasValue() ? state().value() : QSet<QString>();
    const bool adding = !previous.contains(movieId);
    QSet<QString> next = previous;
    if (adding) next.insert(movieId);
    else next.remove(movieId);
    setState(AsyncValue<QSet<QString>>::data(next));
    FavoriteRepository* repository = ref().read(favoriteRepositoryProvider);
    std::exception_ptr failure;
    try {
        if (adding) co_await repository->add(movieId);
        else co_await repository->remove(movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // The notifier may have been destroyed during the request; the failure is still rethrown to
    // the caller.
    if (self) self->setState(AsyncValue<QSet<QString>>::data(previous));
    std::rethrow_exception(failure);
}

void HomeFetchedAtNotifier::markFetched() {
    setState(ref().read(clockProvider)->nowUtc());
}

QCoro::Task<> refreshHome(ProviderScope& scope, std::function<bool()> mounted) {
    QPointer<ProviderScope> guard(&scope);
    scope.invalidate(homeContinueProvider);
    scope.invalidate(freeHdHomeRowProvider);
    scope.invalidate(homeFreeHdProvider);
    scope.invalidate(homeFavoritesProvider);
    // The hero comes from the feed held before the reload, and this copy keeps the reference below
    // valid.
    const AsyncValue<Cached<HomeData>> current = scope.read(homeProvider);
    if (current.hasValue()) {
        const Cached<HomeData>& home = current.value();
        if (const std::optional<MovieCard> hero = pickHeroMovie(home.data.hot, home.data.latest)) {
            scope.invalidate(movieDetailProvider(hero->alias));
        }
    }
    try {
        scope.refresh(homeProvider);
        const Cached<HomeData> answer = co_await scope.future(homeProvider);
        // The scope is tested first, so mounted() is not called once it is gone. A stored copy
        // leaves the old time, so the feed stays due for another try.
        if (guard && mounted() && !answer.fromCache) guard->notifier(homeFetchedAtProvider)->markFetched();
    } catch (...) {
        // The layouts show the provider's error state; the caller is never told.
    }
}

QString favoriteFailedNotice() {
    return QStringLiteral("Không lưu được yêu thích, thử lại sau");
}

QCoro::Task<FavoriteToggleOutcome> toggleHomeFavorite(ProviderScope& scope, QString movieId) {
    if (!scope.read(auth::signedInProvider)) co_return FavoriteToggleOutcome::needsSignIn;
    try {
        co_await scope.notifier(homeFavoritesProvider)->toggle(movieId);
    } catch (...) {
        co_return FavoriteToggleOutcome::failed;
    }
    co_return FavoriteToggleOutcome::saved;
}

}  // namespace tavirelo::home
