#pragma once

#include "core/config/app_env.h"
#include "core/config/config_repository.h"
#include "core/network/http_client.h"
#include "toolkit/scope/provider.h"

#include <memory>

namespace tavirelo::config {

// The build's settings for the configuration (tests point them at their own stand-in).
inline const auto appEnvProvider = Provider<AppEnv>(QStringLiteral("appEnvProvider"), [](Ref&) {
    return AppEnv::fromBuildSettings();
});

// The configuration's own HTTP client (see makeConfigHttpClient) with the device's user agent. It trusts the
// system's root certificates and the build's pinned roots. Disposing the provider cancels what it has in
// flight.
std::shared_ptr<network::HttpClient> buildConfigHttpClient(Ref& ref);
inline const auto configHttpClientProvider =
    Provider<std::shared_ptr<network::HttpClient>>(QStringLiteral("configHttpClientProvider"), buildConfigHttpClient);

// The repository over the configuration HTTP client, the key-value database, the build's settings and the
// scope's clock.
std::shared_ptr<ConfigRepository> buildConfigRepository(Ref& ref);
inline const auto configRepositoryProvider =
    Provider<std::shared_ptr<ConfigRepository>>(QStringLiteral("configRepositoryProvider"), buildConfigRepository);

}  // namespace tavirelo::config
