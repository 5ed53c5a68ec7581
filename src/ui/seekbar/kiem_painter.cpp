#include "ui/seekbar/kiem_painter.h"

#include "ui/seekbar/kiem_geometry.h"
#include "ui/seekbar/kiem_glow.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavirelo::ui {
namespace {

const QColor kGold = QColor::fromRgba(0xFFE9C04F);
const QColor kTrack = QColor::fromRgba(0x33F4F2ED);
const QColor kBuffered = QColor::fromRgba(0x66A6FBD3);
const QColor kPlayedDeep = QColor::fromRgba(0xFF0A4A37);
const QColor kPlayedMid = QColor::fromRgba(0xFF2FD18B);
const QColor kPlayedLight = QColor::fromRgba(0xFFA6FBD3);
const QColor kSheen = QColor::fromRgba(0x99FFFFFF);
const QColor kClearWhite = QColor::fromRgba(0x00FFFFFF);
const QColor kHighlight = QColor::fromRgba(0x1AFFFFFF);
const QColor kRidge = QColor::fromRgba(0x40FFFFFF);
const QColor kNotch = QColor::fromRgba(0x66063B2C);
const QColor kGrip = QColor::fromRgba(0xFF0A4A37);
const QColor kWrap = QColor::fromRgba(0xAA2FD18B);
const QColor kGuardHighlight = QColor::fromRgba(0x55E8FFF3);
const QColor kSparkCross = QColor::fromRgba(0xCCFFFFFF);

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin) {
    return QPen(QBrush(color), width, Qt::SolidLine, cap, join);
}

// The blade's inside (track, buffered and played parts, sheen, highlight, ridge and notches), clipped to the
// outline (the raster engine clips with smooth edges when antialiasing is on).
void paintBladeInside(QPainter& p, const KiemBlade& b, double value, double buffered, double phase) {
    p.save();
    p.setClipPath(b.outline());
    p.fillRect(QRectF(b.H, 0, b.L, b.h), kTrack);
    if (buffered > 0) p.fillRect(QRectF(b.H, 0, b.L * buffered, b.h), kBuffered);
    if (value > 0) {
        const double P = b.H + b.L * value;
        const QRectF played(b.H, 0, P - b.H, b.h);
        QLinearGradient fill(b.H, 0, P, 0);
        fill.setColorAt(0, kPlayedDeep);
        fill.setColorAt(0.5, kPlayedMid);
        fill.setColorAt(1, kPlayedLight);
        p.fillRect(played, fill);

        const double S = std::max(0.12 * b.L, 24.0);
        const double left = b.H - S + (P - b.H + 2 * S) * phase;
        QLinearGradient sheen(left, 0, left + S, 0);
        sheen.setColorAt(0, kClearWhite);
        sheen.setColorAt(0.5, kSheen);
        sheen.setColorAt(1, kClearWhite);
        const QRectF band = QRectF(left, 0, S, b.h).intersected(played);
        if (!band.isEmpty()) p.fillRect(band, sheen);
    }
    p.fillRect(QRectF(b.H, 0, b.L, b.c), kHighlight);
    p.setPen(pen(kRidge, std::max(0.04 * b.h, 0.6)));
    p.drawLine(QPointF(b.H, b.c), QPointF(b.W - 0.2 * b.a, b.c));
    p.setPen(pen(kNotch, std::max(0.06 * b.h, 0.8)));
    for (int i = 1; i <= 9; ++i) {
        const double x = b.H + b.L * i / 10;
        const double t = b.halfThicknessAt(x);
        p.drawLine(QPointF(x, b.c - t), QPointF(x, b.c + t));
    }
    p.restore();
}

