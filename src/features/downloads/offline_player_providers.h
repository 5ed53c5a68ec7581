#pragma once

// The one offline player of the run and the engines it plays in. On every host here the engine is the desktop
// engine on libmpv, presented on a page of its own (the in-page player stops first), playing this machine's
// downloaded files only.
//
//     OfflinePlayer* player = scope.read(offlinePlayerProvider);

#include "features/downloads/offline_player.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::downloads {

OfflineEngineFactory buildOfflineEngineFactory(Ref& ref);
inline const auto offlineEngineFactoryProvider =
    Provider<OfflineEngineFactory>("offlineEngineFactoryProvider", buildOfflineEngineFactory);

// Sends the ledger when the session is online: at creation, when a network comes back and when the account
// comes online. Its disposal closes the player: what was played goes to the ledger and the position is saved.
std::unique_ptr<OfflinePlayer> buildOfflinePlayer(Ref& ref);
inline const auto offlinePlayerProvider = Provider<OfflinePlayer*>("offlinePlayerProvider", buildOfflinePlayer);

}  // namespace tavirelo::downloads
