#include "core/config/config_providers.h"

#include "core/config/config_http_client.h"
#include "core/device/device_identity.h"
#include "core/env/build_settings.h"
#include "core/network/network_transport.h"
#include "core/db/app_database_provider.h"
#include "toolkit/async/clock_providers.h"

#include <QtNetwork/QSslCertificate>

namespace tavirelo::config {

std::shared_ptr<network::HttpClient> buildConfigHttpClient(Ref& ref) {
    // Not pinning: the system's roots stay trusted. The build's roots are added so that a build made for the
    // local stand-in service reaches it; for the real service they are public roots the system trusts anyway.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(QByteArray(env::build_settings::pinnedRootsPem), QSsl::Pem));
    auto transport = std::make_shared<network::NetworkTransport>(tls, network::NetworkTransport::CertificateCheck(),
                                                                 *ref.watch(timerFactoryProvider));
    const network::CancelToken closed;
    ref.onDispose([closed] { closed.cancel(); });
    return makeConfigHttpClient(ref.watch(device::deviceIdentityProvider).userAgent().toUtf8(), closed,
                                std::move(transport));
}

std::shared_ptr<ConfigRepository> buildConfigRepository(Ref& ref) {
    const AppEnv env = ref.watch(appEnvProvider);
    return std::make_shared<ConfigRepository>(ref.watch(configHttpClientProvider),
                                              std::make_shared<DbConfigCache>(ref.watch(db::appDatabaseProvider)),
                                              ConfigVerifier(env.configKeys), env.apiOrigin,
                                              env.bootstrapFallbackApiBases, env.staticConfigUrls,
                                              *ref.watch(clockProvider));
}

}  // namespace tavirelo::config
