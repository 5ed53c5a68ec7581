#pragma once

// The title lists of the genre browser: one paged list per genre query, kept for the run so that coming
// back to a combination of filters shows its list and page again without a request, and the one flag that
// says whether the service applies the filters itself (the answer of the last page that arrived decides).
//
//     GenrePageState { id: filters }
//     Watch { id: list; provider: "genreListProvider"; arg: filters.listQuery }
//     PagedListModel { notifier: list.notifier }
//     Watch { id: support; provider: "genreFiltersSupportedProvider" }      // null, true or false

#include "data/catalog/movie_card.h"
#include "data/paging/paged_list_notifier.h"
#include "features/genres/genre_query.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::genres {

// Whether the service applied the filters of the last genre page it answered: none before any answer.
class GenreFiltersSupport : public Notifier<std::optional<bool>> {
public:
    std::optional<bool> build(Ref&) override { return std::nullopt; }
    void report(bool supported) { setState(supported); }
};

inline const auto genreFiltersSupportedProvider =
    NotifierProvider<GenreFiltersSupport>(QStringLiteral("genreFiltersSupportedProvider"));

// The titles of one genre query, 24 a page. Where the service ignored the country, the page keeps only
// that country's titles (and the service's total).
class GenreListNotifier : public PagedListNotifier<MovieCard> {
public:
    explicit GenreListNotifier(GenreQuery query) : query_(std::move(query)) {}

    const GenreQuery& query() const { return query_; }

protected:
    QCoro::Task<Paged<MovieCard>> fetchPage(qint64 page) override;

private:
    GenreQuery query_;
};

inline const auto genreListProvider = NotifierProvider<GenreListNotifier>::family<GenreQuery>(
    QStringLiteral("genreListProvider"));

// Makes the genre providers reachable by name from QML Watch items; call once before the views load.
void registerGenreQmlProviders();

}  // namespace tavirelo::genres
