#pragma once

#include "core/player/player_contract.h"

#include <optional>

namespace tavirelo::player {

// The id of the episode listed just before the current one; none for the first and for an id not listed.
std::optional<QString> previousEpisodeIdOf(const QList<PlayerEpisodeItem>& episodes, const QString& currentId);

}  // namespace tavirelo::player
