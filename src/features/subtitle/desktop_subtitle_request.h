#pragma once

// The subtitle of a request a desktop engine is about to open, made into the local file the viewer's
// style needs (see subtitleSourcePlan); a step that fails leaves the service's own address in place.
//
//     const PlaybackRequest ready = co_await prepareDesktopSubtitleRequest(request, style, styler);

#include "core/player/player_contract.h"
#include "core/player/subtitle_style.h"
#include "features/subtitle/hls_subtitle_styler.h"

namespace tavirelo::subtitle {

// A request without a subtitle, or one already prepared, comes back as it is. The generated files of the
// result are the styler's held files from then on.
QCoro::Task<player::PlaybackRequest> prepareDesktopSubtitleRequest(player::PlaybackRequest request,
                                                                   player::SubtitleStyle style,
                                                                   HlsSubtitleStyler& styler);

}  // namespace tavirelo::subtitle
