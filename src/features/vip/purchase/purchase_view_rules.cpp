/*
 * Turns a payment's state into rows and sentences that a view can show as they are. The functions
 * keep no state, so they can be called again after any change.
 */
#include "purchase_view_rules.h"

#include "data/format/formatting.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

bool countdownAlive(const std::optional<std::chrono::milliseconds>& remaining) {
    return !remaining || remaining->count() > 0;
}

QList<VipInfoLine> paidInfoRows(const PaymentViewState& state) {
    const QColor gold(0xE9, 0xC0, 0x4F);
    QList<VipInfoLine> rows;
    // A VIP state without a valid expiry adds no row, just like a missing one.
    if (state.vip && state.vip->expiresAt.isValid())
        rows.append({u"VIP đến"_s, formatDateVi(state.vip->expiresAt), gold, true});
    if (state.amount > 0) rows.append({u"Đã trả"_s, formatVnd(state.amount), QColor(0xF4, 0xF2, 0xED), true});
    if (state.linhthach && *state.linhthach > 0) rows.append({u"Linh thạch nhận"_s, u"+"_s + QString::number(*state.linhthach), gold, true});
    rows.append({u"Mã đơn"_s, state.orderCode, QColor(0xC8, 0xD0, 0xCA), false});
    return rows;
}

QString paidThanksText(qint64 months) {
    // Below 1 the count is left out, so nobody reads "0 tháng".
    if (months < 1) return u"Cảm ơn bạn. Gói VIP đã bật, dùng được ngay trên mọi thiết bị."_s;
    return u"Cảm ơn bạn. Gói VIP "_s + QString::number(months) + u" tháng đã bật, dùng được ngay trên mọi thiết bị."_s;
}

}  // namespace tavirelo::vip
