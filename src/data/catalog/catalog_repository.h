#pragma once

#include "data/catalog/cached.h"
#include "data/catalog/category.h"
#include "data/catalog/filtered_page.h"
#include "data/catalog/home_data.h"
#include "data/catalog/movie_card.h"
#include "data/catalog/movie_detail.h"
#include "data/catalog/path_segment.h"
#include "data/catalog/ranking.h"
#include "data/catalog/schedule.h"
#include "data/paging/paged.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

namespace network {
class ApiClient;
}
namespace db {
class AppDatabase;
}

// The app's one road to the catalogue of the service: home lists, categories, title pages, search, filtered
// lists, rankings and the viewer's followed schedule, read into records. The home lists and the categories
// are stored in the local table and served from there when the network fails (Cached::fromCache). Every
// other failure reaches the caller as the ApiException of the call. Holds nothing but its two collaborators,
// which outlive it.
class CatalogRepository {
public:
    static inline const QString kHomeKey = QStringLiteral("catalog.home.v1");
    static inline const QString kCategoriesKey = QStringLiteral("catalog.categories.v1");
    static constexpr qint64 kSearchLimit = 20;
    static constexpr qint64 kMoviesLimit = 24;

    struct SearchFilters {
        std::optional<QString> country;
        qint64 page = 1;
        std::optional<QString> status;
    };
    struct MovieFilters {
        std::optional<QString> category;
        std::optional<QString> country;
        qint64 page = 1;
        QString sort = QStringLiteral("latest");  // "latest", "views", "likes", "year" or "score"
        std::optional<MovieStatus> status;
    };

    CatalogRepository(network::ApiClient& api, db::AppDatabase& database);

    QCoro::Task<Cached<HomeData>> home();
    QCoro::Task<Cached<QList<Category>>> categories();
    // The title page; fails at once with NOT_FOUND for an alias that cannot be a path segment.
    QCoro::Task<MovieDetail> movie(QString alias);
    // A query of fewer than two characters (code points, after trimming) gives an empty page at once.
    QCoro::Task<Paged<MovieCard>> search(QString query, qint64 page);
    QCoro::Task<FilteredPage> searchFiltered(QString query, SearchFilters filters);
    QCoro::Task<FilteredPage> moviesFiltered(MovieFilters filters);
    QCoro::Task<Ranking> ranking(RankingRange range);
    // Needs a signed-in viewer.
    QCoro::Task<ScheduleMine> scheduleMine();

private:
    network::ApiClient* api_;
    db::AppDatabase* database_;
};

}  // namespace tavirelo
