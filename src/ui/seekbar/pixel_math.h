#pragma once

// Premultiplied ARGB arithmetic for the seek bar's own compositing, two channels at a time.

#include <QtGui/QRgb>

namespace tavirelo::ui {

// Every channel of x scaled by a / 255 (rounded).
inline QRgb byteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// source over destination.
inline QRgb sourceOver(QRgb source, QRgb destination) {
    return source + byteMul(destination, 255 - qAlpha(source));
}

}  // namespace tavirelo::ui
