/*
 * Builds the size-dependent pieces of the bar and combines them with a blade layer painted for the
 * current frame. kiemStaticParts looks for a matching entry in a small ring and calls makeParts on
 * a miss. makeParts fills the three masks in device pixels, derives the row extents from them and
 * has paintHilt draw the hilt in logical units. composeBlade then reads masks and extents side by
 * side, so its layer must have exactly the masks' pixel size.
 */
#include "ui/seekbar/kiem_static_parts.h"

#include "ui/seekbar/kiem_palette.h"
#include "ui/seekbar/pixel_math.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavirelo::ui {
namespace {

using namespace kiem;

// How much of the pixel span [from, from + 1) lies inside [low, high].
double overlap(double from, double low, double high) {
    // A pixel wholly outside gives a negative difference, which the clamp turns into 0. With low =
    // 2.3 and a distant high, pixel 2 gets 3 − 2.3 = 0.7.
    return std::clamp(std::min(from + 1, high) - std::max(from, low), 0.0, 1.0);
}

uchar toByte(double coverage) {
    return uchar(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
}

// The hilt: grip with its wrap, pommel and its cap, guard.
void paintHilt(QPainter& painter, const KiemBlade& b) {
    const double h = b.h;
    const double c = b.c;
    // E is where the grip ends and G the guard's centre. The grip stops 0.1 × h before G, within
    // the guard's half width of 0.17 × h, so the guard, painted last, hides the joint.
    const double E = b.H - 0.22 * h;
    const double G = b.H - 0.12 * h;
    const double gripStart = 0.55 * h;

    QPainterPath grip(QPointF(gripStart, c - 0.135 * h));
    grip.quadTo(QPointF((gripStart + E) / 2, c - 0.2025 * h), QPointF(E, c - 0.1425 * h));
    grip.lineTo(E, c + 0.1425 * h);
    grip.quadTo(QPointF((gripStart + E) / 2, c + 0.2025 * h), QPointF(gripStart, c + 0.135 * h));
    grip.closeSubpath();
    painter.fillPath(grip, kiem::grip);

    painter.save();
    // The slanted wrap lines reach 0.225 × h from the centre line, while the grip is at most about
    // 0.17 × h thick on each side, so they have to be cut to it.
    painter.setClipPath(grip);
    painter.setPen(pen(wrap, std::max(0.08 * h, 1.0), Qt::RoundCap));
    for (double x = 0.35 * h; x < E; x += 0.3 * h) {
        painter.drawLine(QPointF(x, c + 0.225 * h), QPointF(x + 0.25 * h, c - 0.225 * h));
    }
    // The clip must be gone before the border is stroked, or the outer half of the border would be
    // cut away.
    painter.restore();
    const double gripStroke = std::max(0.04 * h, 0.8);
    painter.strokePath(grip, pen(withOpacity(gold, 0.7), gripStroke));

    QPainterPath pommel(QPointF(gripStart, c - 0.135 * h));
    pommel.quadTo(QPointF(0.3 * h, c - 0.18 * h), QPointF(0.12 * h, c - 0.42 * h));
    pommel.lineTo(0.12 * h, c + 0.42 * h);
    pommel.quadTo(QPointF(0.3 * h, c + 0.18 * h), QPointF(gripStart, c + 0.135 * h));
    pommel.closeSubpath();
    painter.fillPath(pommel, playedMid);
    painter.strokePath(pommel, pen(gold, gripStroke));

    painter.setPen(pen(gold, std::max(0.045 * h, 0.8)));
    painter.setBrush(kiem::grip);
    painter.drawEllipse(QPointF(0.12 * h, c), 0.07 * h, 0.42 * h);

    const QPointF guardCentre(G, c);
    painter.setPen(Qt::NoPen);
    painter.setBrush(playedMid);
    painter.drawEllipse(guardCentre, 0.17 * h, 0.51 * h);
    painter.setBrush(guardHighlight);
    painter.drawEllipse(QPointF(G - 0.03 * h, c), 0.08 * h, 0.4 * h);
    painter.setPen(pen(gold, std::max(0.07 * h, 1.0)));
    // Without this the ring would be filled with the last brush and cover the guard's body.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(guardCentre, 0.17 * h, 0.51 * h);
}

KiemStaticParts makeParts(const KiemBlade& b, double scale) {
    KiemStaticParts m{b.W, b.h, scale, {}, {}, {}, {}, {}};
    // Rounded up, so a width of 100.5 device pixels gets a 101st column, which is then half
    // covered.
    const int columns = int(std::ceil(b.W * scale));
    const int rows = int(std::ceil(b.h * scale));
    for (QImage* mask : {&m.inside, &m.outline, &m.rivets}) {
        *mask = QImage(columns, rows, QImage::Format_Alpha8);
        // A new QImage holds uninitialised memory, and the rivet loop writes only the pixels its
        // discs touch.
        mask->fill(0);
    }
    const double stroke = std::max(0.075 * b.h, 1.0) * scale;
    const double half = stroke / 2;
    // These four and t are in device pixels; b and x stay logical, as halfThicknessAt expects.
    const double H = b.H * scale;
    const double W = b.W * scale;
    const double c = b.c * scale;
    const double d = b.d * scale;

    for (int px = 0; px < columns; ++px) {
        const double x = (px + 0.5) / scale;  // the column's centre, logical
        // Rounding up the column count can put the last centre beyond b.W, where halfThicknessAt
        // would turn negative, so x is held at the tip.
        const double t = x >= b.H ? b.halfThicknessAt(std::min(x, b.W)) * scale : 0;
        const double insideX = overlap(px, H, W);
        const double edgeX = overlap(px, H, W + half);
        const double leftX = overlap(px, H - half, H + half);
        for (int py = 0; py < rows; ++py) {
            const double inside = insideX * overlap(py, c - t, c + t);
            const double top = edgeX * overlap(py, c - t - half, c - t + half);
            const double bottom = edgeX * overlap(py, c + t - half, c + t + half);
            // The stroke that closes the blade at the hilt; it is longer by half a line width at
            // both ends to fill the corners.
            const double left = leftX * overlap(py, c - d - half, c + d + half);
            m.inside.scanLine(py)[px] = toByte(inside);
            // Where strokes meet, at the corners and the tip, the largest share counts, so
            // overlaps do not add up to a bolder line.
            m.outline.scanLine(py)[px] = toByte(std::max({top, bottom, left}));
        }
    }

    // Rivets: discs sampled 4 × 4 per pixel.
    const double radius = std::max(0.025 * b.h, 0.5) * scale;
    const double spacing = std::max(0.22 * b.h, 4.0);
    for (double x = b.H + 6; x < b.T - 4; x += spacing) {
        // Rivets sit 0.1 × h inside the edge: at h = 40 the half thickness near the hilt is about
        // 10.8, which puts them about 6.8 from the centre line.
        const double offset = (b.halfThicknessAt(x) - 0.1 * b.h) * scale;
        for (const double cy : {c - offset, c + offset}) {
            const double cx = x * scale;
            for (int py = int(std::floor(cy - radius)); py <= int(std::floor(cy + radius)); ++py) {
                for (int px = int(std::floor(cx - radius)); px <= int(std::floor(cx + radius)); ++px) {
                    // A disc may reach over the mask's border, so this test has to precede the
                    // scanLine access.
                    if (px < 0 || py < 0 || px >= columns || py >= rows) continue;
                    int hits = 0;
                    for (int sy = 0; sy < 4; ++sy) {
                        for (int sx = 0; sx < 4; ++sx) {
                            const double dx = px + (sx + 0.5) / 4 - cx;
                            const double dy = py + (sy + 0.5) / 4 - cy;
                            hits += dx * dx + dy * dy <= radius * radius;
                        }
                    }
                    uchar& cell = m.rivets.scanLine(py)[px];
                    // Eight hits of 16 give 0.5, stored as 128. Keeping the larger value stops a
                    // neighbouring disc from erasing a shared pixel.
                    cell = std::max(cell, toByte(hits / 16.0));
                }
            }
        }
    }

    for (int py = 0; py < rows; ++py) {
        const uchar* masks[] = {m.inside.constScanLine(py), m.outline.constScanLine(py), m.rivets.constScanLine(py)};
        const auto shown = [&](int px) { return masks[0][px] || masks[1][px] || masks[2][px]; };
        // In a row without any coverage first runs up to columns and end stays there, which gives
        // an empty range.
        int first = 0;
        while (first < columns && !shown(first)) ++first;
        int end = columns;
        while (end > first && !shown(end - 1)) --end;
        m.rowExtents.emplace_back(first, end);
    }

    // The extra 0.1 × h holds the guard's right rim: −0.12 × h + 0.17 × h plus half of a 0.07 × h
    // pen reaches 0.085 × h past b.H.
    m.hilt = QImage(int(std::ceil((b.H + 0.1 * b.h) * scale)), rows, QImage::Format_ARGB32_Premultiplied);
    m.hilt.setDevicePixelRatio(scale);
    m.hilt.fill(Qt::transparent);
    QPainter painter(&m.hilt);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHilt(painter, b);
    return m;
}

}  // namespace

const KiemStaticParts& kiemStaticParts(const KiemBlade& b, double scale) {
    thread_local std::array<KiemStaticParts, 4> recent;
    thread_local size_t next = 0;
    for (const KiemStaticParts& m : recent) {
        if (m.width == b.W && m.height == b.h && m.scale == scale) return m;
    }
    KiemStaticParts& slot = recent[next];
    // Slots are refilled in turn, whatever was used last, so a fifth size overwrites the first one
    // made.
    next = (next + 1) % recent.size();
    slot = makeParts(b, scale);
    return slot;
}

void composeBlade(QImage& layer, const KiemStaticParts& parts, const QColor& outline, const QColor& rivets) {
    Q_ASSERT(layer.format() == QImage::Format_ARGB32_Premultiplied && layer.size() == parts.inside.size());
    // byteMul and sourceOver work on premultiplied pixels, so both colours are converted once up
    // front.
    const QRgb outlineColour = qPremultiply(outline.rgba());
    const QRgb rivetColour = qPremultiply(rivets.rgba());
    const int width = layer.width();
    const int height = layer.height();
    for (int y = 0; y < height; ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const uchar* inside = parts.inside.constScanLine(y);
        const uchar* stroke = parts.outline.constScanLine(y);
        const uchar* rivet = parts.rivets.constScanLine(y);
        const auto [first, end] = parts.rowExtents[y];
        // The layer was filled with full-height rectangles; this wipes what they left beside the
        // shape, and the whole row when its range is empty.
        std::fill(pixel, pixel + first, 0);
        std::fill(pixel + end, pixel + width, 0);
        for (int x = first; x < end; ++x) {
            QRgb p = inside[x] == 255 ? pixel[x] : byteMul(pixel[x], inside[x]);
            // Laid on after the cut, so the half of the stroke that lies outside the blade still
            // shows.
            if (stroke[x]) p = sourceOver(byteMul(outlineColour, stroke[x]), p);
            if (rivet[x]) p = sourceOver(byteMul(rivetColour, rivet[x]), p);
            pixel[x] = p;
        }
    }
}

}  // namespace tavirelo::ui
