/*
 * Exposes a TV payment controller to QML as plain properties and drives its countdown. Attaching
 * builds the controller from the scope's services and routes its change signal into follow(),
 * which starts or drops the timers and passes the change on. The getters read the controller's
 * state on each call, and give idle, zero or empty values while there is none.
 */
#include "features/vip/purchase/tv_pay_model.h"

#include "data/account/account_providers.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/tv/tv_pay_rules.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QDebug>

namespace tavirelo::vip {

namespace {

// The refresh's own frame holds what it needs: the controller that started it may go first.
QCoro::Task<> refreshVip(VipRefresher refresh, std::optional<VipStatus> vip) {
    co_await refresh(std::move(vip));
}

}  // namespace

TvPayModel::TvPayModel(QObject* parent) : QObject(parent) {}

TvPayModel::~TvPayModel() {
    // The timer callbacks hold a bare `this`, so their handles are given up before the controller
    // is disposed.
    tick_.reset();
    linger_.reset();
    if (controller_) controller_->dispose();
}

QString TvPayModel::phase() const { return tvPayPhaseName(controller_ ? controller_->state().phase : TvPayPhase::idle); }

int TvPayModel::months() const {
    return controller_ ? int(controller_->state().months.value_or(0)) : 0;
}

QString TvPayModel::qrData() const {
    // Outside the waiting phase there is no QR text, even if the state still holds an order.
    if (!controller_ || controller_->state().phase != TvPayPhase::waiting) return {};
    return tvPayQrData(controller_->state().order).value_or(QString());
}

QString TvPayModel::statusText() const {
    return controller_ ? tvPayStatusText(controller_->state(), controller_->remaining()) : QString();
}

QString TvPayModel::boxMessage() const { return controller_ ? tvPayBoxMessage(controller_->state()) : QString(); }

void TvPayModel::select(int months, bool immediate) {
    if (controller_) controller_->select(months, immediate);
}

void TvPayModel::retry() {
    if (controller_) controller_->retry();
}

void TvPayModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "vip: thanh toán TV chưa được gắn với phạm vi provider";
}

void TvPayModel::attach(ProviderScope& scope) {
    // Makes at most one controller: a second call, or blocked buying, returns before the scope is
    // read.
    if (!payments_ || controller_) return;
    scheduler_ = scope.read(tv::tvSchedulerProvider);
    PaymentRepository* payments = scope.read(paymentRepositoryProvider);
    VipRefresher refresh = scope.read(vipRefresherProvider);
    controller_ = std::make_unique<TvPaymentController>(
        *scheduler_, [payments](qint64 months) { return payments->create(months); },
        [payments](QString code) { return payments->status(std::move(code)); },
        [refresh](std::optional<VipStatus> vip) { return refreshVip(refresh, std::move(vip)); },
        scope.read(paymentPollIntervalProvider));
    connect(controller_.get(), &TvPaymentController::changed, this, &TvPayModel::follow);
    // Bindings evaluated before the controller existed are told to read again.
    emit changed();
}

void TvPayModel::follow() {
    const TvPayPhase phase = controller_->state().phase;
    // The handle stays set after firing, so `lingered` is scheduled once per model however often
    // the paid state is followed.
    if (phase == TvPayPhase::paid && lingerAfterPaid_ && !linger_)
        linger_ = scheduler_->after(kPaidLinger, [this] { emit lingered(); });
    // The countdown moves once a second while an order waits.
    if (phase == TvPayPhase::waiting) {
        // Changes that arrive while a tick is pending do not add a second one.
        if (!tick_) tick_ = scheduler_->after(std::chrono::seconds(1), [this] { tick(); });
    } else {
        tick_.reset();
    }
    emit changed();
}

void TvPayModel::tick() {
    // The task runs once, and follow() arms a new one only when the handle is empty; left set, the
    // countdown would stop after one second.
    tick_.reset();
    follow();
}

}  // namespace tavirelo::vip
