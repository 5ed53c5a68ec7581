#pragma once

// The search page's plain rules: when a text is worth a search, the four result filters and how a card
// passes one on this side, and the texts the views write from a result list.
//
//     isSearchable(u" a "_s);                                   // false: one code point
//     searchFilterCountry(SearchFilter::chinese);              // "cn", sent to the service
//     searchCountText(45, u" an "_s);                          // "45 kết quả cho \"an\""
//     pageItems(10, 20);                                       // 1 0 9 10 11 0 20 (0 is a gap)

#include "data/catalog/movie_card.h"
#include "data/catalog/search_query.h"
#include "data/paging/paged.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::search {

using tavirelo::isSearchable;

// In the order the chips show them.
enum class SearchFilter { all, chinese, japanese, airing };

const QList<SearchFilter>& searchFilters();
// "Tất cả", "Phim Trung", "Anime Nhật", "Đang ra".
QString searchFilterLabel(SearchFilter filter);
// What the service is asked for: "cn" / "jp" as the country, "airing" as the status; none for the others.
std::optional<QString> searchFilterCountry(SearchFilter filter);
std::optional<QString> searchFilterStatus(SearchFilter filter);
// Whether the card passes the filter on this side (by its country text or its status code).
bool searchFilterMatches(SearchFilter filter, const MovieCard& card);
// The cards that pass, in their order.
QList<MovieCard> applySearchFilter(const QList<MovieCard>& cards, SearchFilter filter);

// The number of the count line: the service's total when it applied the filter (or there is none), else
// the cards kept here so far.
qint64 searchResultCount(const PagedState<MovieCard>& state, SearchFilter filter, bool appliedByService);
// "12 kết quả cho \"na\"", the query trimmed.
QString searchCountText(qint64 count, const QString& query);
// "Trung", "Nhật", another country as written (trimmed), none for a blank country.
std::optional<QString> searchLangBadge(const MovieCard& card);
// "Tập 12 · Đang ra", "Phim lẻ · Hoàn thành"; empty when nothing is known.
QString searchMeta(const MovieCard& card);
// The pager's page numbers: all of them up to 7 pages, else the first, the last and one on each side of the
// current page, 0 standing for a gap; empty for no page.
QList<int> pageItems(int current, int total);

}  // namespace tavirelo::search
