/*
 * Holds the fixed colours of the seek bar, written as alpha, red, green and blue bytes, and two
 * helpers that weaken a colour and build a solid pen from it.
 */
#pragma once

// The sword's colours and the small painting helpers its parts share.

#include <QtGui/QColor>
#include <QtGui/QPen>

namespace tavirelo::ui::kiem {

inline const QColor gold = QColor::fromRgba(0xFFE9C04F);
// The leading byte is the opacity: 0x33 is 51 of 255, so the track covers a fifth of what lies
// beneath it.
inline const QColor track = QColor::fromRgba(0x33F4F2ED);
inline const QColor buffered = QColor::fromRgba(0x66A6FBD3);
inline const QColor playedDeep = QColor::fromRgba(0xFF0A4A37);
inline const QColor playedMid = QColor::fromRgba(0xFF2FD18B);
inline const QColor playedLight = QColor::fromRgba(0xFFA6FBD3);
inline const QColor sheen = QColor::fromRgba(0x99FFFFFF);
inline const QColor clearWhite = QColor::fromRgba(0x00FFFFFF);
inline const QColor highlight = QColor::fromRgba(0x1AFFFFFF);
inline const QColor ridge = QColor::fromRgba(0x40FFFFFF);
inline const QColor notch = QColor::fromRgba(0x66063B2C);
inline const QColor grip = QColor::fromRgba(0xFF0A4A37);
inline const QColor wrap = QColor::fromRgba(0xAA2FD18B);
inline const QColor guardHighlight = QColor::fromRgba(0x55E8FFF3);
inline const QColor sparkCross = QColor::fromRgba(0xCCFFFFFF);

// Multiplies the alpha the colour already has instead of replacing it: an alpha of 0.5 with
// opacity 0.5 ends at 0.25.
inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

inline QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                Qt::PenJoinStyle join = Qt::MiterJoin) {
    return QPen(QBrush(color), width, Qt::SolidLine, cap, join);
}

}  // namespace tavirelo::ui::kiem
