#include "features/player/windows/desktop_player_engine_provider.h"

#include "core/player/mpv_player_engine.h"
#include "core/settings/app_settings_store.h"

namespace tavirelo::player {

QCoro::Task<bool> readAudioPassthrough(ProviderScope& scope) {
    try {
        const settings::AppSettings settings = co_await scope.future(settings::appSettingsProvider);
        co_return settings.audioPassthrough();
    } catch (...) {
        co_return false;
    }
}

std::unique_ptr<DesktopPlayerEngine> createDesktopPlayerEngine(ProviderScope& scope) {
    // True HDR through the host's native surfaces will choose its HDR-switching engine here.
    MpvEngineOptions options;
    options.audioPassthrough = [scope = &scope] { return readAudioPassthrough(*scope); };
    return std::make_unique<MpvPlayerEngine>(std::move(options));
}

}  // namespace tavirelo::player
