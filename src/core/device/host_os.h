#pragma once

// The operating system the module was built for, and the few facts and texts that follow from it.

#include "core/layout/layout_providers.h"
#include "toolkit/scope/provider.h"

#include <QtCore/QString>

namespace tavirelo::device {

// GNU dialects (and moc) predefine "linux" as a macro; the value keeps its name.
#pragma push_macro("linux")
#undef linux
enum class HostOs { windows, macos, linux, ios };

// The system of this build: windows in the Windows module, linux in the Linux development build.
constexpr HostOs hostOsOf() {
#if defined(Q_OS_WIN)
    return HostOs::windows;
#elif defined(Q_OS_IOS)
    return HostOs::ios;
#elif defined(Q_OS_MACOS)
    return HostOs::macos;
#else
    return HostOs::linux;
#endif
}

// "windows", "macos", "linux" or "ios".
QString hostOsName(HostOs os);

// The libmpv-based player serves desktops, and iOS.
bool usesMpvPlayer(layout::DeviceKind kind, HostOs os);
// VIP cannot be bought inside the iOS app.
bool hidesInAppPurchase(HostOs os);
inline bool isIosNoPurchaseBuild(HostOs os = hostOsOf()) {
    return os == HostOs::ios;
}

inline const QString kDefaultIosVipUpsell = QStringLiteral("Tập này dành cho tài khoản VIP");

// The VIP prompt: text, except on an iOS build, where it is the ios text.
QString vipUpsellText(const QString& text, const QString& ios = kDefaultIosVipUpsell, HostOs os = hostOsOf());
// The note shown where VIP cannot be paid for in the app.
QString vipPaymentsClosedNote(HostOs os);

#pragma pop_macro("linux")

inline const auto hostOsProvider = Provider<HostOs>("hostOsProvider", [](Ref&) { return hostOsOf(); });
inline const auto hidesInAppPurchaseProvider = Provider<bool>(
    "hidesInAppPurchaseProvider", [](Ref& ref) { return hidesInAppPurchase(ref.watch(hostOsProvider)); });
inline const auto usesMpvPlayerProvider = Provider<bool>("usesMpvPlayerProvider", [](Ref& ref) {
    return usesMpvPlayer(ref.watch(layout::deviceKindProvider), ref.watch(hostOsProvider));
});

}  // namespace tavirelo::device
