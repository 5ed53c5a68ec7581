/*
 * Computes the inline player's width and forwards the QML singleton's calls to free functions.
 */
#include "features/movie/title_layout.h"

#include "core/device/host_os.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavirelo::movie {

double desktopInlinePlayerWidth(double availableWidth, double availableHeight) {
    const bool bounded = availableHeight >= 0 && std::isfinite(availableHeight);
    // At 1400 by 900 the height allows 0.6 × 900 × 16 / 9 = 960, which wins over 1400 − 64 = 1336
    // and 1200.
    const double byHeight = bounded ? 0.6 * availableHeight * 16.0 / 9.0 : std::numeric_limits<double>::infinity();
    return std::max(0.0, std::min({availableWidth - 64.0, 1200.0, byHeight}));
}

double TitleLayout::desktopInlinePlayerWidth(double availableWidth, double availableHeight) const {
    return movie::desktopInlinePlayerWidth(availableWidth, availableHeight);
}

QString TitleLayout::vipUpsellText(const QString& text) const {
    return device::vipUpsellText(text);
}

}  // namespace tavirelo::movie
