/*
 * Finds the current id's first match and returns its neighbour before it.
 */
#include "features/player/shared/previous_episode.h"

#include <algorithm>

namespace tavirelo::player {

std::optional<QString> previousEpisodeIdOf(const QList<PlayerEpisodeItem>& episodes, const QString& currentId) {
    const auto current = std::find_if(episodes.cbegin(), episodes.cend(),
                                      [&](const PlayerEpisodeItem& item) { return item.id == currentId; });
    // Checked before std::prev, which must not step back from cbegin(); an empty list ends here
    // too.
    if (current == episodes.cend() || current == episodes.cbegin()) return std::nullopt;
    return std::prev(current)->id;
}

}  // namespace tavirelo::player
