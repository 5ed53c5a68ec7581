#pragma once

// The player screen's rules that depend on the status alone: what covers the video, when the controls stay,
// the centre button, the skip-intro button and the volume step.

#include "core/player/engine_events.h"

#include <QtCore/QVariantMap>

namespace tavirelo::player {

// The volume after whole steps of 5 from `current`, kept within 0..100.
double volumeAfterSteps(int steps, double current);

// The controls stay while the flag is on, the subtitle panel is open, or the episode is not playing
// (opening, buffering, paused, ended).
bool controlsShownFor(bool controlsFlag, bool subPanelOpen, PlayerState state);

// The skip-intro button: the episode has an intro, is neither opening nor over, and the position is more
// than a second before the intro's end.
bool skipIntroShownFor(const DesktopPlayerStatus& status, const PlaybackRequest& request);

// The spinner of the in-page and mini players: while opening or buffering, and while an expired link is renewed;
// never beside another error.
bool spinnerShownFor(const DesktopPlayerStatus& status);

// The centre play button: with the controls, no card or spinner over the video, and the subtitle panel closed.
bool centerButtonShownFor(const DesktopPlayerStatus& status, bool controlsShown, bool subPanelOpen);

// The cultivation badge: not over a stop card, nor over an error other than an expired link (being refreshed).
bool tuLuyenShownFor(const DesktopPlayerStatus& status);

// What covers the video: {kind, text} with kind "stopped" (a card with the stop message and "Quay lại"),
// "refreshing" or "opening" or "buffering" (a spinner with the text), "error" (a card with the error's message
// and its buttons) or "none".
QVariantMap statusOverlayFor(const DesktopPlayerStatus& status);

}  // namespace tavirelo::player
