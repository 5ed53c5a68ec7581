/*
 * Fetches the pages of one genre's title list and exposes the list and the filter support flag to
 * QML by name. A page request carries the filters of the notifier's query; its answer first
 * updates the shared flag, then goes back as it came or cut down to the country asked for. The
 * registration has to run before a view looks the names up.
 */
#include "features/genres/genre_list.h"

#include "data/catalog/catalog_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <algorithm>

namespace tavirelo::genres {

QCoro::Task<Paged<MovieCard>> GenreListNotifier::fetchPage(qint64 page) {
    // Read, not watched: a new repository does not restart a list that is on screen.
    CatalogRepository* repository = ref().read(catalogRepositoryProvider);
    // Copied before the suspension: the code after co_await then needs no member of a notifier
    // that may be gone by that time.
    const GenreQuery query = query_;
    const CatalogRepository::MovieFilters filters{.category = query.category,
                                                  .country = query.country,
                                                  .page = page,
                                                  .sort = query.sort,
                                                  .status = query.status ? movieStatusFromCode(*query.status)
                                                                         : std::nullopt};
    // Taken before the wait and tested after it, so that ref() is not used once the notifier has
    // ended.
    const AliveToken alive = this->alive();
    FilteredPage answer = co_await repository->moviesFiltered(filters);
    if (alive) ref().notifier(genreFiltersSupportedProvider)->report(answer.filters.has_value());

    if (!query.country || answer.applied(QStringLiteral("country"), *query.country)) co_return answer.page;
    // The service ignored the country: keep that country's titles, and the service's count of the list.
    Paged<MovieCard> kept = answer.page;
    kept.items.clear();
    // A card without a recognised country gives none, which never equals the country set here, so
    // it is dropped; a page may end up short or empty.
    std::copy_if(answer.page.items.cbegin(), answer.page.items.cend(), std::back_inserter(kept.items),
                 [&](const MovieCard& card) { return genreCountryOf(card) == query.country; });
    co_return kept;
}

void registerGenreQmlProviders() {
    registerQmlProvider(QStringLiteral("genreListProvider"), genreListProvider);
    registerQmlProvider(QStringLiteral("genreFiltersSupportedProvider"), genreFiltersSupportedProvider,
                        [](const std::optional<bool>& supported) { return variantOrNull(supported); });
}

}  // namespace tavirelo::genres
