/*
 * Turns the loaded lists into the TV page's ordered rows and gives the hero's watch button its
 * text and target. tvHomeRows builds every candidate row first and then lets length() decide which
 * stay. Nothing is fetched or stored here, so the same input gives the same rows.
 */
#include "features/home/tv/tv_home.h"

#include "toolkit/router/routes.h"

namespace tavirelo::home {

using namespace Qt::StringLiterals;

int TvHomeRowSpec::length() const {
    // The invitation carries no cards; counting it as 1 is what keeps it through the filter in
    // tvHomeRows.
    if (signInInvite) return 1;
    if (id == u"continue"_s) return int(history.size());
    if (id == u"freeHd"_s) return int(freeCards.size());
    return int(titles.size());
}

QList<TvHomeRowSpec> tvHomeRows(const HomeData& home, const QList<HistoryItem>& history,
                                const QList<HomeFreeHdCard>& freeCards, bool signedOut) {
    const QList<TvHomeRowSpec> all{
        signedOut ? TvHomeRowSpec{.id = u"continue"_s, .title = u"Xem tiếp"_s, .signInInvite = true}
                  : TvHomeRowSpec{.id = u"continue"_s, .title = u"Xem tiếp"_s, .history = history},
        {.id = u"hot"_s, .title = u"Nổi bật"_s, .titles = home.hot},
        {.id = u"latest"_s, .title = u"Mới cập nhật"_s, .titles = home.latest},
        {.id = u"airing"_s, .title = u"Đang chiếu"_s, .titles = home.airing},
        {.id = u"popular"_s, .title = u"Xem nhiều"_s, .titles = home.popular},
        {.id = u"freeHd"_s, .title = u"Hoạt hình Full HD"_s, .freeCards = freeCards}};
    QList<TvHomeRowSpec> rows;
    for (const TvHomeRowSpec& row : all)
        if (row.length() > 0) rows.append(row);
    return rows;
}

QString tvHeroWatchLabel(const std::optional<qint64>& episodeNumber) {
    return episodeNumber ? u"Xem tập "_s + QString::number(*episodeNumber) : u"Xem ngay"_s;
}

QString tvHeroWatchPath(const MovieCard& hero, const std::optional<MovieDetail>& detail) {
    const std::optional<Episode> latest = latestEpisode(detail);
    // Both a missing episode and one with an empty id fall through to the title page, since the
    // watch path needs an id.
    if (latest && !latest->id.isEmpty()) return Routes::watchEpisode(hero.alias, latest->id);
    return Routes::movie(hero.alias);
}

}  // namespace tavirelo::home
