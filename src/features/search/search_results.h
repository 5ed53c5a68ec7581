#pragma once

// The title results of the search page: one paged list per filter and committed query, kept for the run so
// that going back to a query or a filter shows its results and page at once, without a request.
//
//     SearchPageState { id: state }
//     Watch { id: results; provider: "filteredSearchProvider"; arg: state.key }
//     PagedListModel { notifier: results.notifier }
//     results.notifier.resultCount                      // the number of the count line

#include "data/catalog/movie_card.h"
#include "data/paging/paged_list_notifier.h"
#include "features/search/search_logic.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>

namespace tavirelo::search {

// A filter and a committed query: the key of one result list.
struct SearchKey {
    Q_GADGET
    Q_PROPERTY(int filter READ filterIndex CONSTANT)
    Q_PROPERTY(QString q MEMBER q CONSTANT)

public:
    SearchFilter filter = SearchFilter::all;
    QString q;

    friend bool operator==(const SearchKey&, const SearchKey&) = default;

private:
    int filterIndex() const { return static_cast<int>(filter); }
};

size_t qHash(const SearchKey& key, size_t seed = 0);

// The titles of one key, 20 a page. Where the service did not echo the filter it was asked for, each page
// keeps only the cards that pass it here (with the service's page, limit and total).
class FilteredSearchNotifier : public PagedListNotifier<MovieCard> {
    Q_OBJECT
    // Whether the service applied the filter to the last page that arrived (true until one has).
    Q_PROPERTY(bool appliedByService READ appliedByService NOTIFY stateChanged)
    Q_PROPERTY(qint64 resultCount READ resultCount NOTIFY stateChanged)

public:
    explicit FilteredSearchNotifier(SearchKey key) : key_(std::move(key)) {}

    const SearchKey& key() const { return key_; }
    bool appliedByService() const { return appliedByService_; }
    qint64 resultCount() const { return searchResultCount(state(), key_.filter, appliedByService_); }

protected:
    QCoro::Task<Paged<MovieCard>> fetchPage(qint64 page) override;

private:
    SearchKey key_;
    bool appliedByService_ = true;
};

inline const auto filteredSearchProvider =
    NotifierProvider<FilteredSearchNotifier>::family<SearchKey>(QStringLiteral("filteredSearchProvider"));

}  // namespace tavirelo::search

Q_DECLARE_METATYPE(tavirelo::search::SearchKey)
