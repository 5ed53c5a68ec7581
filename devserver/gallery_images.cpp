/*
 * Serves four fixed image answers from handlers registered on one router. The two JPEG routes
 * share a padding helper and differ by a single byte in size and in whether a length is declared;
 * both are built anew for each request. The redirect leads back to the first of them. The handlers
 * keep a pointer to this object, so it and the art and endpoints it refers to must outlive the
 * router's use of them.
 */
#include "gallery_images.h"

namespace tavirelo::devserver {

namespace {

constexpr qint64 limitBytes = 20 * 1024 * 1024;

// A 2 × 1 GIF89a of two frames, blue and red pixels changing places every half second, looping forever.
const QByteArray animatedGif = QByteArray::fromHex(
    "47494638396102000100800000ff00000000ff21ff0b4e45545343415045322e300301000000"
    "21f90404320000002c00000000020001000002020c0a00"
    "21f90404320000002c0000000002000100000202440a003b");

}  // namespace

void GalleryImages::registerRoutes(Router& api) {
    api.get(QStringLiteral("/images/gallery/limit.jpg"),
            [this](const HttpRequest&) { return HttpResponse::bytes(paddedPicture(limitBytes), "image/jpeg"); });
    api.get(QStringLiteral("/images/gallery/over-limit.jpg"), [this](const HttpRequest&) {
        HttpResponse response = HttpResponse::bytes(paddedPicture(limitBytes + 1), "image/jpeg");
        // Without a declared length the client can notice the extra byte only by counting what it
        // receives.
        response.lengthless = true;
        return response;
    });
    api.get(QStringLiteral("/images/gallery/animated.gif"),
            [](const HttpRequest&) { return HttpResponse::bytes(animatedGif, "image/gif"); });
    api.get(QStringLiteral("/images/gallery/cleartext.jpg"), [this](const HttpRequest& request) {
        HttpResponse response = HttpResponse::bytes({}, "text/plain");
        response.status = 302;
        // The address is built per request from the host that was reached, so a request to the
        // mirror is redirected to the mirror.
        response.setHeader("Location", QStringLiteral("http://%1:%2/images/gallery/limit.jpg")
                                           .arg(request.host())
                                           .arg(endpoints_.httpPort)
                                           .toUtf8());
        return response;
    });
}

QByteArray GalleryImages::paddedPicture(qint64 size) {
    QByteArray bytes = art_.answer(PosterArt::Shape::Banner, QStringLiteral("gallery-limit"), QStringLiteral("Ảnh 20 MiB"), {}).body;
    // The padding fills up the difference: a 300,000-byte drawing gets 20,671,520 zero bytes for
    // the limit. `size` must be at least the drawing's length.
    bytes.append(size - bytes.size(), '\0');
    return bytes;
}

}  // namespace tavirelo::devserver
