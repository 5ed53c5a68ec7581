#pragma once

// How screens reach the catalogue: one repository over the shared API client and database, and kept-alive
// providers that load the home lists, the categories, each title page, each ranking and the followed
// schedule once and keep the answer until someone invalidates them (the home page's refresh policy) or
// what they watch changes. Search results are a notifier per query text.
//
//     Watch { id: home; provider: "homeProvider" }       // value.data.hot ..., value.fromCache
//     Watch { id: detail; provider: "movieDetailProvider"; arg: root.alias }
//     Watch { id: results; provider: "searchResultsProvider"; arg: root.query }
//     PagedListModel { notifier: results.notifier }

#include "core/network/api_providers.h"
#include "data/catalog/catalog_repository.h"
#include "data/catalog/search_notifier.h"
#include "core/db/app_database_provider.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto catalogRepositoryProvider = Provider<CatalogRepository*>(
    QStringLiteral("catalogRepositoryProvider"), [](Ref& ref) {
        return std::make_unique<CatalogRepository>(*ref.watch(network::apiClientProvider),
                                                   *ref.watch(db::appDatabaseProvider));
    });

inline const auto homeProvider = FutureProvider<Cached<HomeData>>(
    QStringLiteral("homeProvider"), [](Ref& ref) -> QCoro::Task<Cached<HomeData>> {
        CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
        co_return co_await repository->home();
    });

inline const auto categoriesProvider = FutureProvider<Cached<QList<Category>>>(
    QStringLiteral("categoriesProvider"), [](Ref& ref) -> QCoro::Task<Cached<QList<Category>>> {
        CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
        co_return co_await repository->categories();
    });

inline const auto movieDetailProvider = FutureProvider<MovieDetail>::family<QString>(
    QStringLiteral("movieDetailProvider"), [](Ref& ref, QString alias) -> QCoro::Task<MovieDetail> {
        CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
        co_return co_await repository->movie(alias);
    });

inline const auto rankingProvider = FutureProvider<Ranking>::family<RankingRange>(
    QStringLiteral("rankingProvider"), [](Ref& ref, RankingRange range) -> QCoro::Task<Ranking> {
        CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
        co_return co_await repository->ranking(range);
    });

// Loads again whenever the signed-in user changes (sign-in, sign-out, another user), and only then.
inline const auto scheduleMineProvider = FutureProvider<ScheduleMine>(
    QStringLiteral("scheduleMineProvider"), [](Ref& ref) -> QCoro::Task<ScheduleMine> {
        auth::watchSignedInUserId(ref);
        CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
        co_return co_await repository->scheduleMine();
    });

inline const auto searchResultsProvider = NotifierProvider<SearchNotifier>::family<QString>(
    QStringLiteral("searchResultsProvider"));

// Makes the catalogue providers reachable by name from QML Watch items; call once before the views load.
void registerCatalogQmlProviders();

}  // namespace tavirelo
