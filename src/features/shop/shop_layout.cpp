#include "features/shop/shop_layout.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::shop {

namespace {

ShopGrid gridOf(double width, double minimum, double gap, int fewest, int most) {
    const double usable = std::max(0.0, width);
    const int fit = int(std::floor((usable + gap) / (minimum + gap)));
    const int columns = std::clamp(fit, fewest, most);
    // Whole pixels, so that a row of tiles never wraps by a rounding error.
    return {columns, std::max(0.0, std::floor((usable - gap * (columns - 1)) / columns)), gap};
}

}  // namespace

ShopGrid shopItemGrid(double width, bool desktop) {
    return desktop ? gridOf(width, 220, 16, 1, 12) : gridOf(width, 140, 10, 2, 12);
}

ShopGrid tvShopGrid(double width) { return gridOf(width, 230, 18, 3, 5); }

ShopGrid shopStatusGrid(double width) { return gridOf(width, 240, 14, 1, 3); }

}  // namespace tavirelo::shop
