/*
 * Builds the configuration's HTTP client and its repository from other providers of the scope. The
 * repository's builder watches the client's provider, so the repository uses the same client that
 * the scope hands to others.
 */
#include "core/config/config_providers.h"

#include "core/config/config_http_client.h"
#include "core/device/device_identity.h"
#include "core/network/certificate_pinning.h"
#include "core/network/deferred_transport.h"
#include "core/network/network_transport.h"
#include "core/db/app_database_provider.h"
#include "toolkit/async/clock_providers.h"


namespace tavirelo::config {

std::shared_ptr<network::HttpClient> buildConfigHttpClient(Ref& ref) {
    // Not pinning: see publicTlsConfiguration. Made at the first request: the client comes with the first
    // view, whose creation must not wait for the system's roots.
    TimerFactory* timers = ref.watch(timerFactoryProvider);
    // The lambda runs later than this function and dereferences the captured pointer then, so the
    // timer factory must still exist at the first request.
    auto transport = std::make_shared<network::DeferredTransport>([timers] {
        return std::make_shared<network::NetworkTransport>(network::publicTlsConfiguration(),
                                                           network::NetworkTransport::CertificateCheck(), *timers);
    });
    // The dispose callback and the client hold copies of one token, so cancelling the callback's
    // copy reaches the requests the client has tied to it.
    const network::CancelToken closed;
    ref.onDispose([closed] { closed.cancel(); });
    return makeConfigHttpClient(ref.watch(device::deviceIdentityProvider).userAgent().toUtf8(), closed,
                                std::move(transport));
}

std::shared_ptr<ConfigRepository> buildConfigRepository(Ref& ref) {
    const AppEnv env = ref.watch(appEnvProvider);
    // The clock goes in by reference and is not owned, so it must outlive the repository.
    return std::make_shared<ConfigRepository>(ref.watch(configHttpClientProvider),
                                              std::make_shared<DbConfigCache>(ref.watch(db::appDatabaseProvider)),
                                              ConfigVerifier(env.configKeys), env.apiOrigin,
                                              env.bootstrapFallbackApiBases, env.staticConfigUrls,
                                              *ref.watch(clockProvider));
}

}  // namespace tavirelo::config
