#include "features/subtitle/subtitle_styler_provider.h"

#include "core/env/build_settings.h"
#include "core/network/network_transport.h"
#include "core/player/playback_guards.h"
#include "features/subtitle/subtitle_fetch.h"
#include "toolkit/async/clock_providers.h"

#include <QtNetwork/QSslCertificate>

namespace tavirelo::subtitle {

std::unique_ptr<HlsSubtitleStyler> buildHlsSubtitleStyler(Ref& ref) {
    // The film servers carry public certificates; the build's roots let a build for the local stand-in
    // reach it.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(QByteArray(env::build_settings::pinnedRootsPem), QSsl::Pem));
    auto transport = std::make_shared<network::NetworkTransport>(tls, network::NetworkTransport::CertificateCheck(),
                                                                 *ref.watch(timerFactoryProvider));
    return std::make_unique<HlsSubtitleStyler>(httpSubtitleFetch(makeSubtitleHttpClient(std::move(transport))),
                                                &player::appSubtitleFolder, *ref.watch(clockProvider));
}

}  // namespace tavirelo::subtitle
