/*
 * Draws the figure in layers from back to front: aura, rings, sparks, body glow, dark body,
 * outlines and core. paint() maps a 100-unit square onto the box, so the coordinates below are
 * design units. Progress and glow feed one strength that most layers scale their alpha by, while
 * the phase drives the motion. Blurring the body's stroke is slow, so its image is kept in the
 * painter and rebuilt only for a new scale or colour; the shapes themselves are built once and
 * shared by all painters.
 */
#include "features/player/shared/nguoi_tu_luyen_painter.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace tavirelo::player {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr QPointF kCentre(50, 52);
constexpr int kSparks = 14;
constexpr double kBodyGlowSigma = 4;
constexpr double kBodyGlowWidth = 5;
// The design area the blurred body stroke covers: the body's bounds, half the stroke and three sigma around.
constexpr QRectF kBodyGlowArea(4, -2, 92, 104);

// Replaces the colour's own alpha and does not multiply by it; the clamp lets callers pass
// strengths beyond 1.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

// The head, the top-knot, the torso and the crossed legs, each a closed shape.
const std::array<QPainterPath, 4>& bodyParts() {
    static const std::array<QPainterPath, 4> parts = [] {
        QPainterPath head;
        head.addEllipse(QPointF(50, 25), 7.5, 6.5);
        QPainterPath knot;
        knot.addEllipse(QPointF(50, 16.5), 2.5, 2.5);
        QPainterPath torso(QPointF(42, 34));
        torso.quadTo(50, 31, 58, 34);
        torso.quadTo(66, 44, 65, 58);
        torso.quadTo(60, 66, 55, 67);
        torso.lineTo(45, 67);
        torso.quadTo(40, 66, 35, 58);
        torso.quadTo(34, 44, 42, 34);
        torso.closeSubpath();
        QPainterPath legs(QPointF(22, 78));
        legs.quadTo(24, 66, 40, 65);
        legs.lineTo(60, 65);
        legs.quadTo(76, 66, 78, 78);
        legs.quadTo(70, 84, 50, 84);
        legs.quadTo(30, 84, 22, 78);
        legs.closeSubpath();
        return std::array<QPainterPath, 4>{head, knot, torso, legs};
    }();
    return parts;
}

// The four parts as one path, for strokes only. Filled with the default odd-even rule, it would
// leave holes where parts overlap, such as torso and legs between y 65 and 67.
const QPainterPath& bodyPath() {
    static const QPainterPath body = [] {
        QPainterPath path;
        for (const QPainterPath& part : bodyParts()) path.addPath(part);
        return path;
    }();
    return body;
}

// An arc of the circle around the centre, from `start` sweeping `sweep` radians clockwise on screen.
void strokeArc(QPainter& painter, double radius, double start, double sweep) {
    const QRectF circle(kCentre.x() - radius, kCentre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // Qt counts degrees anticlockwise from three o'clock, hence the minus signs: a start of π/2
    // becomes -90, the bottom of the circle. Without the move first, arcTo would draw a line from
    // the path's origin to the arc.
    arc.arcMoveTo(circle, -start * 180 / kPi);
    arc.arcTo(circle, -start * 180 / kPi, -sweep * 180 / kPi);
    painter.drawPath(arc);
}

// The disc may be smaller than its gradient, which then ends at a visible edge instead of fading
// out. Leaves the painter without a pen and with the gradient as brush, so later layers set their
// own.
void fillRadial(QPainter& painter, QPointF centre, double discRadius, double gradientRadius,
                const std::vector<std::pair<double, QColor>>& stops) {
    QRadialGradient gradient(centre, gradientRadius);
    for (const auto& [at, color] : stops) gradient.setColorAt(at, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, discRadius, discRadius);
}

// A Gaussian blur of an 8-bit alpha image, one direction at a time.
QImage blurredAlpha(const QImage& source, double sigma) {
    // Three sigma hold nearly all of the curve's weight. A sigma of 8 gives a reach of 24 and 49
    // weights, which are then scaled to sum to 1 so that the blur keeps the overall strength.
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    for (int i = -reach; i <= reach; ++i) kernel[i + reach] = std::exp(-0.5 * i * i / (sigma * sigma));
    const double sum = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    for (double& weight : kernel) weight /= sum;

    const int w = source.width();
    const int h = source.height();
    // The first pass stays in doubles, so rounding happens once, at the end. Two passes of 49
    // weights cost 98 products a pixel, where a square kernel would take 2401.
    std::vector<double> across(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* row = source.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            double value = 0;
            // The bounds keep x + k inside the row. Weights beyond the edge are dropped, which
            // treats the outside as transparent.
            for (int k = std::max(-reach, -x); k <= std::min(reach, w - 1 - x); ++k) value += kernel[k + reach] * row[x + k];
            across[size_t(y) * w + x] = value;
        }
    }
    QImage blurred(w, h, QImage::Format_Alpha8);
    for (int y = 0; y < h; ++y) {
        uchar* row = blurred.scanLine(y);
        for (int x = 0; x < w; ++x) {
            double value = 0;
            for (int k = std::max(-reach, -y); k <= std::min(reach, h - 1 - y); ++k)
                value += kernel[k + reach] * across[size_t(y + k) * w + x];
            row[x] = uchar(std::lround(std::clamp(value, 0.0, 255.0)));
        }
    }
    return blurred;
}

}  // namespace

