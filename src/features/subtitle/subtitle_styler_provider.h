#pragma once

#include "features/subtitle/hls_subtitle_styler.h"
#include "toolkit/scope/scope.h"

#include <memory>

namespace tavirelo::subtitle {

std::unique_ptr<HlsSubtitleStyler> buildHlsSubtitleStyler(Ref& ref);

// The run's one styler, made on first use and kept: its downloaded scripts serve every later episode.
inline const auto hlsSubtitleStylerProvider =
    Provider<HlsSubtitleStyler*>("hlsSubtitleStylerProvider", buildHlsSubtitleStyler);

}  // namespace tavirelo::subtitle
