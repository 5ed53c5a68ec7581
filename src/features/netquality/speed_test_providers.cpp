#include "features/netquality/speed_test_providers.h"

#include "core/env/build_settings.h"
#include "data/account/account_providers.h"
#include "data/releases/release_repository.h"

#include <QtNetwork/QSslCertificate>

namespace tavirelo::netquality {

const Provider<SpeedTester*> speedTesterProvider(
    "speedTesterProvider",
    [](Ref& ref) {
        SpeedtestRepository* repository = ref.watch(speedtestRepositoryProvider);
        // The film servers carry public certificates; the build's roots let a build for the local stand-in
        // reach it.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromData(QByteArray(env::build_settings::pinnedRootsPem), QSsl::Pem));
        return std::make_unique<SpeedTester>([repository] { return repository->ticket(); }, tls);
    },
    AutoDispose);

}  // namespace tavirelo::netquality
