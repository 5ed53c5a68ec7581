#pragma once

// Which title and episode the in-page player holds, and where it shows: inline on that title's page, in the
// mini window over every other page, or over the whole window.
//
//     switch (sharedPlacementFor(state, Routes::isMoviePageOf(path, state->alias))) { ... }

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

struct SharedPlayerState {
    QString alias;      // the title page's path segment
    QString episodeId;
    int serial = 0;     // the controller's play counter when this playback started
    bool fullscreen = false;

    SharedPlayerState copyWith(std::optional<QString> nextEpisodeId, std::optional<bool> nextFullscreen) const {
        return {alias, nextEpisodeId.value_or(episodeId), serial, nextFullscreen.value_or(fullscreen)};
    }
    bool operator==(const SharedPlayerState&) const = default;
};

enum class SharedPlacement { hidden, inlined, mini, fullscreen };

QString toString(SharedPlacement placement);

// `onTitlePage`: the router's location is the title page of the state's alias (`Routes::isMoviePageOf`).
SharedPlacement sharedPlacementFor(const std::optional<SharedPlayerState>& state, bool onTitlePage);

// The mini window's offset from its home at the bottom-right corner (x grows leftwards, y upwards), kept
// 16 px inside the far edges of `area` above `bottomInset`.
QPointF clampMiniOffset(QPointF offset, QSizeF area, QSizeF mini, double bottomInset);

}  // namespace tavirelo::player
