#pragma once

// What every home layout reads beside the catalogue's homeProvider: the viewer's continue-watching row and
// favourite set, the free-catalogue row, the switches of the configuration the page follows, and when the
// feed last arrived from the network. Each is kept while the scope lives.
//
//     Watch { provider: "homeContinueProvider" }      // [{ title, meta, image, progress, alias, episodeId }]
//     Watch { provider: "homeFavoritesProvider" }     // the ids of the favourite titles

#include "core/config/app_config_provider.h"
#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "data/catalog/catalog_providers.h"
#include "features/free_hd/free_hd_home_row.h"
#include "features/home/home_rules.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QSet>

namespace tavirelo::home {

// The signed-in user's id alone, so that its watchers rebuild only when the user changes.
inline const auto homeUserIdProvider = Provider<std::optional<QString>>(
    QStringLiteral("_homeUserIdProvider"), [](Ref& ref) {
        return ref.select(auth::signedInProvider, [](const std::optional<auth::SignedIn>& signedIn) {
            return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
        });
    });

inline const auto homeContinueProvider = FutureProvider<QList<HistoryItem>>(
    QStringLiteral("homeContinueProvider"), [](Ref& ref) -> QCoro::Task<QList<HistoryItem>> {
        if (!ref.watch(homeUserIdProvider)) co_return QList<HistoryItem>();
        HistoryRepository* repository = ref.watch(historyRepositoryProvider);
        const HistoryPage page = co_await repository->list(20, 1);
        co_return continueWatchingItems(page.items);
    });

// The ids of the viewer's favourite titles; toggle() changes the set at once and puts it back when the
// service refuses.
class HomeFavorites : public AsyncNotifier<QSet<QString>> {
    Q_OBJECT
public:
    QCoro::Task<QSet<QString>> build(Ref& ref) override;
    // Adds the id when it is not in the set, else removes it; rethrows the service's failure.
    QCoro::Task<> toggle(QString movieId);
};

inline const auto homeFavoritesProvider = AsyncNotifierProvider<HomeFavorites>(QStringLiteral("homeFavoritesProvider"));

inline const auto homeFreeHdProvider = FutureProvider<QList<HomeFreeHdCard>>(
    QStringLiteral("homeFreeHdProvider"), [](Ref& ref) -> QCoro::Task<QList<HomeFreeHdCard>> {
        const QList<FreeHdCard> cards = co_await ref.future(freeHdHomeRowProvider);
        QList<HomeFreeHdCard> home;
        for (const FreeHdCard& card : cards) home.append(HomeFreeHdCard::fromCard(card));
        co_return home;
    });

inline const auto homeFreeHdEnabledProvider = Provider<bool>(
    QStringLiteral("homeFreeHdEnabledProvider"), [](Ref& ref) { return ref.watch(freeHdEnabledProvider); });

namespace detail {
// A switch of the loaded configuration; off while it loads or after a failure.
inline bool configSwitch(Ref& ref, bool config::ConfigFeatures::*feature) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() && loaded.value().config.features.*feature;
}
}  // namespace detail

inline const auto homePaymentsEnabledProvider = Provider<bool>(
    QStringLiteral("homePaymentsEnabledProvider"),
    [](Ref& ref) { return detail::configSwitch(ref, &config::ConfigFeatures::payments); });

inline const auto homeShopEnabledProvider = Provider<bool>(
    QStringLiteral("homeShopEnabledProvider"),
    [](Ref& ref) { return detail::configSwitch(ref, &config::ConfigFeatures::shop); });

// When the feed last arrived from the network (not from the stored copy); none until it has.
class HomeFetchedAtNotifier : public Notifier<std::optional<QDateTime>> {
    Q_OBJECT
public:
    std::optional<QDateTime> build(Ref&) override { return std::nullopt; }
    // Records the injected clock's now.
    void markFetched();
};

inline const auto homeFetchedAtProvider =
    NotifierProvider<HomeFetchedAtNotifier>(QStringLiteral("homeFetchedAtProvider"));

}  // namespace tavirelo::home

namespace tavirelo::home {

// The hero's tags while its title page loads: `loading` only until the first page arrives, so a reload
// keeps the page it had.
struct HomeHeroView {
    HomeHeroInfo info;
    bool loading = false;

    friend bool operator==(const HomeHeroView&, const HomeHeroView&) = default;
};

// The hero of the given alias (a title of the current feed), with its page as far as it is known.
inline const auto homeHeroProvider = Provider<std::optional<HomeHeroView>>::family<QString>(
    QStringLiteral("homeHeroProvider"),
    [](Ref& ref, const QString& alias) -> std::optional<HomeHeroView> {
        const AsyncValue<Cached<HomeData>> feed = ref.watch(homeProvider);
        if (!feed.hasValue() || alias.isEmpty()) return std::nullopt;
        const HomeData& home = feed.value().data;
        std::optional<MovieCard> card;
        for (const QList<MovieCard>* list : {&home.hot, &home.latest, &home.popular, &home.airing}) {
            for (const MovieCard& candidate : *list) {
                if (!card && candidate.alias == alias) card = candidate;
            }
        }
        if (!card) return std::nullopt;
        const AsyncValue<MovieDetail> detail = ref.watch(movieDetailProvider(alias));
        const std::optional<MovieDetail> known =
            detail.hasValue() ? std::optional<MovieDetail>(detail.value()) : std::nullopt;
        return HomeHeroView{HomeHeroInfo::of(*card, known), detail.isLoading() && !detail.hasValue()};
    },
    AutoDispose);

}  // namespace tavirelo::home
