// The build-time settings (CMake cache variables TAVIRELO_*, README "Build settings") as the texts the build
// was given: tavirelo::env::build_settings::apiOrigin, realtimeOrigin (empty: the realtime service's own host),
// staticConfigUrls, bootstrapFallbackApiBases (both comma-separated), configKeys ("keyId:base64urlPublicKey",
// comma-separated), pinnedRootsPem (a PEM bundle), freeHdEmbedHosts (comma-separated), freeHdSourceName (UTF-8)
// and resolverProbeHost. Reading them into typed values is the configuration's and the API client's business.
// Their values live in one file generated into the build folder, so that the keys a build folder makes for the
// stand-in change that one file only: the files that read the settings compile alike in every checkout and stay
// in the compiler cache.
#pragma once

namespace tavirelo::env::build_settings {
extern const char apiOrigin[];
extern const char realtimeOrigin[];
extern const char staticConfigUrls[];
extern const char bootstrapFallbackApiBases[];
extern const char configKeys[];
extern const char checkoutHost[];
extern const char freeHdEmbedHosts[];
extern const char freeHdSourceName[];
extern const char resolverProbeHost[];
extern const char pinnedRootsPem[];
}  // namespace tavirelo::env::build_settings
