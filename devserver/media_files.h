// The media hosts: GET /media/<file> serves the files that scripts/setup.d/devserver-media.sh generated
// (HLS variants, an MKV file, ASS subtitles, seek thumbnails) with byte ranges, on both mirror hosts.
#pragma once

#include "router.h"

namespace tavirelo::devserver {

class MediaFiles {
public:
    explicit MediaFiles(const QString& root);
    void registerRoutes(Router& api);
    bool available() const { return !root_.isEmpty(); }
    // The file named by the route's first placeholder (request.params[0]), under the root; other areas
    // serve their own folders with it.
    HttpResponse serve(const HttpRequest& request) const;

private:
    QString root_;  // canonical, empty when the folder does not exist
};

}  // namespace tavirelo::devserver
