/*
 * Turns a TV payment state into the status line, the text of the QR code and the message in the
 * code's place. Nothing is kept between calls, so a view has to ask again after a state change
 * and, for the countdown, as time passes.
 */
#include "features/vip/tv/tv_pay_rules.h"

#include "data/format/formatting.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/vip_purchase_logic.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

namespace {

// Only a cancelled order has its own text; another status, or none, reads as an expired code.
QString closedText(const TvPayState& state) {
    return state.status == PaymentStatus::cancelled ? u"Đơn đã bị hủy"_s : u"Mã QR đã hết hạn"_s;
}

}  // namespace

QString tvPayStatusText(const TvPayState& state, std::chrono::milliseconds remaining) {
    switch (state.phase) {
    case TvPayPhase::idle:
    case TvPayPhase::creating: return u"Đang tạo mã thanh toán…"_s;
    case TvPayPhase::waiting:
        // With 245000 ms left the line ends in "04:05". At zero or below the countdown gives way
        // to the checking text, as the phase is still waiting.
        if (remaining > std::chrono::milliseconds(0)) return u"Đang chờ thanh toán · mã hết hạn sau "_s + formatCountdown(remaining);
        return u"Đang kiểm tra thanh toán…"_s;
    case TvPayPhase::paid: return u"Đã thanh toán, VIP đã được cập nhật"_s;
    case TvPayPhase::closed: return closedText(state);
    case TvPayPhase::error: return u"Chưa tạo được mã thanh toán"_s;
    }
    return {};
}

std::optional<QString> tvPayQrData(const std::optional<PaymentCreateResult>& order) {
    if (!order) return std::nullopt;
    // An empty QR text counts as none, so the checkout address gets its turn.
    if (order->qrCode && !order->qrCode->isEmpty()) return order->qrCode;
    // The service's checkout address is drawn only when it is the gateway's: a code leads a phone there.
    if (allowedCheckoutUrl(order->checkoutUrl)) return order->checkoutUrl->trimmed();
    return std::nullopt;
}

QString tvPayBoxMessage(const TvPayState& state) {
    switch (state.phase) {
    case TvPayPhase::paid:
        // An order paid at creation carries no VIP state, and then only the first line is shown.
        if (state.vip && state.vip->expiresAt.isValid()) return u"Đã lên VIP\nHạn mới "_s + formatDateVi(state.vip->expiresAt);
        return u"Đã lên VIP"_s;
    case TvPayPhase::closed: return closedText(state);
    case TvPayPhase::error:
        return state.error ? paymentCreateErrorMessage(state.error) : u"Không tạo được mã thanh toán."_s;
    default: return {};
    }
}

}  // namespace tavirelo::vip
