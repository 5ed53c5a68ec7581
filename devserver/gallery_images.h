// Images that a title's gallery saves, in the shapes an image server may send them: a picture of exactly
// the saver's 20 MiB limit and one a byte longer sent without a Content-Length, an animated GIF, and a
// redirect to the same picture over plain http.
#pragma once

#include "endpoints.h"
#include "http_types.h"
#include "poster_art.h"
#include "router.h"

namespace tavirelo::devserver {

class GalleryImages {
public:
    GalleryImages(PosterArt& art, const Endpoints& endpoints) : art_(art), endpoints_(endpoints) {}

    // GET /images/gallery/limit.jpg (20,971,520 bytes), /images/gallery/over-limit.jpg (one more, no length),
    // /images/gallery/animated.gif, /images/gallery/cleartext.jpg (302 to http).
    void registerRoutes(Router& api);

private:
    // A drawn JPEG padded with zero bytes after its end marker to `size` bytes.
    QByteArray paddedPicture(qint64 size);

    PosterArt& art_;
    const Endpoints& endpoints_;
};

}  // namespace tavirelo::devserver
