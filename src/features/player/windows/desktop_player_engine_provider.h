#pragma once

// The desktop engine of the full-screen player pages (the watch screen, the free catalogue's page): made
// when first watched, disposed after its last listener. Player screens only close it.
//
//     ProviderSubscription keep = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
//     DesktopPlayerEngine* engine = scope.read(desktopPlayerEngineProvider);

#include "core/player/desktop_player_engine.h"
#include "toolkit/async/detached.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace tavirelo::player {

// The viewer's audio passthrough setting; false when the settings cannot be read.
QCoro::Task<bool> readAudioPassthrough(ProviderScope& scope);

// A new libmpv engine drawing into a texture, reading the passthrough setting of `scope` before every load.
std::unique_ptr<DesktopPlayerEngine> createDesktopPlayerEngine(ProviderScope& scope);

inline const auto desktopPlayerEngineProvider = Provider<DesktopPlayerEngine*>(
    "desktopPlayerEngineProvider",
    [](Ref& ref) -> std::unique_ptr<DesktopPlayerEngine> {
        std::unique_ptr<DesktopPlayerEngine> engine = createDesktopPlayerEngine(ref.scope());
        ref.onDispose([engine = engine.get()] { runDetached(engine->dispose()); });
        return engine;
    },
    AutoDispose);

}  // namespace tavirelo::player
