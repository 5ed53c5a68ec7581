#pragma once

// Which of the three layouts a screen takes: from the device kind fixed at start, the tablet flag and the
// window width. On Windows the kind is always desktop: the desktop layout from 720 logical pixels up, the
// phone layout below.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::layout {
Q_NAMESPACE
QML_NAMED_ELEMENT(KxLayoutKinds)

enum class DeviceKind { handheld, tv, desktop };
Q_ENUM_NS(DeviceKind)

// The service's name of a device kind ("phone", "tv", "desktop"), sent with the playback statistics.
QString deviceKindWireName(DeviceKind kind);

enum class AppLayout { phone, tv, desktop };
Q_ENUM_NS(AppLayout)

inline constexpr double kDesktopMinWidth = 720;
inline constexpr double kTabletDesktopMinWidth = 1000;

// "phone", "tv" or "desktop".
QString layoutName(AppLayout layout);

// The layout a build-time setting names ("phone", "tv", "desktop"), or none for anything else.
std::optional<AppLayout> forcedLayoutOf(const QString& setting);
// The setting of this build (TAVIRELO_FORCED_LAYOUT; empty: nothing forced).
std::optional<AppLayout> buildForcedLayout();

// The first rule that applies: the forced layout; tv for a TV; for a handheld, desktop when a tablet is at
// least 1000 wide; for a desktop, desktop when at least 720 wide; else phone (also for a width that is not
// a number).
AppLayout resolveLayout(DeviceKind kind, bool isTablet, double width,
                        std::optional<AppLayout> forced = buildForcedLayout());

// The width rule of a desktop alone, for code that cannot reach the device kind.
AppLayout layoutForWidthOnly(double width);

}  // namespace tavirelo::layout
