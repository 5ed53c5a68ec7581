#pragma once

// The device kind and the tablet flag that the layout follows. The entry routine sets both: on Windows
// desktop and false.

#include "core/layout/app_layout.h"
#include "toolkit/scope/provider.h"

class QQuickItem;

namespace tavirelo::layout {

// Has no value of its own: read without the entry routine's override it fails with
// "deviceKindProvider phải được ghi đè trong main".
inline const auto deviceKindProvider = Provider<DeviceKind>("deviceKindProvider", mustOverride);
inline const auto isTabletProvider = Provider<bool>("isTabletProvider", [](Ref&) { return false; });

// The layout of the window the item is in, for code that does not follow changes: reads (without
// watching) the device kind and the tablet flag from the provider scope of the item's engine. Without a
// scope, or when those cannot be read, the desktop width rule alone decides.
AppLayout kxLayoutOf(const QQuickItem* item);

}  // namespace tavirelo::layout
