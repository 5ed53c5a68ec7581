#include "ui/seekbar/kiem_painter.h"

#include "ui/seekbar/kiem_geometry.h"
#include "ui/seekbar/kiem_glow.h"
#include "ui/seekbar/kiem_palette.h"
#include "ui/seekbar/kiem_static_parts.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavirelo::ui {
namespace {

using namespace kiem;

// Device pixels per logical pixel of what the painter paints on (the item's ratio, any scaling).
double deviceScale(const QPainter& painter) {
    return std::max(1.0, std::sqrt(std::abs(painter.deviceTransform().determinant())));
}

// The device pixels that [from, to) covers: whole ones, and the partly covered ones at each end.
struct Span {
    int first;
    int count;
    double coverage;
};
std::vector<Span> spansOf(double from, double to) {
    std::vector<Span> spans;
    if (!(to > from)) return spans;
    const int inner = int(std::ceil(from));
    const int outer = int(std::floor(to));
    if (outer < inner) return {{outer, 1, to - from}};  // within one pixel
    if (inner > from) spans.push_back({inner - 1, 1, inner - from});
    if (outer > inner) spans.push_back({inner, outer - inner, 1});
    if (to > outer) spans.push_back({outer, 1, to - outer});
    return spans;
}

// Fills `rect` (logical) with exact coverage on the device grid, without the antialiasing rasterizer (several
// times slower on a bar this long): whole pixels at full strength, edge pixels at their covered share.
void fillCovered(QPainter& p, const QRectF& rect, const QBrush& brush, double scale) {
    const std::vector<Span> columns = spansOf(rect.left() * scale, rect.right() * scale);
    const std::vector<Span> rows = spansOf(rect.top() * scale, rect.bottom() * scale);
    for (const Span& column : columns) {
        for (const Span& row : rows) {
            p.setOpacity(column.coverage * row.coverage);
            p.fillRect(QRectF(column.first / scale, row.first / scale, column.count / scale, row.count / scale), brush);
        }
    }
    p.setOpacity(1);
}

// The blade: its inside (track, buffered and played parts, sheen, highlight, ridge and notches) painted on a
// layer of device pixels, cut to the outline and overlaid with the outline and the rivets by their masks.
void paintBlade(QPainter& painter, const KiemBlade& b, const KiemStaticParts& parts, double value, double buffered,
                double phase) {
    const double scale = parts.scale;
    QImage layer(parts.inside.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);

    QPainter p(&layer);
    const auto fill = [&](const QRectF& rect, const QBrush& brush) { fillCovered(p, rect, brush, scale); };
    fill(QRectF(b.H, 0, b.L, b.h), track);
    if (buffered > 0) fill(QRectF(b.H, 0, b.L * buffered, b.h), kiem::buffered);
    const bool played = value > 0;
    if (played) {
        const double P = b.H + b.L * value;
        const QRectF playedPart(b.H, 0, P - b.H, b.h);
        QLinearGradient gradient(b.H, 0, P, 0);
        gradient.setColorAt(0, playedDeep);
        gradient.setColorAt(0.5, playedMid);
        gradient.setColorAt(1, playedLight);
        fill(playedPart, gradient);

        const double S = std::max(0.12 * b.L, 24.0);
        const double left = b.H - S + (P - b.H + 2 * S) * phase;
        QLinearGradient sheen(left, 0, left + S, 0);
        sheen.setColorAt(0, clearWhite);
        sheen.setColorAt(0.5, kiem::sheen);
        sheen.setColorAt(1, clearWhite);
        const QRectF band = QRectF(left, 0, S, b.h).intersected(playedPart);
        if (!band.isEmpty()) fill(band, sheen);
    }
    fill(QRectF(b.H, 0, b.L, b.c), highlight);
    // The ridge and the notches are straight lines with flat ends: thin rectangles.
    const double ridge = std::max(0.04 * b.h, 0.6);
    fill(QRectF(b.H, b.c - ridge / 2, b.W - 0.2 * b.a - b.H, ridge), kiem::ridge);
    const double notch = std::max(0.06 * b.h, 0.8);
    for (int i = 1; i <= 9; ++i) {
        const double x = b.H + b.L * i / 10;
        const double t = b.halfThicknessAt(x);
        fill(QRectF(x - notch / 2, b.c - t, notch, 2 * t), kiem::notch);
    }
    p.end();

    composeBlade(layer, parts, withOpacity(gold, played ? 1 : 0.6), withOpacity(gold, played ? 0.85 : 0.5));
    painter.drawImage(QRectF(0, 0, layer.width() / scale, layer.height() / scale), layer);
}

void paintSpark(QPainter& painter, QPointF at, double h, double phase, double scale) {
    const double s = 0.85 + 0.15 * std::sin(2 * std::numbers::pi * phase);
    const double r = 0.62 * h * s;
    QRadialGradient glow(at, r);
    glow.setColorAt(0, withOpacity(playedLight, 0.95));
    glow.setColorAt(1, withOpacity(playedMid, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    // The glow fades to nothing at its rim, so its edge needs no smoothing (which costs far more here).
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawEllipse(at, r, r);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 0.16 * h, 0.16 * h);
    // The cross: two lines of `width` reaching `reach` to each side, with caps as far as round ones reach; the
    // caps' rounding (half a line width) is below what a pixel shows, and rectangles stay off the slow path
    // rasterizer.
    const double width = std::max(0.05 * h, 0.8);
    const double reach = 0.42 * h * s + width / 2;
    painter.setPen(Qt::NoPen);
    fillCovered(painter, QRectF(at.x() - reach, at.y() - width / 2, 2 * reach, width), sparkCross, scale);
    fillCovered(painter, QRectF(at.x() - width / 2, at.y() - reach, width, reach - width / 2), sparkCross, scale);
    fillCovered(painter, QRectF(at.x() - width / 2, at.y() + width / 2, width, reach - width / 2), sparkCross, scale);
}

}  // namespace

void KiemPainter::paint(QPainter& painter, const QSizeF& size, double room) const {
    const KiemBlade b = KiemBlade::of(size.width(), size.height());
    if (!(b.L >= 30)) return;
    const bool played = value_ > 0;
    const double P = b.H + b.L * value_;
    const KiemStaticParts& parts = kiemStaticParts(b, deviceScale(painter));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (played) {
        const QRectF canvas = QRectF(0, 0, b.W, b.h).adjusted(-room, -room, room, room);
        const BlurredGlow glow = blurredRoundedRect(QRectF(b.H, b.c - 1.05 * b.d, P - b.H, 2.1 * b.d),
                                                    kiemGlowSigma(b.h), withOpacity(playedMid, 0.5), canvas,
                                                    parts.scale);
        painter.drawImage(glow.target, glow.image);
    }
    paintBlade(painter, b, parts, value_, buffered_, phase_);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(parts.hilt.size()) / parts.scale), parts.hilt);
    if (played) paintSpark(painter, QPointF(P, b.c), b.h, phase_, parts.scale);
    painter.restore();
}

bool KiemPainter::shouldRepaint(const KiemPainter& old) const {
    const auto differs = [](double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; };
    return differs(value_, old.value_) || differs(buffered_, old.buffered_) || differs(phase_, old.phase_);
}

}  // namespace tavirelo::ui
