#include "ui/paging/kx_pagination.h"

#include <algorithm>

namespace tavirelo::ui {

namespace {

// Between the last page listed and page p: the one page left out as its number, more as a gap.
void closeGap(QList<std::optional<int>>& items, int last, int p) {
    if (p == last + 2) {
        items.append(last + 1);
    } else if (p > last + 2) {
        items.append(std::nullopt);
    }
}

}  // namespace

QList<std::optional<int>> kxPaginationItems(int current, int total, int window) {
    if (total < 1) return {};
    const int c = std::clamp(current, 1, total);
    const int lo = std::clamp(c - window, 1, total);
    const int hi = std::clamp(c + window, 1, total);
    QList<std::optional<int>> items{1};
    if (lo >= 2) {
        closeGap(items, 1, lo);
        items.append(lo);
    }
    for (int page = lo + 1; page <= hi; ++page) items.append(page);
    if (hi < total) {
        closeGap(items, hi, total);
        items.append(total);
    }
    return items;
}

QVariantList KxPaging::items(int current, int total, int window) const {
    QVariantList list;
    for (const std::optional<int>& item : kxPaginationItems(current, total, window)) {
        list.append(item ? QVariant(*item) : QVariant::fromValue(nullptr));
    }
    return list;
}

}  // namespace tavirelo::ui
