/*
 * Builds the scope's token store and API clients, and two functions through which the clients
 * follow the loaded configuration. The base address resolver and the pinning switch look the
 * configuration up at each call, so a new one changes their answers without rebuilding a client.
 * The normal and the passive client come from one builder and differ in a single flag.
 */
#include "core/network/api_providers.h"

#include "core/config/app_config_provider.h"
#include "core/config/config_providers.h"
#include "core/device/device_identity.h"
#include "core/network/certificate_pinning.h"
#include "core/storage/secure_store_provider.h"
#include "toolkit/async/clock_providers.h"

#include <QtCore/QPointer>

namespace tavirelo::network {

namespace {

// The configuration loaded in the scope, if any (the previous one while a refresh runs).
std::optional<config::AppConfig> loadedConfig(const QPointer<ProviderScope>& scope) {
    // The functions built below may be called after the scope is gone; they then behave as if no
    // configuration were loaded.
    if (!scope) return std::nullopt;
    const auto state = scope->read(config::appConfigProvider);
    if (const auto* loaded = state.valueOrNull()) return loaded->config;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<TokenStore> buildTokenStore(Ref& ref) {
    auto store = std::make_shared<TokenStore>(*ref.watch(storage::secureStoreProvider));
    // The callback holds its own share of the store, so the store still exists when the scope is
    // disposed.
    ref.onDispose([store] { store->dispose(); });
    return store;
}

ApiBaseResolver buildApiBaseResolver(Ref& ref) {
    const QString origin = ref.watch(config::appEnvProvider).apiOrigin;
    // The origin is fixed when the resolver is built, while the scope is held weakly and asked
    // each time.
    return [scope = QPointer(&ref.scope()), origin] {
        const auto config = loadedConfig(scope);
        return config && config->apiBase ? *config->apiBase : origin;
    };
}

std::function<bool()> buildTlsPinningSwitch(Ref& ref) {
    return [scope = QPointer(&ref.scope())] {
        const auto config = loadedConfig(scope);
        // Without a loaded configuration the answer is true, so pinning is already on for requests
        // made before the configuration arrives.
        return !config || config->features.flag(QStringLiteral("tlsPinning"), true);
    };
}

namespace {

std::unique_ptr<ApiClient> buildApiClientOf(Ref& ref, bool passive) {
    const device::DeviceIdentity identity = ref.watch(device::deviceIdentityProvider);
    TimerFactory* timers = ref.watch(timerFactoryProvider);
    // Each client gets its own transport, but both share the scope's pinning switch and token
    // store.
    auto transport =
        std::make_shared<PinningSwitchTransport>(ref.watch(tlsPinningEnabledProvider), builtInPinnedRoots(), *timers);
    const ApiClientOptions options{
        .transport = transport, .passive = passive, .clock = ref.watch(clockProvider), .timers = timers};
    return std::make_unique<ApiClient>(ref.watch(apiBaseResolverProvider), identity.deviceId,
                                       ref.watch(tokenStoreProvider), identity.userAgent(), options);
}

}  // namespace

std::unique_ptr<ApiClient> buildApiClient(Ref& ref) { return buildApiClientOf(ref, false); }

std::unique_ptr<ApiClient> buildPassiveApiClient(Ref& ref) { return buildApiClientOf(ref, true); }

}  // namespace tavirelo::network
