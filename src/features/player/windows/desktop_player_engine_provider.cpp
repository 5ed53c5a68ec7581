/*
 * Builds the desktop player engine for a provider scope and ties its disposal to the provider
 * element. The choice between a texture engine and an HDR-switching one is made once, at creation;
 * the switching engine then gets factories for both kinds of output. The engines share one
 * passthrough callback, which keeps a pointer to the scope.
 */
#include "features/player/windows/desktop_player_engine_provider.h"

#include "core/player/desktop_hdr_platform.h"
#include "core/player/hdr_switching_engine.h"
#include "core/player/mpv_player_engine.h"
#include "core/settings/app_settings_store.h"
#include "features/player/desktop_hdr/native_window_video_output.h"
#include "toolkit/async/detached.h"

namespace tavirelo::player {

QCoro::Task<bool> readAudioPassthrough(ProviderScope& scope) {
    try {
        const settings::AppSettings settings = co_await scope.future(settings::appSettingsProvider);
        co_return settings.audioPassthrough();
    } catch (...) {
        // A failure while waiting for the settings or reading them ends here, so the caller gets a
        // plain answer and no exception.
        co_return false;
    }
}

std::unique_ptr<DesktopPlayerEngine> createDesktopPlayerEngine(ProviderScope& scope, bool textureOnly) {
    DesktopHdrPlatform* platform = scope.read(desktopHdrPlatformProvider);
    const auto passthrough = [scope = &scope] { return readAudioPassthrough(*scope); };
    const auto textureEngine = [passthrough] {
        MpvEngineOptions options;
        // The callable is stored, not its result, so the setting is read when the engine asks.
        options.audioPassthrough = passthrough;
        return std::make_unique<MpvPlayerEngine>(std::move(options));
    };
    if (textureOnly || !platform->supported()) return textureEngine();
    return std::make_unique<HdrSwitchingDesktopEngine>(HdrSwitchingEngineFactories{
        .createTexture = textureEngine,
        .createNative =
            [platform, passthrough](const TrueHdrPlan& plan, std::function<void(const QString&)> onOutputFailed) {
                MpvEngineOptions options;
                options.output = std::make_unique<NativeWindowVideoOutput>(*platform, plan);
                options.onVideoOutputFailed = std::move(onOutputFailed);
                options.audioPassthrough = passthrough;
                return std::make_unique<MpvPlayerEngine>(std::move(options));
            },
        .readEnvironment = [scope = &scope] { return readTrueHdrEnvironment(*scope); }});
}

std::unique_ptr<DesktopPlayerEngine> providedDesktopPlayerEngine(Ref& ref, bool textureOnly) {
    std::unique_ptr<DesktopPlayerEngine> engine = createDesktopPlayerEngine(ref.scope(), textureOnly);
    // The hook keeps a raw pointer because ownership leaves with the returned unique_ptr; the
    // disposal task is started without being awaited.
    ref.onDispose([engine = engine.get()] { runDetached(engine->dispose()); });
    return engine;
}

}  // namespace tavirelo::player
