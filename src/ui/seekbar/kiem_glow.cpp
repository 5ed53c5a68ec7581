#include "ui/seekbar/kiem_glow.h"

#include "ui/seekbar/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavirelo::ui {
namespace {

// The share of a unit-area Gaussian of sigma (centred on each sample) that falls within [low, high]:
// one profile of the blurred rectangle, one value per device pixel centre from `origin`. Farther than
// 4 sigma from both edges it is 0 or 1 to the last bit of a byte.
std::vector<double> profile(double origin, int count, double low, double high, double sigma) {
    std::vector<double> values(count);
    const double k = 1 / (sigma * std::numbers::sqrt2);
    const double reach = 4 * sigma;
    for (int i = 0; i < count; ++i) {
        const double at = origin + i + 0.5;
        if (std::abs(at - low) > reach && std::abs(at - high) > reach)
            values[i] = at > low && at < high ? 1 : 0;
        else
            values[i] = 0.5 * (std::erf((high - at) * k) - std::erf((low - at) * k));
    }
    return values;
}

}  // namespace

BlurredGlow blurredRoundedRect(const QRectF& rect, double sigma, const QColor& color, const QRectF& bounds,
                               double scale) {
    const double margin = std::ceil(3 * sigma);
    const QRectF wanted = rect.adjusted(-margin, -margin, margin, margin).intersected(bounds);
    // Whole device pixels, so that the image lies on the device's own grid.
    const QRect pixels = QRectF(wanted.topLeft() * scale, wanted.size() * scale).toAlignedRect();
    if (pixels.isEmpty()) return {};
    const QRectF device(rect.topLeft() * scale, rect.size() * scale);
    const std::vector<double> across = profile(pixels.left(), pixels.width(), device.left(), device.right(), sigma * scale);
    const std::vector<double> down = profile(pixels.top(), pixels.height(), device.top(), device.bottom(), sigma * scale);
    std::vector<uchar> acrossBytes(across.size());
    std::transform(across.begin(), across.end(), acrossBytes.begin(),
                   [](double v) { return uchar(std::lround(std::clamp(v, 0.0, 1.0) * 255)); });

    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(color.rgba());
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb row = byteMul(premultiplied, uint(std::lround(std::clamp(down[y], 0.0, 1.0) * 255)));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const uchar a = acrossBytes[x];
            out[x] = a == 255 ? row : a == 0 ? 0 : byteMul(row, a);
        }
    }
    image.setDevicePixelRatio(scale);
    return {image, QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale)};
}

}  // namespace tavirelo::ui
