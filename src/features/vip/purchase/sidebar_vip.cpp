/*
 * Works out the text of the sidebar's VIP card and whether it can be tapped, and keeps that
 * current for QML. Once its element is complete, it looks up the provider scope, reads the host OS
 * and then listens to the sign-in and the purchase block. Each listener stores its value and runs
 * the same recomputation, which signals a change when the card differs.
 */
#include "features/vip/purchase/sidebar_vip.h"

#include "data/format/formatting.h"
#include "data/session/signed_in_provider.h"
#include "features/vip/purchase/purchase_providers.h"

#include <QtCore/QDebug>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

std::optional<SidebarVipInfo> sidebarVipInfo(const std::optional<auth::SignedIn>& signedIn, bool purchaseAllowed,
                                             device::HostOs os) {
    // Tested first, so even a superadmin or a running VIP has no card while offline.
    if (signedIn && signedIn->offline) return std::nullopt;
    const VipStatus vip = signedIn ? signedIn->vip : VipStatus{};
    // A superadmin's card shows no expiry, even when the account has one.
    if (vip.isSuperadmin) return SidebarVipInfo{u"VIP"_s, u"Quản trị viên"_s, false};
    const bool hasExpiry = vip.expiresAt.isValid();
    const QString expiry = hasExpiry ? u"Hết hạn "_s + formatDateVi(vip.expiresAt) : QString();
    if (vip.isVip) return SidebarVipInfo{u"VIP"_s, hasExpiry ? expiry : u"Đang dùng VIP"_s, false};
    const QString upsellTitle = device::vipUpsellText(u"Lên VIP"_s, u"Chưa có VIP"_s, os);
    if (purchaseAllowed) {
        if (hasExpiry) return SidebarVipInfo{u"VIP đã hết hạn"_s, u"Gia hạn để xem và tải phim 4K"_s, true};
        return SidebarVipInfo{upsellTitle, u"Xem và tải phim 4K · từ 22.000 đ/tháng"_s, true};
    }
    if (hasExpiry)
        return SidebarVipInfo{u"VIP đã hết hạn"_s, device::vipUpsellText(expiry + u" · Mua VIP trong app sắp mở"_s, expiry, os),
                              false};
    return SidebarVipInfo{upsellTitle,
                          device::vipUpsellText(u"Xem phim 4K · Mua VIP trong app sắp mở"_s, u"Phim 4K dành cho tài khoản VIP"_s, os),
                          false};
}

void SidebarVipState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "vip: thẻ VIP của thanh bên chưa được gắn với phạm vi provider";
}

void SidebarVipState::attach(ProviderScope& scope) {
    // Must be set before listening: the listeners call update(), which builds the card's text from
    // it.
    os_ = scope.read(device::hostOsProvider);
    // The listeners keep the values they are told: a provider cannot be read while it is being built, which
    // is when its listeners hear of a new value.
    signedInSub_ = scope.listen(
        auth::signedInProvider,
        [this](const std::optional<auth::SignedIn>& signedIn) {
            signedIn_ = signedIn;
            update();
        },
        true);
    blockSub_ = scope.listen(
        purchaseBlockProvider,
        [this](const std::optional<PurchaseBlock>& block) {
            // Whatever the block holds, its presence alone stops buying.
            purchaseAllowed_ = !block;
            update();
        },
        true);
}

void SidebarVipState::update() {
    std::optional<SidebarVipInfo> next = sidebarVipInfo(signedIn_, purchaseAllowed_, os_);
    // An unchanged card ends here, so bindings are not run again for nothing.
    if (next == info_) return;
    info_ = std::move(next);
    emit changed();
}

}  // namespace tavirelo::vip
