#pragma once

// The engine's status as the player screen's views read it: one plain map, rebuilt on every status change.
//
//     PlayerBottomBar { status: screen.status }   // status.state === "playing", status.request.title, ...

#include "core/player/engine_events.h"

#include <QtCore/QVariantMap>

namespace tavirelo::player {

// "opening", "buffering", "playing", "paused", "ended".
QString playerStateName(PlayerState state);

// {state, positionSec, durationSec, bufferedToSec, volume, muted, rate, hasSubtitles, subtitlesEnabled,
//  audioTracks: [{id, label}], audioTrackId ("" when none), hasStats, bufferedSec (0 without statistics),
//  outputLabel, sourceBitrateKbps, error: null or {code, message, linkExpired}, stopMessage: null or text,
//  request: {title, episodeTitle, kind ("hls"|"mkv"), variant, url, subtitleUrl, skipIntroSec, movieId,
//            episodeId, thumbnailsUrl}}.
// The request is the status's own, else the fallback (what the screen was given before the engine reports one).
QVariantMap playerStatusForView(const DesktopPlayerStatus& status, const PlaybackRequest& fallbackRequest);

}  // namespace tavirelo::player
