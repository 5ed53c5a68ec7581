/*
 * Translates a quick filter chip and a genre into the same kind of list key that the other layouts
 * build. One chip holds at a time, so country, status and sort cannot be combined here.
 */
#include "features/genres/tv_genre_filter.h"

#include <algorithm>

namespace tavirelo::genres {

QStringList tvGenreFilterLabels() {
    // The order must match TvGenreFilter, because a chip's index is cast straight to that enum.
    return {QStringLiteral("Tất cả nguồn"), QStringLiteral("Phim Trung"), QStringLiteral("Anime Nhật"),
            QStringLiteral("Đang ra"), QStringLiteral("Xem nhiều")};
}

GenreQuery tvGenreQuery(const std::optional<QString>& genre, TvGenreFilter filter) {
    GenreQuery query;
    query.category = genre;
    if (filter == TvGenreFilter::chinese) query.country = QStringLiteral("cn");
    if (filter == TvGenreFilter::japanese) query.country = QStringLiteral("jp");
    query.sort = filter == TvGenreFilter::mostViewed ? QStringLiteral("views") : QStringLiteral("latest");
    if (filter == TvGenreFilter::airing) query.status = 0;
    return query;
}

GenreQuery TvGenreFilters::query(const QVariant& genre, int index) const {
    // Clamped before the cast, so that it names a real filter: -1 becomes all and 9 becomes
    // mostViewed.
    const auto filter = TvGenreFilter(std::clamp(index, 0, int(TvGenreFilter::mostViewed)));
    const bool named = genre.isValid() && !genre.isNull() && !genre.toString().isEmpty();
    return tvGenreQuery(named ? std::optional<QString>(genre.toString()) : std::nullopt, filter);
}

}  // namespace tavirelo::genres
