/*
 * Chooses a layout from the device kind, the tablet flag and the width, and turns kinds and
 * layouts into text. resolveLayout holds the order of the rules and leaves the plain width case to
 * layoutForWidthOnly. forcedLayoutOf compares against layoutName, so reading and writing a
 * layout's name cannot drift apart.
 */
#include "core/layout/app_layout.h"

namespace tavirelo::layout {

QString deviceKindWireName(DeviceKind kind) {
    switch (kind) {
    case DeviceKind::handheld:
        return QStringLiteral("phone");
    case DeviceKind::tv:
        return QStringLiteral("tv");
    case DeviceKind::desktop:
        return QStringLiteral("desktop");
    }
    return {};
}

QString layoutName(AppLayout layout) {
    switch (layout) {
    case AppLayout::phone:
        return QStringLiteral("phone");
    case AppLayout::tv:
        return QStringLiteral("tv");
    case AppLayout::desktop:
        return QStringLiteral("desktop");
    }
    return {};
}

std::optional<AppLayout> forcedLayoutOf(const QString& setting) {
    for (AppLayout layout : {AppLayout::phone, AppLayout::tv, AppLayout::desktop}) {
        if (setting == layoutName(layout)) return layout;
    }
    return std::nullopt;
}

std::optional<AppLayout> buildForcedLayout() {
    // Worked out on the first call and kept for the process.
    static const std::optional<AppLayout> forced = forcedLayoutOf(QStringLiteral(TAVIRELO_FORCED_LAYOUT));
    return forced;
}

AppLayout resolveLayout(DeviceKind kind, bool isTablet, double width, std::optional<AppLayout> forced) {
    if (forced) return *forced;
    switch (kind) {
    case DeviceKind::tv:
        return AppLayout::tv;
    case DeviceKind::handheld:
        // A tablet 1000 wide gets desktop, one 999 wide phone. A handheld never reaches the 720
        // rule below.
        return isTablet && width >= kTabletDesktopMinWidth ? AppLayout::desktop : AppLayout::phone;
    case DeviceKind::desktop:
        break;
    }
    return layoutForWidthOnly(width);
}

AppLayout layoutForWidthOnly(double width) {
    // A width of 0, as callers pass for an item without a window, gives phone.
    return width >= kDesktopMinWidth ? AppLayout::desktop : AppLayout::phone;
}

}  // namespace tavirelo::layout
