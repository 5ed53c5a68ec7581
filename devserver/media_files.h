// The media hosts: GET /media/<file> serves the files that scripts/setup.d/devserver-media.sh generated
// (HLS variants, an MKV file, ASS subtitles, seek thumbnails) with byte ranges, on both mirror hosts.
// Beside them, the media a careless or hostile server gives, made from those files at each request:
//   /media/cleartext/redirect/<file>  302 to <file> over plain http on the mirror host
//   /media/cleartext/master.m3u8      a master playlist whose one variant is a plain http address
//   /media/cleartext/segments.m3u8    the 720p variant with every segment a plain http address
//   /media/secure/redirect/<file>     302 to <file> over https on the mirror host
//   /media/redirected-segments/https.m3u8, http.m3u8
//                                     the 720p variant with every segment an https address that redirects to
//                                     the segment over https, or over plain http
//   /media/unsafe/<name>              playlists naming local files and generators (see unsafePlaylists)
//   /media/truncated/episode.mkv      the first 4 KB of episode.mkv, as a file cut short
// Signed addresses (the download addresses) are checked by the signer: 403 or 410 once wrong or expired.
#pragma once

#include "endpoints.h"
#include "media_signer.h"
#include "router.h"

#include <functional>

namespace tavirelo::devserver {

class MediaFiles {
public:
    // With a signer, signed requests are checked.
    MediaFiles(const QString& root, const Endpoints& endpoints, const MediaSigner* signer = nullptr);
    void registerRoutes(Router& api);
    bool available() const { return !root_.isEmpty(); }
    // The file named by the route's first placeholder (request.params[0]), under the root; other areas
    // serve their own folders with it.
    HttpResponse serve(const HttpRequest& request) const;

private:
    HttpResponse cleartextRedirect(const HttpRequest& request) const;
    HttpResponse secureRedirect(const HttpRequest& request) const;
    HttpResponse cleartextPlaylist(const HttpRequest& request, bool segments) const;
    HttpResponse redirectedSegmentsPlaylist(const HttpRequest& request) const;
    // The 720p variant with each segment at the address made from its path under /media.
    HttpResponse variantWithSegmentsAt(const std::function<QString(const QString&)>& address) const;
    HttpResponse unsafePlaylist(const HttpRequest& request) const;
    HttpResponse truncated(const HttpRequest& request) const;
    // http://127.0.0.2:port/media/<relative>
    QString cleartextAddress(const QString& relative) const;

    const Endpoints& endpoints_;
    const MediaSigner* signer_;
    QString root_;  // canonical, empty when the folder does not exist
};

}  // namespace tavirelo::devserver
