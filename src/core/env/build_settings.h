// The build-time settings (CMake cache variables TAVIRELO_*, README "Build settings") as the texts the build
// was given: tavirelo::env::build_settings::apiOrigin, realtimeOrigin (empty: the realtime service's own host),
// staticConfigUrls, bootstrapFallbackApiBases (both
// comma-separated), configKeys ("keyId:base64urlPublicKey", comma-separated), pinnedRootsPem (a PEM
// bundle), freeHdEmbedHosts (comma-separated), freeHdSourceName (UTF-8) and resolverProbeHost. Reading them into typed values is the configuration's and the API client's business.
#pragma once

#include "tavirelo_build_settings.h"
