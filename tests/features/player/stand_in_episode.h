#pragma once

// An episode the players' screenshot tests play: the stand-in's HLS stream with its thumbnail track, a
// 90 s intro and the test's user agent.

#include "core/player/player_contract.h"
#include "devserver.h"

namespace tavirelo::test {

inline player::PlaybackRequest standEpisode(const DevServer& server) {
    using namespace Qt::StringLiterals;
    player::PlaybackRequest request;
    request.movieId = u"tien-nghich"_s;
    request.episodeId = u"tap-20"_s;
    request.kind = player::SourceKind::hls;
    request.url = server.httpsBase().toString() + u"/media/hls/master.m3u8"_s;
    request.title = u"Tiên Nghịch"_s;
    request.episodeTitle = u"Tập 20"_s;
    request.variant = u"1080p"_s;
    request.skipIntroSec = 90;
    request.thumbnails = player::PlaybackThumbnails{server.httpsBase().toString() + u"/media/thumbs/sprite.jpg"_s,
                                                    server.httpsBase().toString() + u"/media/thumbs/thumbs.vtt"_s};
    request.headers = {{u"User-Agent"_s, u"TAVIRELO-test"_s}};
    return request;
}

}  // namespace tavirelo::test
