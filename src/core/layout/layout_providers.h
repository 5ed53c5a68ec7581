#pragma once

// The device kind and the tablet flag that the layout follows, and the window the app is shown in. The entry
// routine sets them: on Windows desktop, false and the host's main window.

#include "core/layout/app_layout.h"
#include "toolkit/scope/provider.h"

class QQuickItem;
class QWindow;

namespace tavirelo::layout {

// Has no value of its own: read without the entry routine's override it fails with
// "deviceKindProvider phải được ghi đè trong main".
inline const auto deviceKindProvider = Provider<DeviceKind>("deviceKindProvider", mustOverride);
inline const auto isTabletProvider = Provider<bool>("isTabletProvider", [](Ref&) { return false; });
// None where the run has no window (tests of services).
inline const auto mainWindowProvider =
    Provider<QWindow*>("mainWindowProvider", [](Ref&) -> QWindow* { return nullptr; });

// The layout of the window the item is in, for code that does not follow changes: reads (without
// watching) the device kind and the tablet flag from the provider scope of the item's engine. Without a
// scope, or when those cannot be read, the desktop width rule alone decides.
AppLayout kxLayoutOf(const QQuickItem* item);

}  // namespace tavirelo::layout
