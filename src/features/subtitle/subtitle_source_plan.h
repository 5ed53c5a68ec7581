#pragma once

// Which subtitle file the desktop player needs for a source and a style, and what a style change while
// watching asks of it:
//
//     subtitleSourcePlan(SourceKind::mkv, style)                       // external: the service's own file
//     subtitleChangeAction(previous, hasSubtitle, kind, next)          // reloadStyled: make a new file

#include "core/player/play_source.h"
#include "core/player/subtitle_style.h"

#include <optional>

namespace tavirelo::subtitle {

enum class SubtitleSourcePlan {
    styled,    // a file rewritten in the viewer's style
    infoOnly,  // a file of only the informational lines
    external,  // the service's file as it is
};

enum class SubtitleChangeAction { none, reloadStyled, reloadInfoOnly, reloadExternal };

SubtitleSourcePlan subtitleSourcePlan(player::SourceKind kind, const player::SubtitleStyle& style);

// `previous` is the style the current subtitle file was made with (none before the first); `hasSubtitle`
// says whether the playing episode has a subtitle address at all.
SubtitleChangeAction subtitleChangeAction(const std::optional<player::SubtitleStyle>& previous, bool hasSubtitle,
                                          player::SourceKind kind, const player::SubtitleStyle& next);

}  // namespace tavirelo::subtitle
