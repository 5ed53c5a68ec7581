/*
 * Ties each search filter to what the service is asked for and to a check on a card here, and
 * writes the texts shown with a result list. searchFilterCountry and searchFilterStatus give the
 * request values, and searchFilterMatches tests a card against the same filter, so the two sides
 * must change together. applySearchFilter and searchResultCount cover the case where the service
 * did not apply the filter. Results depend on the arguments alone, with no state kept between
 * calls.
 */
#include "features/search/search_logic.h"

#include "data/catalog/episode_display.h"
#include "features/genres/genre_query.h"
#include "ui/paging/kx_pagination.h"

#include <algorithm>

namespace tavirelo::search {

namespace {

const QString kMetaSeparator = QStringLiteral(" · ");
const QString kEpisodeWord = QStringLiteral("Tập ");

// The country code the card's country text names ("cn" for "Trung Quốc"), as the genres page reads it.
std::optional<QString> countryOf(const MovieCard& card) { return genres::genreCountryOf(card); }

}  // namespace

const QList<SearchFilter>& searchFilters() {
    // The order must be the enum's order: SearchPageState::setFilter takes an index into this
    // list, while its filter getter casts the enum value to int.
    static const QList<SearchFilter> filters{SearchFilter::all, SearchFilter::chinese, SearchFilter::japanese,
                                             SearchFilter::airing};
    return filters;
}

QString searchFilterLabel(SearchFilter filter) {
    switch (filter) {
    case SearchFilter::all: return QStringLiteral("Tất cả");
    case SearchFilter::chinese: return QStringLiteral("Phim Trung");
    case SearchFilter::japanese: return QStringLiteral("Anime Nhật");
    case SearchFilter::airing: return QStringLiteral("Đang ra");
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new filter has no label.
    return {};
}

std::optional<QString> searchFilterCountry(SearchFilter filter) {
    if (filter == SearchFilter::chinese) return QStringLiteral("cn");
    if (filter == SearchFilter::japanese) return QStringLiteral("jp");
    return std::nullopt;
}

std::optional<QString> searchFilterStatus(SearchFilter filter) {
    if (filter == SearchFilter::airing) return QStringLiteral("airing");
    return std::nullopt;
}

bool searchFilterMatches(SearchFilter filter, const MovieCard& card) {
    switch (filter) {
    case SearchFilter::all: return true;
    case SearchFilter::chinese:
    // Both filters here have a code, so a card whose country gives none compares as nullopt
    // against "cn" or "jp" and fails.
    case SearchFilter::japanese: return countryOf(card) == searchFilterCountry(filter);
    case SearchFilter::airing: return card.status() == MovieStatus::airing;
    }
    return true;
}

QList<MovieCard> applySearchFilter(const QList<MovieCard>& cards, SearchFilter filter) {
    if (filter == SearchFilter::all) return cards;
    QList<MovieCard> kept;
    std::copy_if(cards.cbegin(), cards.cend(), std::back_inserter(kept),
                 [filter](const MovieCard& card) { return searchFilterMatches(filter, card); });
    return kept;
}

qint64 searchResultCount(const PagedState<MovieCard>& state, SearchFilter filter, bool appliedByService) {
    // The total is the service's own, so it may include cards dropped on this side. It is used
    // only when nothing was dropped here.
    if (filter == SearchFilter::all || appliedByService) return state.total;
    return state.items.size();
}

QString searchCountText(qint64 count, const QString& query) {
    return QString::number(count) + QStringLiteral(" kết quả cho \"") + query.trimmed() + QLatin1Char('"');
}

std::optional<QString> searchLangBadge(const MovieCard& card) {
    const QString country = card.country.trimmed();
    if (country.isEmpty()) return std::nullopt;
    const std::optional<QString> code = countryOf(card);
    // An empty code equals neither literal, so a country that is not recognised falls through to
    // its own trimmed text.
    if (code == u"cn") return QStringLiteral("Trung");
    if (code == u"jp") return QStringLiteral("Nhật");
    return country;
}

QString searchMeta(const MovieCard& card) {
    QStringList parts;
    // Tested first, so a single film shows no episode text even when the card has some. A card
    // with neither adds no part, and the join then leaves no stray separator.
    if (isSingleFilm(card)) {
        parts.append(QStringLiteral("Phim lẻ"));
    } else if (const std::optional<QString> episodes = episodeDisplayText(card)) {
        // The service's own caption may already say "Tập 140".
        parts.append(episodes->startsWith(kEpisodeWord) ? *episodes : kEpisodeWord + *episodes);
    }
    if (const std::optional<MovieStatus> status = card.status()) {
        switch (*status) {
        case MovieStatus::airing: parts.append(QStringLiteral("Đang ra")); break;
        case MovieStatus::upcoming: parts.append(QStringLiteral("Sắp chiếu")); break;
        case MovieStatus::completed: parts.append(QStringLiteral("Hoàn thành")); break;
        }
    }
    return parts.join(kMetaSeparator);
}

QList<int> pageItems(int current, int total) {
    QList<int> items;
    if (total < 1) return items;
    // With total 7 the result is 1 to 7 without a gap. From 8 pages on, a gap arrives as an empty
    // optional and becomes 0, which cannot be mistaken for a page because pages start at 1.
    if (total <= 7) {
        for (int page = 1; page <= total; ++page) items.append(page);
        return items;
    }
    // The genres pager's run with one page on each side of the current one.
    for (const std::optional<int>& item : ui::kxPaginationItems(current, total, 1)) items.append(item.value_or(0));
    return items;
}

}  // namespace tavirelo::search
