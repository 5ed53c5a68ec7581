#pragma once

// How the shop's grids share their width: the columns of the item grids (desktop, phone and TV) and the
// status cards per row on desktop.

namespace tavirelo::shop {

struct ShopGrid {
    int columns = 1;
    double tileWidth = 0;  // whole pixels
    double gap = 0;
};

// Tiles of at least 220 (desktop, gap 16) or 140 (phone, gap 10): 1..12 columns on desktop, 2..12 on the
// phone.
ShopGrid shopItemGrid(double width, bool desktop);

// TV: cells of (W + 18) / 248 columns, 3..5, 18 apart.
ShopGrid tvShopGrid(double width);

// Desktop status cards: (W + 14) / 254 per row, 1..3, 14 apart.
ShopGrid shopStatusGrid(double width);

}  // namespace tavirelo::shop
