// The free title, watch and player pages in the routed application, against the local stand-in or, for
// shapes the stand-in has no title of, a repository of the test's own.
#pragma once

#include "fake_desktop_engine.h"
#include "free_hd_list_stand.h"
#include "kept_database.h"
#include "features/free_hd/free_hd_detail_state.h"
#include "features/free_hd/free_hd_rules.h"
#include "features/free_hd/free_hd_player_page.h"
#include "features/free_hd/free_hd_watch_state.h"
#include "features/free_hd/tv/tv_free_hd_watch_state.h"
#include "features/player/windows/desktop_player_engine_provider.h"

namespace tavirelo::test {

// Titles and episodes as the test sets them; every call counted.
class MemoryFreeHdRepository : public FreeHdRepository {
public:
    QHash<QString, FreeHdDetail> details;
    QHash<QString, FreeHdPlay> plays;  // by key, whatever the title
    QStringList asked;                 // "detail <slug>", "episode <slug> <key>"

    QCoro::Task<Paged<FreeHdCard>> list(FreeHdQuery, qint64, qint64) override { co_return Paged<FreeHdCard>{}; }
    QCoro::Task<FreeHdDetail> detail(QString slug) override {
        asked.append(QStringLiteral("detail ") + slug);
        co_return details.value(slug);
    }
    QCoro::Task<FreeHdPlay> episode(QString slug, QString key) override {
        asked.append(QStringLiteral("episode %1 %2").arg(slug, key));
        if (!plays.contains(key)) throw network::ApiException(QStringLiteral("EPISODE_NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim"));
        co_return plays.value(key);
    }
};

// Episodes named and keyed 1 … count.
inline QList<FreeHdEpisode> numberedEpisodes(int count) {
    QList<FreeHdEpisode> episodes;
    for (int n = 1; n <= count; ++n) episodes.append({QString::number(n), QString::number(n)});
    return episodes;
}

struct FreeHdPagesStand : FreeHdListStand {
    MemoryFreeHdRepository memory;
    FakeDesktopEngine engine;

    // The player pages and the TV view play on `player`, the recording engine when none.
    explicit FreeHdPagesStand(layout::DeviceKind kind = layout::DeviceKind::desktop,
                              player::DesktopPlayerEngine* player = nullptr)
        : FreeHdListStand(kind) {
        extraOverrides.push_back(db::appDatabaseProvider.overrideWithValue(keepNewDatabase()));
        extraOverrides.push_back(player::desktopPlayerEngineProvider.overrideWithValue(player ? player : &engine));
        extraOverrides.push_back(freeHdNativeEngineProvider.overrideWithValue(player ? player : &engine));
    }
    // The pages read the test's titles instead of the stand-in's.
    void useMemory() { extraOverrides.push_back(freeHdRepositoryProvider.overrideWithValue(&memory)); }

    template <typename State>
    State* stateOf(const QString& page) const {
        QQuickItem* item = find(page);
        return item ? item->property("state").value<State*>() : nullptr;
    }
    FreeHdWatchState* watch() const { return stateOf<FreeHdWatchState>(QStringLiteral("free-hd-watch-screen")); }
    FreeHdDetailState* detail() const { return stateOf<FreeHdDetailState>(QStringLiteral("free-hd-detail-screen")); }
    TvFreeHdWatchState* tvWatch() const {
        QQuickItem* view = find(QStringLiteral("tv-free-hd-watch"));
        return view ? view->findChild<TvFreeHdWatchState*>() : nullptr;
    }
    QString focusedName() const { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
    void key(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(view.get(), key);
    }
    FreeHdPlayerPageState* player() const { return stateOf<FreeHdPlayerPageState>(QStringLiteral("free-hd-player-page")); }
    int asked(const QString& path) { return server().requestCount(QStringLiteral("/api/v1/hoat-hinh/") + path); }
};

}  // namespace tavirelo::test
