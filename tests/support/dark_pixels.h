// How much of a picture is dark: a video view shows black until its player draws into it.
#pragma once

#include <QtGui/QImage>

namespace tavirelo::test {

inline bool isDark(QRgb pixel) {
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

// The share of dark pixels in the rows [top, bottom) of the image, sampled.
inline double darkShare(const QImage& image, int top, int bottom) {
    int dark = 0;
    int all = 0;
    for (int y = top; y < bottom; y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            dark += isDark(image.pixel(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? double(dark) / all : 1;
}

}  // namespace tavirelo::test
