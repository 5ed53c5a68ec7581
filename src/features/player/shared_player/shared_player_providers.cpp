/*
 * Defines the shared player's providers: a support flag computed from the player kind and the
 * device kind, a views object the provider owns, and an engine released once unused.
 */
#include "features/player/shared_player/shared_player_providers.h"

#include "core/device/host_os.h"
#include "core/layout/layout_providers.h"
#include "features/player/windows/desktop_player_engine_provider.h"

namespace tavirelo::player {

const Provider<bool> sharedPlayerSupportedProvider("sharedPlayerSupportedProvider", [](Ref& ref) {
    const bool mpv = ref.watch(device::usesMpvPlayerProvider);
    // The device kind is watched only when mpv is true, because && stops at the first false.
    return mpv && ref.watch(layout::deviceKindProvider) != layout::DeviceKind::tv;
});

const Provider<SharedPlaybackViews*> sharedPlaybackViewProvider(
    "sharedPlaybackViewProvider", [](Ref&) { return std::make_unique<SharedPlaybackViews>(); });

const Provider<DesktopPlayerEngine*> sharedPlayerEngineProvider(
    "sharedPlayerEngineProvider", [](Ref& ref) { return providedDesktopPlayerEngine(ref, true); }, AutoDispose);

}  // namespace tavirelo::player
