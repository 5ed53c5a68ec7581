/*
 * Decides what the buying page shows: the selected plan, the monthly gift, the column layout and
 * the status of an inline payment. The free functions compute from their arguments alone, and the
 * QML class wraps them by unpacking QVariants and packing the results. The inline status builds on
 * the liveness test and hands over to the text for a dead code once the order no longer waits with
 * a QR code.
 */
#include "features/vip/purchase/buy_vip_rules.h"

#include "features/vip/purchase/purchase_qml.h"
#include "features/vip/purchase/purchase_view_rules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

namespace {

constexpr double kSplitWidth = 808;
constexpr double kAsideMin = 340;
constexpr double kAsideMax = 400;

}  // namespace

std::optional<qint64> selectedPlanMonths(const QList<VipPlan>& plans, const QList<VipPlanView>& views,
                                         std::optional<qint64> chosen) {
    if (views.isEmpty()) return std::nullopt;
    // An empty value is never offered, so a missing choice falls through to the next candidate.
    const auto offered = [&views](std::optional<qint64> months) {
        return months && std::any_of(views.begin(), views.end(), [&](const VipPlanView& view) { return view.months == *months; });
    };
    if (offered(chosen)) return chosen;
    const std::optional<qint64> initial = initialPlanMonths(plans);
    // The service's initial plan may have no view, and the first view then stands in, so a
    // non-empty list always yields a selection.
    return offered(initial) ? initial : std::optional<qint64>(views.first().months);
}

qint64 monthlyLinhthach(const QList<VipPlanView>& views, const VipPlanView& selected) {
    for (const VipPlanView& view : views)
        if (view.months == 1) return view.linhthach;
    // Integer division: a gift of 100 over 3 months gives 33. The test for months below 1 also
    // prevents a division by zero.
    return selected.months < 1 ? 0 : selected.linhthach / selected.months;
}

DesktopSplit desktopSplit(double width) {
    // At 868 wide the aside gets 60 / 2 + 340 = 370; it starts at 340 and stops growing at 928,
    // where it reaches 400.
    if (width >= kSplitWidth)
        return {true, std::clamp((width - kSplitWidth) / 2 + kAsideMin, kAsideMin, kAsideMax)};
    // A width of 300 gives 300, and a negative width gives 0.
    return {false, std::min(kAsideMax, std::max(0.0, width))};
}

bool inlinePaymentLive(const PaymentViewState& state, std::optional<std::chrono::milliseconds> remaining) {
    return countdownAlive(remaining) && state.phase == PaymentPhase::waiting && state.hasQr();
}

QString inlinePaymentStatus(const PaymentViewState& state, std::optional<std::chrono::milliseconds> remaining) {
    // Waiting with its QR code: live, or past the countdown while the last check runs.
    if (state.phase == PaymentPhase::waiting && state.hasQr()) {
        // Poll trouble is reported ahead of the countdown, so it also replaces the expiry text.
        if (state.pollTrouble) return u"Mạng chập chờn, app vẫn đang kiểm"_s;
        if (!inlinePaymentLive(state, remaining)) return u"Mã đã hết hạn. Đang kiểm lại đơn lần cuối."_s;
        // This must come before the line below, which dereferences remaining.
        if (!remaining) return u"Đang chờ thanh toán"_s;
        return u"Đang chờ thanh toán · mã hết hạn sau "_s + formatCountdown(*remaining);
    }
    return inlinePaymentGone(state);
}

QString inlinePaymentGone(const PaymentViewState& state) {
    if (state.phase == PaymentPhase::error) {
        const QString message = state.errorMessage();
        return message.isEmpty() ? u"Không đọc được đơn thanh toán."_s : message;
    }
    // The expired text is the fallback for every state that is neither failed nor cancelled.
    return state.status == PaymentStatus::cancelled ? u"Đơn đã bị hủy"_s : u"Mã QR đã hết hạn"_s;
}

QVariantMap BuyVipRulesQml::desktopSplit(double width) const {
    // The vip:: prefix is needed because the member of the same name hides the free function.
    const DesktopSplit split = vip::desktopSplit(width);
    return {{u"sideBySide"_s, split.sideBySide}, {u"asideWidth"_s, split.asideWidth}};
}

bool BuyVipRulesQml::inlineLive(const QVariant& state, const QVariant& remaining) const {
    // A variant that cannot be converted yields a default-constructed state, not an error.
    return inlinePaymentLive(qvariant_cast<PaymentViewState>(state), remainingFromQml(remaining));
}

QString BuyVipRulesQml::inlineStatus(const QVariant& state, const QVariant& remaining) const {
    return inlinePaymentStatus(qvariant_cast<PaymentViewState>(state), remainingFromQml(remaining));
}

QString BuyVipRulesQml::inlineGone(const QVariant& state) const {
    return inlinePaymentGone(qvariant_cast<PaymentViewState>(state));
}

}  // namespace tavirelo::vip
