/*
 * Builds the catalogue requests and reads their answers into records. The home lists and the
 * categories go through networkThenCache together with the database; the other methods ask the
 * service alone, so their failures reach the caller. Both search methods first trim the text and
 * answer with an empty page, without a request, when isSearchable refuses it. The repository holds
 * only two pointers that it does not own, and calls do not depend on one another.
 */
#include "data/catalog/catalog_repository.h"

#include "core/network/api_client.h"
#include "data/catalog/network_then_cache.h"
#include "data/catalog/search_query.h"
#include "data/library/movie_path.h"

#include <QtCore/QJsonArray>

namespace tavirelo {

using network::ApiAuth;
using network::ApiClient;
using network::HttpQuery;

namespace {

// Echoes the requested page and the usual search limit, so a caller asking for page 3 gets an
// empty page 3 and needs no special case.
Paged<MovieCard> emptySearchPage(qint64 page) {
    return Paged<MovieCard>{{}, page, CatalogRepository::kSearchLimit, 0};
}

// Writes the list in the form that goes under "items" in the stored copy; readCategories takes
// that same shape, so the two must change together.
QJsonArray categoriesToJson(const QList<Category>& categories) {
    QJsonArray items;
    for (const Category& category : categories) items.append(category.toJson());
    return items;
}

// The categories answer is an object with "items" or, from some servers, the bare list.
QList<Category> readCategories(const QJsonValue& body) {
    // A bare list [a, b] is wrapped as {"items": [a, b]}; any other value is passed on unchanged,
    // so one reader serves both forms.
    return Category::listFromBody(body.isArray() ? QJsonObject{{QLatin1String("items"), body}} : body);
}

}  // namespace

CatalogRepository::CatalogRepository(ApiClient& api, db::AppDatabase& database) : api_(&api), database_(&database) {}

// The coroutines copy what they use before their first co_await: the repository may be replaced while a
// request runs (its client or database changed), and then must not be touched.

QCoro::Task<Cached<HomeData>> CatalogRepository::home() {
    ApiClient* api = api_;
    // Not a coroutine itself: it hands over the key, the request, the reader, the writer and the
    // test for emptiness, and returns the resulting task. The request lambda is a coroutine whose
    // captures live in the lambda object, so that object has to exist until the request ends. It
    // captures the client pointer and not the repository.
    return networkThenCache<HomeData>(
        database_,
        {kHomeKey,
         [api]() -> QCoro::Task<QJsonValue> {
             co_return co_await api->get(QStringLiteral("/home"), HttpQuery(), ApiAuth::none);
         },
         &HomeData::fromJson, [](const HomeData& home) { return QJsonValue(home.toJson()); },
         [](const HomeData& home) { return home.isEmpty(); }});
}

QCoro::Task<Cached<QList<Category>>> CatalogRepository::categories() {
    ApiClient* api = api_;
    return networkThenCache<QList<Category>>(
        database_,
        {kCategoriesKey,
         [api]() -> QCoro::Task<QJsonValue> {
             // get() yields an object, so the answer that may be a bare list needs this call.
             co_return co_await api->getObjectOrList(QStringLiteral("/categories"), HttpQuery(), ApiAuth::none);
         },
         &readCategories,
         [](const QList<Category>& categories) {
             // Stored as an object with "items" even when the service sent a bare list, so the
             // saved form does not depend on the server.
             return QJsonValue(QJsonObject{{QLatin1String("items"), categoriesToJson(categories)}});
         },
         [](const QList<Category>& categories) { return categories.isEmpty(); }});
}

// The alias goes through movieIdSegment before it is joined to the path. No stored copy stands in
// here: a failed request fails the task.
QCoro::Task<MovieDetail> CatalogRepository::movie(QString alias) {
    ApiClient* api = api_;
    const QString path = QStringLiteral("/movies/") + movieIdSegment(alias);
    co_return MovieDetail::fromJson(co_await api->get(path, HttpQuery(), ApiAuth::optional));
}

QCoro::Task<Paged<MovieCard>> CatalogRepository::search(QString query, qint64 page) {
    ApiClient* api = api_;
    const QString trimmed = query.trimmed();
    // Tested on the trimmed text, the same text that is sent, so surrounding spaces neither make a
    // query searchable nor reach the service.
    if (!isSearchable(trimmed)) co_return emptySearchPage(page);
    const HttpQuery parameters{{QStringLiteral("q"), trimmed},
                               {QStringLiteral("page"), QString::number(page)},
                               {QStringLiteral("limit"), QString::number(kSearchLimit)}};
    const QJsonObject body = co_await api->get(QStringLiteral("/search"), parameters, ApiAuth::none);
    // The reader gets the same limit that was sent with the request.
    co_return Paged<MovieCard>::fromJson(body, &MovieCard::fromJson, kSearchLimit);
}

QCoro::Task<FilteredPage> CatalogRepository::searchFiltered(QString query, SearchFilters filters) {
    ApiClient* api = api_;
    const QString trimmed = query.trimmed();
    // The part next to the page stays unset, as no answer of the service exists to fill it.
    if (!isSearchable(trimmed)) co_return FilteredPage{emptySearchPage(filters.page), std::nullopt};
    HttpQuery parameters{{QStringLiteral("q"), trimmed},
                         {QStringLiteral("page"), QString::number(filters.page)},
                         {QStringLiteral("limit"), QString::number(kSearchLimit)}};
    // An unset filter adds no parameter at all, which leaves the choice open to the service
    // instead of sending an empty value.
    if (filters.country) parameters.append({QStringLiteral("country"), *filters.country});
    if (filters.status) parameters.append({QStringLiteral("status"), *filters.status});
    const QJsonObject body = co_await api->get(QStringLiteral("/search"), parameters, ApiAuth::none);
    co_return FilteredPage::fromJson(body, kSearchLimit);
}

QCoro::Task<FilteredPage> CatalogRepository::moviesFiltered(MovieFilters filters) {
    ApiClient* api = api_;
    HttpQuery parameters{{QStringLiteral("page"), QString::number(filters.page)},
                         {QStringLiteral("limit"), QString::number(kMoviesLimit)},
                         {QStringLiteral("sort"), filters.sort}};
    // An empty category counts as unset here, so it is not sent as an empty parameter.
    if (filters.category && !filters.category->isEmpty()) {
        parameters.append({QStringLiteral("category"), *filters.category});
    }
    if (filters.status) {
        // The status travels as a numeric code on this path, whereas searchFiltered sends its
        // status as the text it was given. The two filter types are therefore not interchangeable.
        parameters.append({QStringLiteral("status"), QString::number(movieStatusCode(*filters.status))});
    }
    if (filters.country) parameters.append({QStringLiteral("country"), *filters.country});
    const QJsonObject body = co_await api->get(QStringLiteral("/movies"), parameters, ApiAuth::none);
    co_return FilteredPage::fromJson(body, kMoviesLimit);
}

QCoro::Task<Ranking> CatalogRepository::ranking(RankingRange range) {
    ApiClient* api = api_;
    // The range is turned into its text form before the request, so nothing of the repository is
    // needed while waiting.
    const HttpQuery parameters{{QStringLiteral("range"), rankingRangeText(range)}};
    co_return Ranking::fromJson(co_await api->get(QStringLiteral("/ranking"), parameters, ApiAuth::none));
}

QCoro::Task<ScheduleMine> CatalogRepository::scheduleMine() {
    ApiClient* api = api_;
    // Uses the client's default authentication, unlike the public lists above that ask for none,
    // because the answer belongs to the signed-in user.
    co_return ScheduleMine::fromJson(co_await api->get(QStringLiteral("/schedule/mine")));
}

}  // namespace tavirelo
