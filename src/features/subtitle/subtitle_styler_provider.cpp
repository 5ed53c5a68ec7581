/*
 * Builds the styler with an HTTP client of its own: a transport on the public TLS settings, timed
 * by the scope's timer factory, which becomes the fetch function.
 */
#include "features/subtitle/subtitle_styler_provider.h"

#include "core/network/certificate_pinning.h"
#include "core/network/network_transport.h"
#include "core/player/playback_guards.h"
#include "features/subtitle/subtitle_fetch.h"
#include "toolkit/async/clock_providers.h"


namespace tavirelo::subtitle {

std::unique_ptr<HlsSubtitleStyler> buildHlsSubtitleStyler(Ref& ref) {
    auto transport = std::make_shared<network::NetworkTransport>(network::publicTlsConfiguration(), network::NetworkTransport::CertificateCheck(),
                                                                 *ref.watch(timerFactoryProvider));
    // The folder goes in as a function, not as a path worked out here.
    return std::make_unique<HlsSubtitleStyler>(httpSubtitleFetch(makeSubtitleHttpClient(std::move(transport))),
                                                &player::appSubtitleFolder, *ref.watch(clockProvider));
}

}  // namespace tavirelo::subtitle
