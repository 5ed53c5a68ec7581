/*
 * Takes a donation from the choice of fund and amount to a paid or ended order. The views write
 * their input into the flow, create() checks it and sends the request, and a successful answer
 * stores the order and starts a timer whose ticks call check(). Requests run as detached
 * coroutines that do not keep the flow alive, so each tests its life token after the await before
 * it touches a member. busy_ and checking_ allow one create and one status request at a time. A
 * single changed signal serves the properties, so each visible change must emit it.
 */
#include "features/shop/donate_flow.h"

#include "data/account/account_providers.h"
#include "data/donations/donate_progress_provider.h"
#include "data/format/formatting.h"
#include "features/shop/donate_rules.h"
#include "features/shop/shop_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::donate {

DonateFlow::DonateFlow(QObject* parent) : QObject(parent) {}

DonateFlow::~DonateFlow() { stopPoll(); }

void DonateFlow::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "donate: trang đóng góp chưa được gắn với phạm vi provider";
}

QVariant DonateFlow::progressValue() const {
    return progress_ ? QVariant::fromValue(*progress_) : QVariant();
}

void DonateFlow::setProgress(const QVariant& progress) {
    // No fund (a read in progress or failed) keeps the last one.
    if (progress.metaType() != QMetaType::fromType<DonateProgress>()) return;
    progress_ = qvariant_cast<DonateProgress>(progress);
    // The earlier choice is weighed against the new goals, since the goal may have closed or gone
    // since the last read.
    chosenGoal_ = reconcileDonateGoal(progress_->goals, chosenGoal_);
    emit changed();
}

void DonateFlow::setAmountText(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        // Compares with ASCII digits, so separators, letters and digits of other scripts drop out:
        // "10.000 đ" becomes "10000".
        if (c >= u'0' && c <= u'9') digits.append(c);
    }
    // The same digits still go through while an error is shown, because typing is what clears it.
    if (digits == amountText_ && errorText_.isEmpty()) return;
    amountText_ = digits;
    errorText_.clear();
    emit changed();
}

qint64 DonateFlow::typedAmount() const { return donateAmountOf(amountText_); }

QString DonateFlow::chosenGoalName() const {
    if (!progress_) return {};
    const std::optional<DonateGoal> goal = donateGoalOf(progress_->goals, chosenGoal_);
    return goal ? goal->name : QString();
}

QString DonateFlow::hintText() const {
    const DonateProgress fund = progress_.value_or(DonateProgress());
    const qint64 amount = typedAmount();
    // An empty field counts as no amount. Before the fund is read, the minimum comes from a
    // default DonateProgress.
    if (amount < 1) return u"Tối thiểu "_s + formatVnd(fund.minAmount);
    return u"Nhận "_s + formatThousands(donateReward(amount, fund)) + u" linh thạch"_s;
}

QString DonateFlow::createLabel() const {
    const QString name = chosenGoalName();
    return name.isEmpty() ? u"Tạo mã QR PayOS"_s : u"Tạo mã QR PayOS cho "_s + name;
}

QVariantList DonateFlow::amountOptions() const {
    QVariantList list;
    for (const qint64 amount : tvDonateAmountOptions(progress_.value_or(DonateProgress()))) list.append(amount);
    return list;
}

// Worked out on each read instead of being stored, so a chip chosen earlier is weighed against the
// amounts the fund offers now.
qint64 DonateFlow::effectiveAmount() const {
    return tvDonateEffectiveAmount(chosenAmount_, tvDonateAmountOptions(progress_.value_or(DonateProgress())));
}

QString DonateFlow::rewardText() const {
    const qint64 reward = donateReward(effectiveAmount(), progress_.value_or(DonateProgress()));
    return u"Nhận "_s + formatThousands(reward) + u" linh thạch (1.000đ = 2 linh thạch)."_s;
}

void DonateFlow::chooseGoal(const QString& key) {
    if (!progress_) return;
    for (const DonateGoal& goal : progress_->goals) {
        if (goal.key != key || !goal.open) continue;
        chosenGoal_ = key;
        errorText_.clear();
        emit changed();
        return;
    }
}

void DonateFlow::chooseAmount(qint64 amount) {
    chosenAmount_ = amount;
    errorText_.clear();
    emit changed();
}

void DonateFlow::setError(const QString& text) {
    errorText_ = text;
    emit changed();
}

