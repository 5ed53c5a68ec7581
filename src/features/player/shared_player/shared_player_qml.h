#pragma once

namespace tavirelo::player {

// The shared player's providers as views watch them: "sharedPlayerControllerProvider" (its value
// {alias, episodeId, serial, fullscreen} or null; its notifier the controller) and
// "sharedPlayerSupportedProvider".
void registerSharedPlayerQmlProviders();

}  // namespace tavirelo::player
