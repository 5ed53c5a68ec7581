/*
 * Works out row offsets and nearest cards as plain arithmetic, and finds the surrounding scroller
 * by walking up the item tree. The free functions hold the rules; the matching TvFocusUtils
 * methods convert QML values and pass them on. No state is kept, so the caller must apply the
 * result itself.
 */
#include "features/home/tv/tv_focus_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavirelo::home {

namespace {

// Centres closer than this are a tie.
constexpr double kTieTolerance = 0.01;

}  // namespace

double tvRowScrollTarget(int index, double pixels, double stride, double extent, double leadingPadding,
                         double maxScrollExtent, double viewportExtent) {
    const double itemStart = leadingPadding + index * stride;
    const double itemEnd = itemStart + extent;
    double target = pixels;
    // With offset 0, stride 202, extent 180, padding 48 and a viewport of 1000, item 5 spans 1058
    // to 1238, past the limit of 952, so the target is 286.
    if (itemStart - pixels < kTvRowEdgeMargin) target = itemStart - kTvRowEdgeMargin;
    else if (itemEnd - pixels > viewportExtent - kTvRowEdgeMargin) target = itemEnd - (viewportExtent - kTvRowEdgeMargin);
    // The inner max keeps the bounds in order for a negative maxScrollExtent; std::clamp is
    // undefined when the low bound exceeds the high one.
    return std::clamp(target, 0.0, std::max(0.0, maxScrollExtent));
}

std::optional<int> tvNearestByCenter(const QList<std::pair<int, QRectF>>& rects, double x) {
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [index, rect] : rects) {
        const double distance = std::abs(rect.left() + rect.width() / 2 - x);
        // The infinite starting distance lets the first rectangle win outright; later ones must be
        // nearer by more than the tolerance.
        const bool nearer = distance < bestDistance - kTieTolerance;
        const bool tieToLower = std::abs(distance - bestDistance) <= kTieTolerance && best && index < *best;
        if (nearer || tieToLower) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

double TvFocusUtils::rowScrollTarget(int index, double pixels, double stride, double extent, double leadingPadding,
                                     double maxScrollExtent, double viewportExtent) const {
    return tvRowScrollTarget(index, pixels, stride, extent, leadingPadding, maxScrollExtent, viewportExtent);
}

int TvFocusUtils::nearestByCenter(const QVariantList& rects, double x) const {
    QList<std::pair<int, QRectF>> entries;
    entries.reserve(rects.size());
    for (const QVariant& entry : rects) {
        const QVariantMap map = entry.toMap();
        entries.append({map.value(QStringLiteral("index")).toInt(), map.value(QStringLiteral("rect")).toRectF()});
    }
    return tvNearestByCenter(entries, x).value_or(-1);
}

QQuickItem* TvFocusUtils::scrollerAround(QQuickItem* item, bool upAndDown) const {
    constexpr int kHorizontalFlick = 0x01;  // Flickable.HorizontalFlick
    // Starts at the parent, so an item that is itself a Flickable is not its own answer.
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        if (upAndDown && p->property("flickableDirection").toInt() == kHorizontalFlick) continue;
        return p;
    }
    return nullptr;
}

}  // namespace tavirelo::home
