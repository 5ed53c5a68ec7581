#pragma once

// A soft glow for painted items: a rounded rectangle filled with one colour and blurred with a Gaussian of
// the given sigma, computed by hand since painted items have no blur filter. A Gaussian blur of a rectangle
// is the product of two one-dimensional profiles (differences of the normal distribution), so the glow
// costs one multiplication a pixel; under a blur at least as wide as the corner radius the rounding of the
// corners changes no visible pixel, so the corners are taken square.

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace tavirelo::ui {

struct BlurredGlow {
    QImage image;   // premultiplied, `scale` device pixels per logical pixel
    QRectF target;  // where to draw it, logical: the rectangle plus 3 sigma around, within the bounds
};

// The glow of `rect`, only as far as it lies within `bounds` (the canvas: nothing outside it shows).
BlurredGlow blurredRoundedRect(const QRectF& rect, double sigma, const QColor& color, const QRectF& bounds,
                               double scale = 1);

}  // namespace tavirelo::ui
