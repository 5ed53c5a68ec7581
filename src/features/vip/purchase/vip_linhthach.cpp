/*
 * Prices a VIP plan in linh thạch and runs its purchase for a QML view. A listener on the VIP
 * status keeps the latest snapshot, and the price is worked out again whenever that or the chosen
 * months change. Buying starts a detached coroutine that spends first, then refreshes what depends
 * on the balance and the VIP, and reports the outcome through signals.
 */
#include "features/vip/purchase/vip_linhthach.h"

#include "core/network/api_exception.h"
#include "data/account/account_providers.h"
#include "data/format/formatting.h"
#include "features/shop/shop_providers.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

namespace {

constexpr qint64 kVndPerLinhthach = 250;

}  // namespace

std::optional<qint64> linhthachPrice(const QList<VipPlan>& plans, qint64 months) {
    for (const VipPlan& plan : plans) {
        if (plan.months != months) continue;
        // A plan of 22,100 without its own price gives 22100 / 250 = 88, the fraction being
        // dropped.
        return plan.linhthachPrice >= 1 ? plan.linhthachPrice : plan.amount / kVndPerLinhthach;
    }
    return std::nullopt;
}

QString linhthachFailureText(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> error = network::ApiException::of(failure);
    if (!error) return u"Không mua được. Thử lại sau."_s;
    // This code gets its own advice on topping up; other service errors show the message they came
    // with.
    if (error->code() == u"INSUFFICIENT_LINHTHACH"_s)
        return u"Không đủ linh thạch. Nạp thêm bằng cách đóng góp Quỹ xây dựng tông môn."_s;
    return error->message();
}

void VipLinhthachBuyer::setMonths(int months) {
    if (months == months_) return;
    months_ = months;
    updatePrice();
    emit changed();
}

QString VipLinhthachBuyer::priceText() const {
    return price_ ? formatThousands(*price_) : QString();
}

void VipLinhthachBuyer::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "vip: giao diện mua bằng linh thạch chưa được gắn với phạm vi provider";
}

void VipLinhthachBuyer::attach(ProviderScope& scope) {
    scope_ = &scope;
    plans_ = scope.listen(
        buyVipStatusProvider,
        [this](const AsyncValue<VipSnapshot>& value) {
            // While the provider has no value the snapshot is dropped, which clears the price and
            // so makes buy() do nothing.
            snapshot_ = value.hasValue() ? std::optional<VipSnapshot>(value.value()) : std::nullopt;
            updatePrice();
            emit changed();
        },
        true);
}

void VipLinhthachBuyer::updatePrice() {
    price_ = snapshot_ ? linhthachPrice(snapshot_->plans, months_) : std::nullopt;
}

void VipLinhthachBuyer::buy() {
    if (busy_ || !price_ || !scope_) return;
    // Set before the coroutine starts, so a second press returns above. The months are passed by
    // value, so choosing another plan meanwhile does not alter this purchase.
    busy_ = true;
    emit changed();
    runDetached(run(months_));
}

QCoro::Task<> VipLinhthachBuyer::run(int months) {
    // Taken before the first wait, while the object surely exists.
    const AliveToken alive = life_.ticket();
    ProviderScope& scope = *scope_;
    bool spent = false;
    QString message;
    try {
        DonateRepository* repository = scope.read(donateRepositoryProvider);
        co_await repository->buyVipWithLinhthach(months);
        spent = true;
    } catch (...) {
        message = linhthachFailureText(std::current_exception());
    }
    // The buyer may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!alive) co_return;
    if (spent) {
        scope.invalidate(buyVipStatusProvider);
        scope.invalidate(shop::shopMeProvider);
        // The linh thạch are spent: a failed re-read must not read as a failed purchase.
        try {
            const VipRefresher refresh = scope.read(vipRefresherProvider);
            co_await refresh(std::nullopt);
        } catch (...) {
            qWarning().noquote() << "vip: đọc lại VIP sau khi mua bằng linh thạch không được:"
                                 << describeError(std::current_exception());
        }
        // The refresh was another wait, so the ticket is checked again.
        if (!alive) co_return;
        message = u"Đã mua VIP "_s + QString::number(months) + u" tháng bằng linh thạch."_s;
    }
    // Cleared on success and failure alike, or the button would stay blocked. `bought` comes last
    // because its handler may leave the page.
    busy_ = false;
    emit changed();
    emit toast(message);
    if (spent) emit bought();
}

}  // namespace tavirelo::vip
