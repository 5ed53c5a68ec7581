#include "features/search/search_results.h"

#include "data/catalog/catalog_providers.h"

namespace tavirelo::search {

size_t qHash(const SearchKey& key, size_t seed) {
    return qHashMulti(seed, static_cast<int>(key.filter), key.q);
}

QCoro::Task<Paged<MovieCard>> FilteredSearchNotifier::fetchPage(qint64 page) {
    // Read, not watched: a new repository does not restart a list that is on screen.
    CatalogRepository* repository = ref().read(catalogRepositoryProvider);
    const SearchKey key = key_;
    const std::optional<QString> country = searchFilterCountry(key.filter);
    const std::optional<QString> status = searchFilterStatus(key.filter);
    const AliveToken alive = this->alive();
    const CatalogRepository::SearchFilters filters{.country = country, .page = page, .status = status};
    const FilteredPage answer = co_await repository->searchFiltered(key.q, filters);

    // A filter value the filter does not have counts as echoed when the answer does not name it.
    const auto echoed = [&answer](const QString& name, const std::optional<QString>& value) {
        return value ? answer.applied(name, *value) : !answer.filters->contains(name);
    };
    const bool applied = key.filter == SearchFilter::all ||
                         (answer.filters && echoed(QStringLiteral("country"), country) &&
                          echoed(QStringLiteral("status"), status));
    if (alive) appliedByService_ = applied;
    if (applied) co_return answer.page;
    Paged<MovieCard> kept = answer.page;
    kept.items = applySearchFilter(answer.page.items, key.filter);
    co_return kept;
}

}  // namespace tavirelo::search
