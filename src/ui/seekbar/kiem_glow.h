#pragma once

// A soft glow for painted items: a rounded rectangle filled with one colour and blurred with a Gaussian of
// the given sigma, done by hand since painted items have no blur filter. The blur runs on a coverage mask at
// a reduced resolution (a third for a sigma of 6) and the result is drawn back scaled up, which keeps a
// glow along a full-width bar well under a millisecond.

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

class QPainter;

namespace tavirelo::ui {

struct BlurredGlow {
    QImage image;   // premultiplied colour with the blurred coverage as alpha
    QRectF target;  // where to draw it, in the painter's coordinates (the rectangle plus 3 sigma around)
};

BlurredGlow blurredRoundedRect(const QRectF& rect, double radius, double sigma, const QColor& color);

// Blurs an 8-bit alpha image in place with a Gaussian of `sigma` pixels (separable, edges treated as empty).
void gaussianBlurAlpha(QImage& alpha, double sigma);

}  // namespace tavirelo::ui
