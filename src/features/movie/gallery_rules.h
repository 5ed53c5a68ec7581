#pragma once

// The rules of a title's image gallery that have no screen of their own: keeping an index in range, how one
// image is turned and mirrored, the zoom steps and their label, which image addresses may be downloaded and
// the name a saved image is offered under. Pure functions. The gallery's images are the title page's
// (buildDetailImages).
//
//     const int start = clampGalleryIndex(requested, images.size());
//     transform = transform.rotateRight();
//     scale = stepGalleryScale(GalleryZoom::in, scale);   // 1 → 1.25, shown "1.3x"

#include <QtCore/QString>

namespace tavirelo::movie {

// 0 when there is nothing to show; otherwise the index within 0..count − 1.
int clampGalleryIndex(int index, int count);

// How one image is shown: clockwise quarter turns (0..3), then mirrored left to right and top to bottom.
struct GalleryTransform {
    int quarterTurns = 0;
    bool flipH = false;
    bool flipV = false;

    GalleryTransform rotateRight() const { return {(quarterTurns + 1) % 4, flipH, flipV}; }
    GalleryTransform rotateLeft() const { return {(quarterTurns + 3) % 4, flipH, flipV}; }
    GalleryTransform toggleFlipH() const { return {quarterTurns, !flipH, flipV}; }
    GalleryTransform toggleFlipV() const { return {quarterTurns, flipH, !flipV}; }
    bool operator==(const GalleryTransform&) const = default;
};
size_t qHash(const GalleryTransform& transform, size_t seed = 0);

enum class GalleryZoom { in, out };

inline constexpr double kGalleryMinScale = 1.0;
inline constexpr double kGalleryMaxScale = 5.0;

// One step of 1.25 in or out, kept within 1..5.
double stepGalleryScale(GalleryZoom zoom, double scale);
// The scale with one decimal and "x": 1.25 → "1.3x", 2 → "2.0x".
QString formatGalleryScale(double scale);

// https (in any case) with a host and without user information.
bool isSafeGalleryImageUrl(const QString& url);

// "<stem or tavirelo>-<index + 1>.<extension>": "mot-phim-3.png".
QString galleryFileName(const QString& stem, int index, const QString& url);
// The lower-case extension of the address's path when it is jpg, jpeg, png or webp; "jpg" otherwise.
QString galleryFileExtension(const QString& url);

}  // namespace tavirelo::movie
