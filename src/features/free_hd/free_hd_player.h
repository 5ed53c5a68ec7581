#pragma once

// One free episode handed to the desktop player: the episode's HLS sources in answer order, and the
// full-screen page that plays them, moving on to the next source by itself when one fails.
//
//     const FreeHdPlayerLauncher launch = scope.read(freeHdDesktopPlayerLauncherProvider);
//     co_await launch(router, FreeHdPlayerArgs{slug, key, title, label, hlsSources, position});  // until closed

#include "core/player/player_contract.h"
#include "data/free_hd/free_hd_title.h"
#include "features/player/windows/desktop_player_engine_provider.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tavirelo::router {
class Router;
}

namespace tavirelo {

struct FreeHdPlayerArgs {
    QString slug;
    QString episodeKey;
    QString title;  // empty while the title's page has not loaded
    QString episodeLabel;
    QList<FreeHdSource> sources;  // the episode's m3u8 sources, in answer order
    int startIndex = 0;
};

// The request for sources[index]: from the start, without skip-intro mark, the default gestures.
player::PlaybackRequest freeHdPlaybackRequest(const FreeHdPlayerArgs& args, int index);

// startIndex held within the sources; none without sources.
std::optional<int> freeHdStartIndex(const FreeHdPlayerArgs& args);

// What the player page shows beside the controls: the outside source's name, " · " and the server.
QString freeHdSourceLabel(const FreeHdSource& source);

// The full-window route of the player page.
inline const QString kFreeHdPlayerPath = QStringLiteral("/hoat-hinh-phat");

// The episode waiting for its player page, taken by the page when it opens.
class FreeHdPlayerHandoff {
public:
    void put(FreeHdPlayerArgs args) { pending_ = std::move(args); }
    std::optional<FreeHdPlayerArgs> take() { return std::exchange(pending_, std::nullopt); }

private:
    std::optional<FreeHdPlayerArgs> pending_;
};

inline const auto freeHdPlayerHandoffProvider = Provider<FreeHdPlayerHandoff*>(
    QStringLiteral("freeHdPlayerHandoffProvider"), [](Ref&) { return std::make_unique<FreeHdPlayerHandoff>(); });

// Pushes the player page with the args on the router; completes when the page has left the stack.
using FreeHdPlayerLauncher = std::function<QCoro::Task<>(router::Router*, FreeHdPlayerArgs)>;

QCoro::Task<> pushFreeHdPlayerPage(FreeHdPlayerHandoff* handoff, router::Router* router, FreeHdPlayerArgs args);

inline const auto freeHdDesktopPlayerLauncherProvider = Provider<FreeHdPlayerLauncher>(
    QStringLiteral("freeHdDesktopPlayerLauncherProvider"), [](Ref& ref) {
        FreeHdPlayerHandoff* handoff = ref.watch(freeHdPlayerHandoffProvider);
        return FreeHdPlayerLauncher([handoff](router::Router* router, FreeHdPlayerArgs args) {
            return pushFreeHdPlayerPage(handoff, router, std::move(args));
        });
    });

// The engine that plays free episodes in place (the TV watch view): a libmpv engine drawing into a texture,
// made when first watched and disposed after its last listener.
inline const auto freeHdNativeEngineProvider = Provider<player::DesktopPlayerEngine*>(
    QStringLiteral("freeHdNativeEngineProvider"),
    [](Ref& ref) { return player::providedDesktopPlayerEngine(ref, true); }, AutoDispose);

}  // namespace tavirelo
