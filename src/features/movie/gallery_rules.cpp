/*
 * Works out the gallery's index, zoom, address check and file name from the arguments alone;
 * galleryFileName relies on galleryFileExtension for its ending.
 */
#include "features/movie/gallery_rules.h"

#include "data/format/formatting.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QUrl>

#include <algorithm>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;

int clampGalleryIndex(int index, int count) {
    // std::clamp needs its lower bound not above the upper one, and an empty gallery would give 0
    // and -1.
    if (count < 1) return 0;
    return std::clamp(index, 0, count - 1);
}

size_t qHash(const GalleryTransform& transform, size_t seed) {
    return qHashMulti(seed, transform.quarterTurns, transform.flipH, transform.flipV);
}

double stepGalleryScale(GalleryZoom zoom, double scale) {
    const double stepped = zoom == GalleryZoom::in ? scale * 1.25 : scale / 1.25;
    // From 4.5 a step in gives 5.625, which is held at 5.
    return std::clamp(stepped, kGalleryMinScale, kGalleryMaxScale);
}

QString formatGalleryScale(double scale) {
    // Whole tenths: 1.25 becomes 13, split into 1 and 3.
    const qint64 tenths = roundHalfAwayFromZero(scale, 1);
    return u"%1.%2x"_s.arg(tenths / 10).arg(tenths % 10);
}

bool isSafeGalleryImageUrl(const QString& url) {
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().toLower() == u"https"_s && !parsed.host().isEmpty() &&
           parsed.userInfo().isEmpty();
}

QString galleryFileName(const QString& stem, int index, const QString& url) {
    return (stem.isEmpty() ? u"tavirelo"_s : stem) + u'-' + QString::number(index + 1) + u'.' + galleryFileExtension(url);
}

QString galleryFileExtension(const QString& url) {
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString path = parsed.isValid() ? parsed.path().toLower() : QString();
    // Only the path is searched, so dots in a query do not count. "/a.b/c" yields "b/c", which is
    // not in the list and becomes "jpg".
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return u"jpg"_s;
    const QString extension = path.mid(dot + 1);
    static const QStringList kept{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s};
    return kept.contains(extension) ? extension : u"jpg"_s;
}

}  // namespace tavirelo::movie
