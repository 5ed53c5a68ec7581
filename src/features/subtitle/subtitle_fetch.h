#pragma once

// The styler's download of a subtitle script over HTTP.

#include "features/subtitle/hls_subtitle_styler.h"

#include <memory>

namespace tavirelo::network {
class HttpClient;
class HttpTransport;
}

namespace tavirelo::subtitle {

// Scripts are a few hundred kilobytes; anything this long is not one.
inline constexpr qsizetype kMaxSubtitleChars = 16 * 1024 * 1024;

// A GET of the address with the request's headers through `client`: a status outside 200..299, a time-out
// and an answer longer than `maxChars` fail; the body is UTF-8 with malformed sequences replaced.
SubtitleFetch httpSubtitleFetch(std::shared_ptr<network::HttpClient> client, qsizetype maxChars = kMaxSubtitleChars);

// The client for subtitle downloads: connect within 15 s, 30 s at most between answer bytes.
std::shared_ptr<network::HttpClient> makeSubtitleHttpClient(std::shared_ptr<network::HttpTransport> transport);

}  // namespace tavirelo::subtitle
