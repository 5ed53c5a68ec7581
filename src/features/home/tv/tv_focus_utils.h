#pragma once

// The arithmetic of remote-control focus on TV pages built from rows (TvRow in a TvFocusRegion): where a
// scrolling row must stand so that the focused card keeps clear of its edges, and which card of the next
// row lies under the current one. Pure functions; QML reads them through TvFocusUtils.
//
//     list.contentX = TvFocusUtils.rowScrollTarget(index, list.contentX, 202, 180, 48, maxX, list.width)
//     const below = TvFocusUtils.nearestByCenter([{ index: 0, rect: r0 }, { index: 1, rect: r1 }], x)

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>
#include <utility>

namespace tavirelo::home {

// The room kept between a focused card and the edges of its scrolling row.
inline constexpr double kTvRowEdgeMargin = 48;

// The offset of a row (now at `pixels`) that shows item `index` at least kTvRowEdgeMargin inside both edges
// of the viewport, moving as little as it can, within 0 … maxScrollExtent. Items start at leadingPadding
// and repeat every `stride` (their extent plus the spacing).
double tvRowScrollTarget(int index, double pixels, double stride, double extent, double leadingPadding,
                         double maxScrollExtent, double viewportExtent);

// The index of the rectangle whose horizontal centre is nearest to x, taken in the given order; centres
// within 0.01 of each other count as equally near and go to the lower index. None without rectangles.
std::optional<int> tvNearestByCenter(const QList<std::pair<int, QRectF>>& rects, double x);

class TvFocusUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double rowScrollTarget(int index, double pixels, double stride, double extent, double leadingPadding,
                                       double maxScrollExtent, double viewportExtent) const;
    // rects: [{ index, rect }]; -1 when there is none.
    Q_INVOKABLE int nearestByCenter(const QVariantList& rects, double x) const;
    // The nearest Flickable among the item's ancestors, or null; with upAndDown, the nearest that does not
    // scroll only sideways.
    Q_INVOKABLE QQuickItem* scrollerAround(QQuickItem* item, bool upAndDown) const;
};

}  // namespace tavirelo::home