void paintHilt(QPainter& painter, const KiemBlade& b) {
    const double h = b.h;
    const double c = b.c;
    const double E = b.H - 0.22 * h;
    const double G = b.H - 0.12 * h;
    const double gripStart = 0.55 * h;

    QPainterPath grip(QPointF(gripStart, c - 0.135 * h));
    grip.quadTo(QPointF((gripStart + E) / 2, c - 0.2025 * h), QPointF(E, c - 0.1425 * h));
    grip.lineTo(E, c + 0.1425 * h);
    grip.quadTo(QPointF((gripStart + E) / 2, c + 0.2025 * h), QPointF(gripStart, c + 0.135 * h));
    grip.closeSubpath();
    painter.fillPath(grip, kGrip);

    painter.save();
    painter.setClipPath(grip);
    painter.setPen(pen(kWrap, std::max(0.08 * h, 1.0), Qt::RoundCap));
    for (double x = 0.35 * h; x < E; x += 0.3 * h) {
        painter.drawLine(QPointF(x, c + 0.225 * h), QPointF(x + 0.25 * h, c - 0.225 * h));
    }
    painter.restore();
    const double gripStroke = std::max(0.04 * h, 0.8);
    painter.strokePath(grip, pen(withOpacity(kGold, 0.7), gripStroke));

    QPainterPath pommel(QPointF(gripStart, c - 0.135 * h));
    pommel.quadTo(QPointF(0.3 * h, c - 0.18 * h), QPointF(0.12 * h, c - 0.42 * h));
    pommel.lineTo(0.12 * h, c + 0.42 * h);
    pommel.quadTo(QPointF(0.3 * h, c + 0.18 * h), QPointF(gripStart, c + 0.135 * h));
    pommel.closeSubpath();
    painter.fillPath(pommel, kPlayedMid);
    painter.strokePath(pommel, pen(kGold, gripStroke));

    painter.setPen(pen(kGold, std::max(0.045 * h, 0.8)));
    painter.setBrush(kGrip);
    painter.drawEllipse(QPointF(0.12 * h, c), 0.07 * h, 0.42 * h);

    const QPointF guardCentre(G, c);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlayedMid);
    painter.drawEllipse(guardCentre, 0.17 * h, 0.51 * h);
    painter.setBrush(kGuardHighlight);
    painter.drawEllipse(QPointF(G - 0.03 * h, c), 0.08 * h, 0.4 * h);
    painter.setPen(pen(kGold, std::max(0.07 * h, 1.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(guardCentre, 0.17 * h, 0.51 * h);
}

void paintSpark(QPainter& painter, QPointF at, double h, double phase) {
    const double s = 0.85 + 0.15 * std::sin(2 * std::numbers::pi * phase);
    const double r = 0.62 * h * s;
    QRadialGradient glow(at, r);
    glow.setColorAt(0, withOpacity(kPlayedLight, 0.95));
    glow.setColorAt(1, withOpacity(kPlayedMid, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(at, r, r);
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 0.16 * h, 0.16 * h);
    painter.setPen(pen(kSparkCross, std::max(0.05 * h, 0.8), Qt::RoundCap));
    const double reach = 0.42 * h * s;
    painter.drawLine(QPointF(at.x() - reach, at.y()), QPointF(at.x() + reach, at.y()));
    painter.drawLine(QPointF(at.x(), at.y() - reach), QPointF(at.x(), at.y() + reach));
}

}  // namespace

void KiemPainter::paint(QPainter& painter, const QSizeF& size) const {
    const KiemBlade b = KiemBlade::of(size.width(), size.height());
    if (!(b.L >= 30)) return;
    const bool played = value_ > 0;
    const double P = b.H + b.L * value_;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (played) {
        const BlurredGlow glow = blurredRoundedRect(QRectF(b.H, b.c - 1.05 * b.d, P - b.H, 2.1 * b.d), b.d,
                                                    0.3 * b.h, withOpacity(kPlayedMid, 0.5));
        painter.drawImage(glow.target, glow.image);
    }
    paintBladeInside(painter, b, value_, buffered_, phase_);

    painter.strokePath(b.outline(), pen(withOpacity(kGold, played ? 1 : 0.6), std::max(0.075 * b.h, 1.0),
                                        Qt::FlatCap, Qt::RoundJoin));

    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(kGold, played ? 0.85 : 0.5));
    const double rivet = std::max(0.025 * b.h, 0.5);
    const double spacing = std::max(0.22 * b.h, 4.0);
    for (double x = b.H + 6; x < b.T - 4; x += spacing) {
        const double offset = b.halfThicknessAt(x) - 0.1 * b.h;
        painter.drawEllipse(QPointF(x, b.c - offset), rivet, rivet);
        painter.drawEllipse(QPointF(x, b.c + offset), rivet, rivet);
    }

    paintHilt(painter, b);
    if (played) paintSpark(painter, QPointF(P, b.c), b.h, phase_);
    painter.restore();
}

bool KiemPainter::shouldRepaint(const KiemPainter& old) const {
    const auto differs = [](double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; };
    return differs(value_, old.value_) || differs(buffered_, old.buffered_) || differs(phase_, old.phase_);
}

}  // namespace tavirelo::ui
