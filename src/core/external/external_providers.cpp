/*
 * Builds the external hand-off and the plain download from their parts. The smaller providers
 * supply the link service, the downloader, the target folder, the ffmpeg lookup and the poll
 * interval; plainDownloadProvider collects them in one Services record and moves it into the
 * controller. The factories return a unique_ptr where readers get a plain pointer, so whoever
 * watches such a provider does not own the object.
 */
#include "core/external/external_providers.h"

#include "core/external/hls_master.h"
#include "core/network/api_providers.h"
#include "core/network/certificate_pinning.h"
#include "core/player/media_tls_roots.h"
#include "toolkit/async/clock_providers.h"

namespace tavirelo::external {

const Provider<ExternalLinkService*> externalLinkServiceProvider("externalLinkServiceProvider", [](Ref& ref) {
    // The service keeps a reference to the API client, not a copy, so the client has to outlive
    // it.
    return std::make_unique<ExternalLinkService>(*ref.watch(network::apiClientProvider));
});

const Provider<ExternalPlayerLauncher*> externalPlayerLauncherProvider(
    "externalPlayerLauncherProvider", [](Ref&) { return std::make_unique<ExternalPlayerLauncher>(); });

const Provider<PlainDownloader*> plainDownloaderProvider("plainDownloaderProvider", [](Ref& ref) {
    // Plain downloads use the public TLS configuration, while the local remux below is given the
    // one made from the player's roots.
    return std::make_unique<PlainDownloader>(network::publicTlsConfiguration(), *ref.watch(timerFactoryProvider),
                                             ref.watch(offline::freeSpaceProvider));
});

const Provider<std::function<QString()>> plainDirectoryProvider(
    "plainDirectoryProvider", [](Ref&) { return std::function<QString()>(defaultPlainDirectory); });

const Provider<PlainSinkFactory*> plainSinkFactoryProvider("plainSinkFactoryProvider", [](Ref& ref) {
    // The controller below watches the same directory provider, so the sinks and the controller
    // get the same folder routine.
    return std::make_unique<FilePlainSinkFactory>(ref.watch(plainDirectoryProvider));
});

const Provider<std::function<std::optional<QString>()>> ffmpegLocatorProvider("ffmpegLocatorProvider", [](Ref&) {
    // The search runs at each call of the function, not once when the provider is built.
    return std::function<std::optional<QString>()>([] { return FfmpegLocator().find(); });
});

const Provider<std::chrono::milliseconds> remuxPollIntervalProvider(
    "remuxPollIntervalProvider", [](Ref&) { return std::chrono::milliseconds(2000); });

const Provider<PlainDownloadController*> plainDownloadProvider("plainDownloadProvider", [](Ref& ref) {
    PlainDownloadController::Services services;
    services.links = ref.watch(externalLinkServiceProvider);
    services.downloader = ref.watch(plainDownloaderProvider);
    services.sinks = ref.watch(plainSinkFactoryProvider);
    services.folder = ref.watch(plainDirectoryProvider);
    services.findFfmpeg = ref.watch(ffmpegLocatorProvider);
    // A factory and not an instance: each call gives a fresh HlsRemuxer under shared ownership.
    services.makeRemuxer = [] { return std::make_shared<HlsRemuxer>(); };
    // A local remux checks the media servers against the roots the player uses.
    services.remuxTls = player::mediaTlsConfiguration(player::mediaTlsRootsFile());
    services.clock = ref.watch(clockProvider);
    services.timers = ref.watch(timerFactoryProvider);
    services.pollInterval = ref.watch(remuxPollIntervalProvider);
    return std::make_unique<PlainDownloadController>(std::move(services));
});

}  // namespace tavirelo::external
