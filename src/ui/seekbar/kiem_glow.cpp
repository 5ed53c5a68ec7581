#include "ui/seekbar/kiem_glow.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavirelo::ui {
namespace {

// Weights of a Gaussian of sigma, in 1/65536 units, summing to 65536; radius ceil(3 sigma).
std::vector<int> kernelOf(double sigma) {
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> weights(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        weights[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += weights[i + radius];
    }
    std::vector<int> fixed(weights.size());
    int total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        fixed[i] = int(std::lround(weights[i] / sum * 65536));
        total += fixed[i];
    }
    fixed[radius] += 65536 - total;  // rounding leftovers on the centre, so that a flat area stays flat
    return fixed;
}

// One pass along rows (step 1) or columns (step = the line stride).
void blurPass(const uchar* source, uchar* target, int lines, int length, qsizetype lineStride, qsizetype step,
              const std::vector<int>& kernel) {
    const int radius = int(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const uchar* in = source + line * lineStride;
        uchar* out = target + line * lineStride;
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, i - radius);
            const int to = std::min(length - 1, i + radius);
            int acc = 0;
            for (int j = from; j <= to; ++j) acc += kernel[j - i + radius] * in[j * step];
            out[i * step] = uchar((acc + 32768) >> 16);
        }
    }
}

}  // namespace

void gaussianBlurAlpha(QImage& alpha, double sigma) {
    Q_ASSERT(alpha.format() == QImage::Format_Alpha8);
    if (!(sigma > 0) || alpha.isNull()) return;
    const std::vector<int> kernel = kernelOf(sigma);
    QImage scratch(alpha.size(), QImage::Format_Alpha8);
    const qsizetype stride = alpha.bytesPerLine();
    Q_ASSERT(scratch.bytesPerLine() == stride);
    blurPass(alpha.constBits(), scratch.bits(), alpha.height(), alpha.width(), stride, 1, kernel);
    // Columns: the "lines" are the columns (stride 1 apart), the elements a row apart.
    blurPass(scratch.constBits(), alpha.bits(), alpha.width(), alpha.height(), 1, stride, kernel);
}

BlurredGlow blurredRoundedRect(const QRectF& rect, double radius, double sigma, const QColor& color) {
    const double margin = std::ceil(3 * sigma);
    const QRectF area = rect.adjusted(-margin, -margin, margin, margin);
    const double factor = std::max(1.0, std::floor(sigma / 2));  // keeps the reduced sigma near 2 pixels
    const int width = int(std::ceil(area.width() / factor)) + 1;
    const int height = int(std::ceil(area.height() / factor)) + 1;

    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(1 / factor, 1 / factor);
        painter.translate(-area.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(rect, radius, radius);
    }
    gaussianBlurAlpha(mask, sigma / factor);

    QImage tinted(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color.rgba();
    for (int y = 0; y < height; ++y) {
        const uchar* coverage = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = coverage[x] * qAlpha(base) / 255;
            out[x] = qRgba(qRed(base) * a / 255, qGreen(base) * a / 255, qBlue(base) * a / 255, a);
        }
    }
    return {tinted, QRectF(area.topLeft(), QSizeF(width * factor, height * factor))};
}

}  // namespace tavirelo::ui
