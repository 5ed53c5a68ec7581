/*
 * Holds the buying page's state and runs its two purchase paths. Three subscriptions copy provider
 * values into members and emit changed, the one notify signal behind the properties, whose getters
 * compute from those members on demand. Both paths obtain their order from create, which lets one
 * request run at a time; the phone path then opens the payment page and waits for its result,
 * while the inline path keeps the order code for display. After a suspension the coroutines check
 * their alive token before they touch the model again.
 */
#include "features/vip/purchase/buy_vip_page_model.h"

#include "features/vip/purchase/buy_vip_rules.h"
#include "features/vip/purchase/pending_payment.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

void BuyVipPageModel::attach(ProviderScope& scope) {
    VipPageModel::attach(scope);
    plans_ = scope.listen(
        buyVipStatusProvider,
        [this](const AsyncValue<VipSnapshot>& value) {
            // While a reload runs the plans shown stay.
            if (value.hasValue()) {
                // The views are rebuilt from the same snapshot in the same step, because
                // selectedView matches plans and views against each other.
                snapshot_ = value.value();
                views_ = buildPlanViews(snapshot_->plans);
            }
            // Set on every update, so a success clears an old failure. After a failed reload the
            // snapshot remains and failed() stays false, though failure still carries the error.
            failure_ = value.error();
            emit changed();
        },
        true);
    block_sub_ = scope.listen(
        purchaseBlockProvider,
        [this](const std::optional<PurchaseBlock>& block) {
            block_ = block;
            emit changed();
        },
        true);
    device4k_sub_ = scope.listen(
        device4kCheckProvider,
        [this](const AsyncValue<std::optional<bool>>& answer) {
            // While the check is loading or has failed, the answer is unknown and QML reads
            // undefined.
            device4k_ = answer.hasValue() ? answer.value() : std::nullopt;
            emit changed();
        },
        true);
}

QVariantList BuyVipPageModel::viewsValue() const {
    QVariantList list;
    for (const VipPlanView& view : views_) list.append(QVariant::fromValue(view));
    return list;
}

int BuyVipPageModel::selectedMonths() const {
    const VipPlanView* view = selectedView();
    return view ? int(view->months) : 0;
}

// The pointer refers into views_ and is valid until the list is rebuilt. The coroutines therefore
// take the view by value before they suspend.
const VipPlanView* BuyVipPageModel::selectedView() const {
    if (!snapshot_) return nullptr;
    const std::optional<qint64> months = selectedPlanMonths(snapshot_->plans, views_, chosen_);
    if (!months) return nullptr;
    for (const VipPlanView& view : views_)
        if (view.months == *months) return &view;
    return nullptr;
}

QVariant BuyVipPageModel::selectedValue() const {
    const VipPlanView* view = selectedView();
    return view ? QVariant::fromValue(*view) : QVariant();
}

QVariant BuyVipPageModel::statusValue() const {
    return snapshot_ ? QVariant::fromValue(vipStatusText(*snapshot_)) : QVariant();
}

qint64 BuyVipPageModel::monthlyLinhthachValue() const {
    const VipPlanView* view = selectedView();
    return view ? monthlyLinhthach(views_, *view) : 0;
}

QString BuyVipPageModel::inlineOrder() const {
    // Comparing months hides the order also when the selection moved because a reload withdrew the
    // picked plan, not just after pick().
    return inline_ && inline_->months == selectedMonths() ? inline_->orderCode : QString();
}

void BuyVipPageModel::pick(int months) {
    if (chosen_ == months) return;
    // The choice is stored unchecked; selectedPlanMonths passes over it while no view offers those
    // months.
    chosen_ = months;
    if (inline_ && inline_->months != months) inline_.reset();
    emit changed();
}

void BuyVipPageModel::buyPhone() {
    if (const VipPlanView* view = selectedView()) runDetached(runPhone(*view));
}

void BuyVipPageModel::buyInline() {
    if (const VipPlanView* view = selectedView()) runDetached(runInline(*view));
}

QCoro::Task<std::optional<PaymentCreateResult>> BuyVipPageModel::create(VipPlanView view) {
    // The block is read from the provider at this moment. busy_ is set before the first
    // suspension, so a second tap during the request gets no order.
    if (busy_ || !scope_ || scope_->read(purchaseBlockProvider)) co_return std::nullopt;
    const AliveToken alive = life_.ticket();
    ProviderScope& scope = *scope_;
    busy_ = true;
    emit changed();
    std::optional<PaymentCreateResult> order;
    try {
        order = co_await scope.notifier(pendingPaymentProvider)->create(int(view.months), view.linhthach);
    } catch (...) {
        if (alive) emit toast(paymentCreateErrorMessage(std::current_exception()));
    }
    // The model may be gone when the request ends, so members and signals are used only behind the
    // token.
    if (alive) {
        busy_ = false;
        emit changed();
    }
    co_return order;
}

QCoro::Task<> BuyVipPageModel::runPhone(VipPlanView view) {
    const AliveToken alive = life_.ticket();
    const std::optional<PaymentCreateResult> order = co_await create(view);
    if (!order || !alive || !router_) co_return;
    const QString payment = paymentPath(order->orderCode, fromMovie_);
    const QVariant result = co_await router_->push(payment);
    if (!alive) co_return;
    // The type is tested first because QVariant::toBool() also accepts numbers and strings; a page
    // closed without a result leads to a reload.
    if (result.typeId() == QMetaType::Bool && result.toBool()) leaveAfterPaid();
    else reload();
}

QCoro::Task<> BuyVipPageModel::runInline(VipPlanView view) {
    const AliveToken alive = life_.ticket();
    const std::optional<PaymentCreateResult> order = co_await create(view);
    if (!order || !alive) co_return;
    // The order shown for this plan was paid meanwhile: its success stays; the new one lapses at the service.
    if (inline_ && inline_->months == view.months && orderPaid(inline_->orderCode)) co_return;
    inline_ = InlineOrder{order->orderCode, view.months};
    emit changed();
}

void BuyVipPageModel::reload() {
    if (scope_) scope_->invalidate(buyVipStatusProvider);
}

void BuyVipPageModel::leaveAfterPaid() {
    popOrGo({}, u"/"_s);
}

void BuyVipPageModel::back() {
    popOrGo({}, u"/tai-khoan"_s);
}

}  // namespace tavirelo::vip
