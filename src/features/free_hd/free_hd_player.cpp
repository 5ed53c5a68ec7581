/*
 * Builds the playback request for one source of a free episode and opens the player page, passing
 * the arguments through the handoff because the route itself carries none.
 */
#include "features/free_hd/free_hd_player.h"

#include "features/free_hd/free_hd_rules.h"
#include "toolkit/router/router.h"

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

// index must lie within args.sources, as at() requires; freeHdStartIndex() gives such an index.
player::PlaybackRequest freeHdPlaybackRequest(const FreeHdPlayerArgs& args, int index) {
    const FreeHdSource& source = args.sources.at(index);
    player::PlaybackRequest request;
    request.movieId = u"hoat-hinh/"_s + args.slug;
    request.episodeId = args.episodeKey;
    request.sourceId = source.server;
    request.kind = player::SourceKind::hls;
    request.url = source.url;
    request.title = args.title;
    request.episodeTitle = args.episodeLabel;
    request.resumeSec = 0;
    request.skipIntroSec = 0;
    request.variant = u"Full HD"_s;
    request.preferredAudio = player::AudioPreference::original;
    request.autoplayNext = false;
    request.gestures = player::PlayerGestureSettings{};
    return request;
}

std::optional<int> freeHdStartIndex(const FreeHdPlayerArgs& args) {
    // Checked first, since the clamp's upper bound would be -1. With 3 sources, a startIndex of 5
    // gives 2.
    if (args.sources.isEmpty()) return std::nullopt;
    return std::clamp(args.startIndex, 0, int(args.sources.size()) - 1);
}

QString freeHdSourceLabel(const FreeHdSource& source) { return freeHdSourceName() + u" · "_s + source.server; }

QCoro::Task<> pushFreeHdPlayerPage(FreeHdPlayerHandoff* handoff, router::Router* router, FreeHdPlayerArgs args) {
    // Returns before the put, so no episode stays pending without a page to take it.
    if (!router) co_return;
    // Must precede the push, as the page takes the arguments when it opens.
    handoff->put(std::move(args));
    QCoro::Task<QVariant> closed = router->push(kFreeHdPlayerPath);
    co_await std::move(closed);
}

}  // namespace tavirelo
