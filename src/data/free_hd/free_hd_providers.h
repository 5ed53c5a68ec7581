#pragma once

// How the free catalogue's pages reach it. The switch-off latch and the repository live for the run; the
// lists, titles and episodes are dropped when no page watches them, so coming back loads again.
//
//     Watch { id: listWatch; provider: "freeHdListProvider"; arg: FreeHdRules.query(text, desktop) }
//     PagedListModel { notifier: listWatch.notifier }
//     const FreeHdPlay play = co_await scope.future(freeHdEpisodeProvider(FreeHdEpisodeRef{slug, key}));

#include "core/links/safe_links.h"
#include "core/network/api_providers.h"
#include "data/free_hd/free_hd_repository.h"
#include "data/paging/paged_list_notifier.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QPointer>

namespace tavirelo {

// Whether the service switched the section off during this run. Only ever turns on: nothing shows the
// section again until the app restarts.
class FreeHdLatch : public Notifier<bool> {
public:
    bool build(Ref&) override { return false; }
    void turnOn() {
        if (!state()) setState(true);
    }
};

inline const auto freeHdOffProvider = NotifierProvider<FreeHdLatch>(QStringLiteral("freeHdOffProvider"));

inline const auto freeHdRepositoryProvider =
    Provider<FreeHdRepository*>(QStringLiteral("freeHdRepositoryProvider"), [](Ref& ref) {
        const QPointer<FreeHdLatch> latch = ref.notifier(freeHdOffProvider);
        return std::make_unique<ApiFreeHdRepository>(*ref.watch(network::apiClientProvider), [latch] {
            if (latch) latch->turnOn();
        });
    });

// One catalogue list, 24 cards a page. A growing list drops the cards of a later page whose slug it already
// holds (the source shifts while it is read); a paged list takes each page as it comes. The total stays the
// service's.
class FreeHdListNotifier : public PagedListNotifier<FreeHdCard> {
public:
    explicit FreeHdListNotifier(FreeHdQuery query) : query_(std::move(query)) {}

    const FreeHdQuery& query() const { return query_; }

protected:
    QCoro::Task<Paged<FreeHdCard>> fetchPage(qint64 page) override;

private:
    FreeHdQuery query_;
};

inline const auto freeHdListProvider =
    NotifierProvider<FreeHdListNotifier>::family<FreeHdQuery>(QStringLiteral("freeHdListProvider"), AutoDispose);

inline const auto freeHdDetailProvider = FutureProvider<FreeHdDetail>::family<QString>(
    QStringLiteral("freeHdDetailProvider"),
    [](Ref& ref, QString slug) -> QCoro::Task<FreeHdDetail> {
        FreeHdRepository* repository = ref.watch(freeHdRepositoryProvider);
        co_return co_await repository->detail(slug);
    },
    AutoDispose);

inline const auto freeHdEpisodeProvider = FutureProvider<FreeHdPlay>::family<FreeHdEpisodeRef>(
    QStringLiteral("freeHdEpisodeProvider"),
    [](Ref& ref, FreeHdEpisodeRef episode) -> QCoro::Task<FreeHdPlay> {
        FreeHdRepository* repository = ref.watch(freeHdRepositoryProvider);
        co_return co_await repository->episode(episode.slug, episode.key);
    },
    AutoDispose);

// What opens the outside source's web pages: the system's browser.
inline const auto freeHdUrlLauncherProvider = Provider<links::UrlLauncher>(
    QStringLiteral("freeHdUrlLauncherProvider"), [](Ref&) { return links::UrlLauncher(links::launchExternalApp); });

}  // namespace tavirelo
