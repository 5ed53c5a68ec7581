/*
 * Provides the speed tester, built with the public TLS configuration and disposed of once nothing
 * listens to it.
 */
#include "features/netquality/speed_test_providers.h"

#include "core/network/certificate_pinning.h"
#include "data/account/account_providers.h"
#include "data/releases/release_repository.h"


namespace tavirelo::netquality {

const Provider<SpeedTester*> speedTesterProvider(
    "speedTesterProvider",
    [](Ref& ref) {
        SpeedtestRepository* repository = ref.watch(speedtestRepositoryProvider);
        // Passing a callback lets the tester request tickets itself; none is requested here.
        return std::make_unique<SpeedTester>([repository] { return repository->ticket(); },
                                             network::publicTlsConfiguration());
    },
    AutoDispose);

}  // namespace tavirelo::netquality
