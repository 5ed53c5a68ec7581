#pragma once

#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "toolkit/scope/provider.h"

#include <functional>
#include <memory>

namespace tavirelo::network {

// The one token store of the scope, over the secure store; its sign-out stream ends with the scope.
std::shared_ptr<TokenStore> buildTokenStore(Ref& ref);
inline const auto tokenStoreProvider =
    Provider<std::shared_ptr<TokenStore>>(QStringLiteral("tokenStoreProvider"), buildTokenStore);

// The API's base address for the next request: the loaded configuration's apiBase, else the build's API
// origin (also while the configuration loads or after it failed). Other areas use it to make relative
// picture and sound addresses absolute.
ApiBaseResolver buildApiBaseResolver(Ref& ref);
inline const auto apiBaseResolverProvider =
    Provider<ApiBaseResolver>(QStringLiteral("apiBaseResolverProvider"), buildApiBaseResolver);

// Whether the API client pins HTTPS now: not only when the loaded configuration's feature switch
// "tlsPinning" is false.
std::function<bool()> buildTlsPinningSwitch(Ref& ref);
inline const auto tlsPinningEnabledProvider =
    Provider<std::function<bool()>>(QStringLiteral("tlsPinningEnabledProvider"), buildTlsPinningSwitch);

// The one ApiClient of the scope: the device's id and user agent, the token store, the base resolver and the
// pinning switch over the build's pinned roots. It lives as long as the scope.
std::unique_ptr<ApiClient> buildApiClient(Ref& ref);
inline const auto apiClientProvider = Provider<ApiClient*>(QStringLiteral("apiClientProvider"), buildApiClient);
// The same client, passive: it never refreshes tokens nor reports a forced sign-out (a background poll's).
std::unique_ptr<ApiClient> buildPassiveApiClient(Ref& ref);

}  // namespace tavirelo::network