void DonateFlow::create() {
    // runCreate dereferences the scope without a test of its own, so this guard must stay ahead of
    // it.
    if (busy_ || !progress_ || !scope_) return;
    const DonateProgress& fund = *progress_;
    // A fund that lists no goals needs no choice.
    if (!fund.goals.isEmpty() && !chosenGoal_) {
        setError(tv_ ? u"Chọn quỹ muốn đóng góp trước."_s : u"Chọn quỹ muốn đóng góp: Google Play hoặc App Store."_s);
        return;
    }
    // The TV offers only amounts the fund accepts.
    const qint64 amount = tv_ ? effectiveAmount() : typedAmount();
    if (!tv_ && !donateAmountAccepted(amount, fund)) {
        setError(donateRangeText(fund));
        return;
    }
    // Set before the start because a QCoro task runs at once up to its first suspension. If it
    // finished within the call, setting busy_ afterwards would leave the form locked.
    busy_ = true;
    errorText_.clear();
    emit changed();
    runDetached(runCreate(amount, chosenGoal_));
}

// The amount and goal are copies, so choices made while the request runs do not affect it.
QCoro::Task<> DonateFlow::runCreate(qint64 amount, std::optional<QString> goal) {
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    std::optional<DonateCreateResult> created;
    std::exception_ptr failure;
    try {
        DonateRepository* repository = scope.read(donateRepositoryProvider);
        created = co_await repository->create(amount, goal);
    } catch (...) {
        failure = std::current_exception();
    }
    // Both outcomes meet here, so neither success nor failure touches a flow that is gone.
    if (!alive) co_return;
    busy_ = false;
    if (created) {
        order_ = created;
        // create() is not barred by an open order, so an earlier poll may still be running and
        // would otherwise tick beside the new one.
        stopPoll();
        poll_ = scope.read(timerFactoryProvider)->createTimer(this);
        connect(poll_.data(), &Timer::timeout, this, &DonateFlow::check);
        poll_->start(std::chrono::milliseconds(pollMs_));
    } else {
        errorText_ = donateErrorMessage(failure);
        // A closed fund means the progress on screen is out of date, so it is read again.
        if (donateClosedFailure(failure)) scope.invalidate(donateProgressProvider);
    }
    emit changed();
}

void DonateFlow::check() {
    // With the default 3000 ms, a request sent at 0 s and answered at 7 s makes the ticks at 3 s
    // and 6 s return here; the one at 9 s asks again.
    if (!order_ || checking_ || !scope_) return;
    checking_ = true;
    runDetached(runCheck(order_->orderCode));
}

QCoro::Task<> DonateFlow::runCheck(QString orderCode) {
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    std::optional<DonateStatusResult> status;
    try {
        DonateRepository* repository = scope.read(donateRepositoryProvider);
        status = co_await repository->status(orderCode);
    } catch (...) {
        // The next tick asks again.
    }
    if (!alive) co_return;
    // Cleared before the early returns below, or one failed request would block later ticks.
    checking_ = false;
    // An answer about an order the user already left changes nothing.
    if (!status || !order_ || order_->orderCode != orderCode) co_return;
    if (status->paid) {
        stopPoll();
        order_.reset();
        thanks_ = status->linhthach;
        scope.invalidate(donateProgressProvider);
        scope.invalidate(shop::shopMeProvider);
        emit changed();
        // Emitted last, so a handler finds the order gone and the thanks set.
        emit thanked(status->linhthach);
    } else if (status->ended()) {
        stopPoll();
        order_.reset();
        errorText_ = u"Mã donate đã hết hạn hoặc bị hủy. Tạo mã mới nếu hạo hữu vẫn muốn đóng góp."_s;
        emit changed();
    }
}

// A status request under way is not cancelled; its answer finds no matching order and is dropped.
// The typed amount and chosen goal stay.
void DonateFlow::changeAmount() {
    stopPoll();
    order_.reset();
    emit changed();
}

void DonateFlow::clearThanks() {
    thanks_.reset();
    emit changed();
}

void DonateFlow::reloadProgress() {
    if (scope_) scope_->invalidate(donateProgressProvider);
}

// Does nothing without a timer, so callers need not know whether a poll is running.
void DonateFlow::stopPoll() {
    if (!poll_) return;
    poll_->stop();
    poll_->dispose();
    poll_ = nullptr;
}

}  // namespace tavirelo::donate
