/*
 * Builds the overrides that the run's scope starts with, from fixed values and from lambdas that
 * read other providers. The lambdas use ref.watch, so their values follow what they read.
 * Configuration and session states pass through loadedConfigOf, pusherSettingsOf and
 * realtimeUserIdOf on their way to the realtime overrides. These helpers take plain values and
 * touch no scope, so they can be called on their own.
 */
#include "app/startup_overrides.h"

#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "core/layout/layout_providers.h"
#include "core/netquality/network_info_providers.h"
#include "core/offline/offline_providers.h"
#include "core/offline/win_download_folder.h"
#include "core/player/desktop_hdr_caps.h"
#include "core/realtime/system_notifications.h"
#include "core/storage/secure_store_provider.h"
#include "data/session/session_controller.h"
#include "features/movie/title_download_handler.h"
#include "features/player/apple/router_player_navigator.h"
#include "ui/dialogs/folder_dialog.h"
#include "features/settings/settings_services.h"

#include <algorithm>

namespace tavirelo {

std::optional<config::LoadedConfig> loadedConfigOf(const AsyncValue<config::LoadedConfig>& config) {
    if (!config.hasValue()) return std::nullopt;
    return config.value();
}

std::optional<realtime::PusherSettings> pusherSettingsOf(const std::optional<config::LoadedConfig>& config) {
    if (!config) return std::nullopt;
    const config::AppConfig& current = config->config;
    // The pusher test also guards the dereferences below, whatever the realtime switch says.
    if (!current.pusher || !current.features.realtime) return std::nullopt;
    // The arguments are positional and all four are strings, so a swapped pair would still
    // compile. The configuration's events list is not passed on.
    return realtime::PusherSettings{current.pusher->key, current.pusher->cluster, current.pusher->channelPrefix,
                                    current.pusher->authPath};
}

std::optional<QString> realtimeUserIdOf(const AsyncValue<auth::SessionState>& session) {
    const std::optional<auth::SessionState> present = auth::presentSession(session);
    if (!present) return std::nullopt;
    // get_if gives null for every other alternative, so a session that is present but not signed
    // in falls through to no id.
    if (const auto* signedIn = std::get_if<auth::SignedIn>(&*present)) return signedIn->user.id;
    return std::nullopt;
}

// A system scale of 1.5 gives 1.3, while 0.85 stays 0.85.
double clampedTextScale(double systemScale) { return std::min(systemScale, 1.3); }

// The store and the window are passed as raw pointers and stay owned elsewhere, so both must
// outlive the scope that gets these overrides. Startup declares store_ before scope_, so its
// members are destroyed with the scope first.
std::vector<ProviderOverride> startupOverrides(storage::SecureStore* store, device::DeviceIdentity identity,
                                               QWindow* mainWindow) {
    return {
        storage::secureStoreProvider.overrideWithValue(store),
        device::deviceIdentityProvider.overrideWithValue(std::move(identity)),
        layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
        layout::isTabletProvider.overrideWithValue(false),
        layout::mainWindowProvider.overrideWithValue(mainWindow),
        netquality::platformNetProbeProvider.overrideWithValue(
            std::make_shared<netquality::WindowsNetProbe>(netquality::kWindowsNetProbePeriod)),
        offline::freeSpaceProvider.overrideWith([](Ref& ref) -> std::shared_ptr<const offline::FreeSpaceProvider> {
            return std::make_shared<offline::WindowsFreeSpace>(ref.watch(offline::windowsDiskSpaceProvider));
        }),
        offline::folderPickerProvider.overrideWith([](Ref& ref) -> std::shared_ptr<offline::FolderPicker> {
            return std::make_shared<ui::SystemFolderPicker>(ref.watch(layout::mainWindowProvider));
        }),
        player::displayCapsSourceProvider.overrideWith(
            [](Ref& ref) { return ref.watch(player::desktopHdrCapsSourceProvider); }),
        settings::downloadLocationLabelProvider.overrideWith(
            [](Ref& ref) { return ref.watch(offline::winDownloadFolderProvider).valueOr(std::nullopt); }),
        realtime::pusherSettingsProvider.overrideWith([](Ref& ref) {
            // select narrows the watch to the loaded value, so a reload that gives an equal
            // configuration does not rerun this lambda. The signal connected below covers that
            // case.
            const std::optional<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider.select(loadedConfigOf));
            // Every configuration that loads, an equal one too, gives new settings and so a new client.
            const QMetaObject::Connection reload = QObject::connect(
                ref.notifier(config::appConfigProvider), &config::AppConfigNotifier::loaded, [ref] { ref.invalidateSelf(); });
            // Each rerun makes a new connection on the same notifier. Without this the old ones
            // would pile up, and one loaded signal would invalidate the provider several times.
            ref.onDispose([reload] { QObject::disconnect(reload); });
            return pusherSettingsOf(loaded);
        }),
        realtime::realtimeUserIdProvider.overrideWith(
            [](Ref& ref) { return realtimeUserIdOf(ref.watch(auth::sessionControllerProvider)); }),
        realtime::systemNotifyRouterProvider.overrideWith([](Ref& ref) { return ref.watch(routerProvider); }),
        player::rootNavigatorGetterProvider.overrideWith(
            [](Ref& ref) { return player::routerNavigatorGetter(ref.watch(routerProvider)); }),
        movieDownloadHandlerProvider.overrideWith([](Ref& ref) -> std::unique_ptr<MovieDownloadHandler> {
            return std::make_unique<movie::TitleDownloadHandler>(ref.watch(routerProvider));
        }),
    };
}

}  // namespace tavirelo