void NguoiTuLuyenPainter::paint(QPainter& painter, const NguoiTuLuyenLook& look, const QRectF& box) {
    const double side = std::min(box.width(), box.height());
    // A box with no area, for instance one used up by its margins, draws nothing; this comes
    // before save(), so no restore() is owed.
    if (side <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 100, side / 100);

    const QColor& gold = look.color;
    const double a = look.phase * 2 * kPi;
    // At rest the breath holds its middle value, the one a playing figure has at phase 0.
    const double breath = look.playing ? 0.5 + 0.5 * std::sin(a) : 0.5;
    // Runs from 0.35 at no progress and no glow to 1.45 with both full, so layers that could pass
    // full alpha cap it.
    const double c = 0.35 + 0.5 * look.progress + 0.6 * look.glow;

    // 1. Aura.
    const double auraRadius = 40 + 4 * breath + 10 * look.glow;
    fillRadial(painter, kCentre, auraRadius, auraRadius,
               {{0, withAlpha(gold, std::min(0.3 * c, 0.8))}, {0.55, withAlpha(gold, std::min(0.1 * c, 0.4))},
                {1, withAlpha(gold, 0)}});

    // 2. Rings: two on the outer circle, one on the inner that turns the other way, 1.3 times as fast.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(gold, 0.35 * c), 1.1, Qt::SolidLine, Qt::RoundCap));
    strokeArc(painter, 35, a, 1.5);
    strokeArc(painter, 35, kPi + a, 1.5);
    // The minus sign reverses the turn. The rings follow the phase whether or not the episode
    // plays.
    strokeArc(painter, 28, 1 - 1.3 * a, 1.1);

    // 3. Sparks spiralling in, twice a beat; at rest they stand still.
    const QColor sparkColor((gold.red() + 255) / 2, (gold.green() + 255) / 2, (gold.blue() + 255) / 2, gold.alpha());
    for (int i = 0; i < kSparks; ++i) {
        const double base = double(i) / kSparks;
        const double turn = look.playing ? 2 * look.phase : 0;
        // m is the way travelled inwards, from 0 at the rim to 1 at the centre. Odd sparks run
        // 0.37 ahead and can pass 1; there the sine below turns negative and the clamp hides them.
        // For spark 0 at phase 0.25 while playing, m is 0.5, r is 44 × 0.5 × 0.9 = 19.8 and the
        // alpha is 0.35 without progress or glow.
        const double m = (turn + base - std::floor(turn + base)) + (i % 2 == 1 ? 0.37 : 0);
        const double angle = 2 * kPi * base + 0.7 * (i % 3) + 1.6 * kPi * m;
        const double r = (44 - 4 * (i % 4)) * (1 - m) * (1 - 0.2 * m);
        const QPointF head(50 + r * std::cos(angle), 52 + 0.85 * r * std::sin(angle));
        // The tail lies 5 units further out and 0.18 radians behind the head. The 0.85 on y
        // flattens the spiral into an ellipse.
        const QPointF tail(50 + (r + 5) * std::cos(angle - 0.18), 52 + 0.85 * (r + 5) * std::sin(angle - 0.18));
        const double alpha = std::clamp(std::sin(kPi * m) * (0.35 + 0.65 * look.progress + 0.5 * look.glow), 0.0, 1.0);
        const double size = 1.1 + 0.9 * (1 - m) + 1.2 * look.glow;
        painter.setPen(QPen(withAlpha(gold, 0.35 * alpha), 0.8 * size, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tail, head);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(sparkColor, alpha));
        painter.drawEllipse(head, size, size);
    }

    // 4. Body glow.
    // Device pixels per design unit, the device's pixel ratio included.
    const double pixelsPerUnit = painter.deviceTransform().m11();
    paintBodyGlow(painter, gold, pixelsPerUnit, std::min(0.55 * c, 1.0) * 0.5);

    // 5. Body.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x07, 0x09, 0x0C));
    // Filled part by part so overlaps stay solid. The dark fill covers the glow within the body,
    // leaving it as a halo.
    for (const QPainterPath& part : bodyParts()) painter.drawPath(part);

    // 6. Three outlines, slightly apart, from a wide faint one to a thin bright one.
    painter.setBrush(Qt::NoBrush);
    struct Outline {
        double width, k, dx;
    };
    // At a strength of 1 the factor is 1 and each outline has its listed alpha; at 0.35 it falls
    // to 0.74 of that.
    for (const Outline& outline : {Outline{3.2, 0.22, 0.6}, Outline{2.0, 0.45, -0.4}, Outline{1.0, 0.95, 0}}) {
        painter.setPen(QPen(withAlpha(gold, std::min(outline.k * (0.4 * c + 0.6), 1.0)), outline.width,
                            Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(bodyPath().translated(outline.dx, 0));
    }

    // 7. Core.
    fillRadial(painter, QPointF(50, 66), 6 + 2.5 * breath + 6 * look.glow, 10 + 6 * look.glow,
               {{0, withAlpha(gold, std::min(0.9 * c, 1.0))}, {1, withAlpha(gold, 0)}});
    painter.restore();
}

void NguoiTuLuyenPainter::paintBodyGlow(QPainter& painter, const QColor& color, double pixelsPerUnit, double alpha) {
    // The alpha argument is no part of the key: a beating glow changes only the opacity below and
    // reuses the image.
    if (pixelsPerUnit != bodyGlowPixelsPerUnit_ || color != bodyGlowColor_) {
        // At 2 pixels a unit the 92 × 104 area becomes an image of 184 × 208.
        const QSize pixels = (kBodyGlowArea.size() * pixelsPerUnit).toSize();
        QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter stroke(&mask);
        stroke.setRenderHint(QPainter::Antialiasing);
        stroke.scale(pixelsPerUnit, pixelsPerUnit);
        stroke.translate(-kBodyGlowArea.topLeft());
        // Black is arbitrary, as only the alpha is kept for the blur.
        stroke.setPen(QPen(Qt::black, kBodyGlowWidth));
        stroke.drawPath(bodyPath());
        stroke.end();
        const QImage blurred = blurredAlpha(mask.convertToFormat(QImage::Format_Alpha8), kBodyGlowSigma * pixelsPerUnit);
        bodyGlow_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        bodyGlow_.fill(Qt::transparent);
        QPainter tint(&bodyGlow_);
        tint.drawImage(0, 0, blurred);
        // SourceIn keeps the blurred alpha and replaces the colour. The fill is opaque; the
        // colour's own alpha joins in the opacity when drawing.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(bodyGlow_.rect(), QColor(color.red(), color.green(), color.blue()));
        tint.end();
        bodyGlowPixelsPerUnit_ = pixelsPerUnit;
        bodyGlowColor_ = color;
    }
    painter.save();
    // Multiplies the painter's opacity, so one set by the caller still counts.
    painter.setOpacity(painter.opacity() * std::clamp(alpha * color.alphaF(), 0.0, 1.0));
    // The image size was rounded to whole pixels, so drawing it into the area may rescale it
    // slightly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(kBodyGlowArea, bodyGlow_);
    painter.restore();
}

}  // namespace tavirelo::player
