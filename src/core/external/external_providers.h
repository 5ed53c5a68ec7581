#pragma once

// The services of the external hand-off and the plain MKV download, each for the whole run.

#include "core/external/external_link.h"
#include "core/external/external_player.h"
#include "core/external/plain_download.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::external {

extern const Provider<ExternalLinkService*> externalLinkServiceProvider;
extern const Provider<ExternalPlayerLauncher*> externalPlayerLauncherProvider;
extern const Provider<PlainDownloader*> plainDownloaderProvider;
extern const Provider<PlainSinkFactory*> plainSinkFactoryProvider;
// The download folder: Downloads (or documents) and "TAVIRELO".
extern const Provider<std::function<QString()>> plainDirectoryProvider;
extern const Provider<std::function<std::optional<QString>()>> ffmpegLocatorProvider;
extern const Provider<std::chrono::milliseconds> remuxPollIntervalProvider;
extern const Provider<PlainDownloadController*> plainDownloadProvider;

}  // namespace tavirelo::external
