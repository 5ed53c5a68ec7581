/*
 * Reads and checks donation amounts, settles which goal is chosen and words the results. A typed
 * amount goes from donateAmountOf to donateAmountAccepted, while the TV builds its options from
 * the same limits and lets tvDonateEffectiveAmount pick one. Nothing is stored between calls, so
 * callers pass the current fund each time.
 */
#include "features/shop/donate_rules.h"

#include "core/network/api_exception.h"
#include "data/format/formatting.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::donate {

namespace {

constexpr qint64 kPreferredTvAmount = 50000;
// Keep these ascending: tvDonateEffectiveAmount falls back to the first option, which is then the
// smallest accepted one.
constexpr qint64 kTvAmounts[] = {20000, 50000, 100000, 200000, 500000};

}  // namespace

qint64 donateAmountOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        // Separators, signs and currency marks are all dropped, so "-5" reads as 5.
        if (c >= u'0' && c <= u'9') digits.append(c);
    }
    bool ok = false;
    const qint64 amount = digits.toLongLong(&ok);
    return ok ? amount : 0;
}

qint64 donateReward(qint64 amount, const DonateProgress& fund) {
    if (fund.step < 1 || amount < 1) return 0;
    // Dividing first drops a partial step: with a step of 1000 and 5 per step, 2500 earns 2 * 5 =
    // 10.
    return amount / fund.step * fund.linhthachPer1000;
}

bool donateAmountAccepted(qint64 amount, const DonateProgress& fund) {
    if (amount < fund.minAmount || amount > fund.maxAmount) return false;
    // The step test comes first so that a step of 0 never reaches the remainder.
    return fund.step < 1 || amount % fund.step == 0;
}

QString donateRangeText(const DonateProgress& fund) {
    return u"Nhập số tiền từ "_s + formatVnd(fund.minAmount) + u" đến "_s + formatVnd(fund.maxAmount) + u", là bội của "_s +
           formatVnd(fund.step) + u"."_s;
}

std::optional<QString> reconcileDonateGoal(const QList<DonateGoal>& goals, const std::optional<QString>& chosen) {
    QList<const DonateGoal*> open;
    for (const DonateGoal& goal : goals) {
        if (goal.open) open.append(&goal);
    }
    if (chosen) {
        for (const DonateGoal* goal : open) {
            if (goal->key == *chosen) return chosen;
        }
    }
    // Also reached when the chosen goal has closed: a single open goal then replaces it, while two
    // open goals leave the choice to the user.
    if (open.size() == 1) return open.first()->key;
    return std::nullopt;
}

std::optional<DonateGoal> donateGoalOf(const QList<DonateGoal>& goals, const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    for (const DonateGoal& goal : goals) {
        // Closed goals match too, unlike in reconcileDonateGoal.
        if (goal.key == *key) return goal;
    }
    return std::nullopt;
}

QList<qint64> tvDonateAmountOptions(const DonateProgress& fund) {
    QList<qint64> options;
    if (fund.step >= 1) {
        for (const qint64 amount : kTvAmounts) {
            if (amount >= fund.minAmount && amount <= fund.maxAmount && amount % fund.step == 0) options.append(amount);
        }
    }
    // Keeps the list from being empty: a minimum of 600000 rules out every fixed amount, so 600000
    // is the one option.
    if (options.isEmpty()) options.append(fund.minAmount);
    return options;
}

qint64 tvDonateEffectiveAmount(const std::optional<qint64>& chosen, const QList<qint64>& options) {
    if (chosen && options.contains(*chosen)) return *chosen;
    if (options.contains(kPreferredTvAmount)) return kPreferredTvAmount;
    return options.isEmpty() ? 0 : options.first();
}

QString donatePercentText(double percent) {
    // NaN and infinity have no integer value for the cast below.
    if (!std::isfinite(percent)) return u"0"_s;
    // Rounding precedes the whole-number test, so 99.96 becomes 100 and shows as "100", not
    // "100.0".
    const double tenths = std::round(percent * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) return QString::number(qint64(tenths));
    return QString::number(tenths, 'f', 1);
}

QString donateErrorMessage(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    if (!api) return u"Không tạo được mã donate. Thử lại sau."_s;
    if (api->isNetwork()) return u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
    if (api->code() == u"DONATE_CLOSED") return u"Quỹ đã đủ mục tiêu hoặc đang tạm đóng. Đa tạ hạo hữu."_s;
    if (api->code() == u"DONATE_GOAL_CLOSED") return u"Quỹ này đã đủ mục tiêu. Đa tạ hạo hữu, hãy chọn quỹ còn lại."_s;
    if (api->code() == u"PAYMENT_PROVIDER_ERROR") return u"Cổng thanh toán PayOS đang lỗi. Thử lại sau ít phút."_s;
    // Codes without a text of their own show the message the exception carries.
    return api->message();
}

bool donateClosedFailure(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    return api && (api->code() == u"DONATE_CLOSED" || api->code() == u"DONATE_GOAL_CLOSED");
}

}  // namespace tavirelo::donate
