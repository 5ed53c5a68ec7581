#pragma once

// The shared in-page player's services besides its controller: whether this host uses it, the view the
// embedded watch page publishes for the frames, and the one engine that draws into whichever of the title
// page's frame, the mini window or the full-screen player is on screen.
//
//     if (scope.read(sharedPlayerSupportedProvider)) controller->play(alias, episodeId); else router->go(watchPath);
//     ProviderSubscription keep = scope.listen(sharedPlayerEngineProvider, [](DesktopPlayerEngine*) {});

#include "core/player/desktop_player_engine.h"
#include "features/player/shared_player/shared_playback_view.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::player {

// True on libmpv hosts that are not TVs: elsewhere the title page opens the watch route.
extern const Provider<bool> sharedPlayerSupportedProvider;
// Kept for the run; holds none until the embedded watch page publishes.
extern const Provider<SharedPlaybackViews*> sharedPlaybackViewProvider;
// Always the texture engine, never a native window: the video moves between page, mini window and full
// screen. Made for the embedded watch page and disposed after it.
extern const Provider<DesktopPlayerEngine*> sharedPlayerEngineProvider;

}  // namespace tavirelo::player
