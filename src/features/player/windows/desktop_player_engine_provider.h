#pragma once

// The desktop engine of the full-screen player pages (the watch screen, the free catalogue's page): made
// when first watched, disposed after its last listener. Player screens only close it.
//
//     ProviderSubscription keep = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
//     DesktopPlayerEngine* engine = scope.read(desktopPlayerEngineProvider);

#include "core/player/desktop_player_engine.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace tavirelo::player {

// The viewer's audio passthrough setting; false when the settings cannot be read.
QCoro::Task<bool> readAudioPassthrough(ProviderScope& scope);

// A new desktop engine reading the passthrough setting of `scope` before every load: where the platform of
// `scope` offers native video windows and `textureOnly` is false, an HDR-switching engine that plays HDR
// streams through them; otherwise a libmpv engine drawing into a texture. `scope` outlives the engine.
std::unique_ptr<DesktopPlayerEngine> createDesktopPlayerEngine(ProviderScope& scope, bool textureOnly = false);

// The body of an engine provider: a new engine that is disposed with the provider's element.
std::unique_ptr<DesktopPlayerEngine> providedDesktopPlayerEngine(Ref& ref, bool textureOnly);

inline const auto desktopPlayerEngineProvider = Provider<DesktopPlayerEngine*>(
    "desktopPlayerEngineProvider", [](Ref& ref) { return providedDesktopPlayerEngine(ref, false); }, AutoDispose);

}  // namespace tavirelo::player
