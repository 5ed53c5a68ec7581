#pragma once

// The engine's status as the player screen's views read it: one plain map, rebuilt on every status change.
//
//     PlayerBottomBar { status: screen.status }   // status.state === "playing", status.request.title, ...

#include "core/player/engine_events.h"
#include "core/player/player_contract.h"

#include <QtCore/QVariantMap>

namespace tavirelo::player {

// "opening", "buffering", "playing", "paused", "ended", "failed".
QString playerStateName(PlayerState state);

// {state, positionSec, durationSec, bufferedToSec, volume, muted, rate, hasSubtitles, subtitlesEnabled,
//  audioTracks: [{id, label}], audioTrackId ("" when none), hasStats, bufferedSec (0 without statistics),
//  outputLabel, sourceBitrateKbps, error: null or {code, message, linkExpired}, stopMessage: null or text,
//  request: {title, episodeTitle, kind ("hls"|"mkv"), variant, url, subtitleUrl, skipIntroSec, movieId,
//            episodeId, thumbnailsUrl}}.
// The request is the status's own, else the fallback (what the screen was given before the engine reports one).
QVariantMap playerStatusForView(const DesktopPlayerStatus& status, const PlaybackRequest& fallbackRequest);

// What a player view shows while it has no engine.
const DesktopPlayerStatus& neutralPlayerStatus();

// The variant choices as the views list them: [{id, label}].
QVariantList variantsForView(const QList<PlayerVariantOption>& variants);

// The choice with that id; null when there is none.
const PlayerVariantOption* variantById(const QList<PlayerVariantOption>& variants, const QString& id);

}  // namespace tavirelo::player
