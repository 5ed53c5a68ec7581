/*
 * Works out how much of a video may show beside the rectangles drawn over it, and where that lands
 * in physical pixels. nativeVideoGeometry drives the path: visibleVideoRect cuts the video back
 * block by block through avoid, then the remainder is rounded inwards as the clip and the uncut
 * video outwards. An empty rectangle at any stage ends as the hidden geometry. The functions keep
 * no state between calls, and the equality and hashes treat all hidden geometries as one value.
 */
#include "core/player/native_video_geometry.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tavirelo::player {
namespace {

constexpr double kMinVisibleShare = 0.2;

bool hasArea(const QRectF& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

// The check comes first because two negative sides would multiply to a positive area.
double areaOf(const QRectF& rect) {
    return hasArea(rect) ? rect.width() * rect.height() : 0;
}

QRectF fromEdges(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The largest part of rect beside block: above, below, left or right of their overlap, the earlier on a tie.
QRectF avoid(const QRectF& rect, const QRectF& block) {
    // Example: from a 1600 x 900 rect, a block over x 1200 to 1600 and y 700 to 900 leaves 1600 x
    // 700 above or 1200 x 900 to its left; above wins with 1120000 against 1080000.
    const QRectF cut = rect.intersected(block);
    if (!hasArea(cut)) return rect;
    const QRectF candidates[] = {
        fromEdges(rect.left(), rect.top(), rect.right(), cut.top()),
        fromEdges(rect.left(), cut.bottom(), rect.right(), rect.bottom()),
        fromEdges(rect.left(), rect.top(), cut.left(), rect.bottom()),
        fromEdges(cut.right(), rect.top(), rect.right(), rect.bottom()),
    };
    // Stays empty when the block covers all of rect, since no candidate then beats 0.
    QRectF best;
    double bestArea = 0;
    for (const QRectF& candidate : candidates) {
        if (areaOf(candidate) > bestArea) {
            best = candidate;
            bestArea = areaOf(candidate);
        }
    }
    return best;
}

}  // namespace

QString IntRect::toString() const {
    return u"IntRect(%1, %2, %3, %4)"_s.arg(left).arg(top).arg(right).arg(bottom);
}

size_t qHash(const IntRect& rect, size_t seed) {
    return qHashMulti(seed, rect.left, rect.top, rect.right, rect.bottom);
}

bool NativeVideoGeometry::operator==(const NativeVideoGeometry& other) const {
    if (!visible_ || !other.visible_) return visible_ == other.visible_;
    return video_ == other.video_ && clip_ == other.clip_;
}

QString NativeVideoGeometry::toString() const {
    if (!visible_) return u"NativeVideoGeometry.hidden"_s;
    return u"NativeVideoGeometry(video: %1, clip: %2)"_s.arg(video_.toString(), clip_.toString());
}

size_t qHash(const NativeVideoGeometry& geometry, size_t seed) {
    // Equal values must hash alike, so the rectangles of a hidden geometry stay out of its hash.
    if (!geometry.visible()) return 0;
    return qHashMulti(seed, geometry.video(), geometry.clip());
}

// At ratio 1.5, edges 1 and 101 become 1.5 and 151.5, so 1 and 152 here but 2 and 151 in
// physicalInner.
IntRect physicalOuter(const QRectF& rect, double ratio) {
    return {static_cast<int>(std::floor(rect.left() * ratio)), static_cast<int>(std::floor(rect.top() * ratio)),
            static_cast<int>(std::ceil(rect.right() * ratio)), static_cast<int>(std::ceil(rect.bottom() * ratio))};
}

// A sliver can cross over: 0.2 to 0.8 at ratio 1 gives left 1 and right 0, which isEmpty reports.
IntRect physicalInner(const QRectF& rect, double ratio) {
    return {static_cast<int>(std::ceil(rect.left() * ratio)), static_cast<int>(std::ceil(rect.top() * ratio)),
            static_cast<int>(std::floor(rect.right() * ratio)), static_cast<int>(std::floor(rect.bottom() * ratio))};
}

QRectF visibleVideoRect(const QRectF& video, const QList<QRectF>& blocks) {
    if (!hasArea(video)) return {};
    QList<QRectF> ordered;
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(ordered), hasArea);
    // Each cut works on what the previous one left, so order changes the result; the stable sort
    // keeps the caller's order among blocks of equal area.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QRectF& a, const QRectF& b) { return areaOf(a) > areaOf(b); });
    QRectF running = video;
    for (const QRectF& block : ordered) {
        running = avoid(running, block);
        if (!hasArea(running)) return {};
    }
    return areaOf(running) >= kMinVisibleShare * areaOf(video) ? running : QRectF();
}

NativeVideoGeometry nativeVideoGeometry(const QList<QRectF>& blocks, bool hidden, const std::optional<QRectF>& video,
                                        double ratio) {
    // Written as a negation so that a NaN ratio hides the video too, as a negative one does.
    if (!video || hidden || !(ratio > 0)) return NativeVideoGeometry::hidden();
    const QRectF visible = visibleVideoRect(*video, blocks);
    if (!(visible.left() < visible.right()) || !(visible.top() < visible.bottom())) return NativeVideoGeometry::hidden();
    const IntRect clip = physicalInner(visible, ratio);
    if (clip.isEmpty()) return NativeVideoGeometry::hidden();
    return {physicalOuter(*video, ratio), clip};
}

}  // namespace tavirelo::player
