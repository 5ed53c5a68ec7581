#pragma once

// The title page's providers as its views read them through Watch:
//
//     Watch { id: downloads; provider: "movieEpisodeDownloadsProvider"; arg: root.movieId }
//     // downloads.value: { "<episode id>": { status: "downloading", label: "Đang tải 40%" }, ... }
//
// `status` is the record's status name ("queued", "downloading", "paused", "completed", "failed"); `label`
// is "" when the state has none to show.

namespace tavirelo::movie {

void registerTitleQmlProviders();

}  // namespace tavirelo::movie
