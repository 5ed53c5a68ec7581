/*
 * Gives QML the countdown, the purchase texts and the watchable providers. The ticker holds no
 * running count: each reading is worked out from the clock and the expiry time, so a late tick
 * cannot make it drift, and the timer only tells views when to read again. The texts object mostly
 * converts between QML values and the plain rules, with undefined standing for no expiry.
 */
#include "purchase_qml.h"

#include "core/device/host_os.h"
#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/purchase_view_rules.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

void PaymentCountdownTicker::setExpiresAt(const QVariant& expiresAt) {
    const QDateTime next = expiresAt.toDateTime();
    if (next == expiresAt_ && next.isValid() == expiresAt_.isValid()) return;
    expiresAt_ = next;
    emit expiresAtChanged();
    // Until the component is complete there is no timer factory to use; the time is just stored,
    // and componentComplete starts the countdown with it.
    if (complete_) restart();
}

QVariant PaymentCountdownTicker::remaining() const {
    if (!expiresAt_.isValid() || !clock_) return {};
    // Milliseconds become fractional seconds: 1500 ms left reads as 1.5, and 500 ms past the
    // expiry as -0.5.
    return double(clock_->nowUtc().msecsTo(expiresAt_)) / 1000.0;
}

void PaymentCountdownTicker::componentComplete() {
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    // Outside a provider scope the system clock and timers stand in, so the ticker also works
    // there.
    clock_ = scope ? scope->read(paymentClockProvider) : &SystemClock::instance();
    timers_ = scope ? scope->read(timerFactoryProvider) : &SystemTimerFactory::instance();
    complete_ = true;
    restart();
}

// Drops the old timer first, so there is at most one. The signal goes out even without a new
// timer, because remaining and running may have changed with the expiry time.
void PaymentCountdownTicker::restart() {
    stop();
    if (expiresAt_.isValid()) {
        timer_ = timers_->createTimer(this);
        connect(timer_, &Timer::timeout, this, &PaymentCountdownTicker::tick);
        timer_->start(std::chrono::seconds(1));
    }
    emit ticked();
}

void PaymentCountdownTicker::tick() {
    ++ticks_;
    const QVariant left = remaining();
    // Exactly 0 does not stop the timer: with 0.4 s left the next tick finds about -0.6 and is the
    // last. Stopping comes before the signal, so views reading running on that tick already get
    // false.
    if (!left.isValid() || left.toDouble() < 0) stop();
    emit ticked();
}

void PaymentCountdownTicker::stop() {
    if (!timer_) return;
    timer_->stop();
    timer_->dispose();
    // Cleared because running() reads this pointer, and so that a second stop does nothing.
    timer_ = nullptr;
}

QString VipPurchaseTexts::formatCountdown(double seconds) const {
    return vip::formatCountdown(std::chrono::duration<double>(seconds));
}

// Keeps no expiry apart from no time left: undefined gives no value, while 0 gives 0 ms. Fractions
// of a millisecond are cut off, so 12.3456 s becomes 12345 ms.
std::optional<std::chrono::milliseconds> remainingFromQml(const QVariant& seconds) {
    if (!seconds.isValid() || seconds.isNull()) return std::nullopt;
    return std::chrono::milliseconds(qint64(seconds.toDouble() * 1000.0));
}

bool VipPurchaseTexts::countdownAlive(const QVariant& seconds) const {
    return vip::countdownAlive(remainingFromQml(seconds));
}

QVariantList VipPurchaseTexts::paidInfoRows(const QVariant& state) const {
    QVariantList rows;
    // A variant that holds no payment state casts to a default one, still loading and with zero
    // amounts.
    for (const VipInfoLine& line : vip::paidInfoRows(qvariant_cast<PaymentViewState>(state))) {
        rows.append(QVariantMap{{u"label"_s, line.label},
                                {u"value"_s, line.value},
                                {u"valueColor"_s, line.valueColor},
                                {u"bold"_s, line.bold}});
    }
    return rows;
}

QString VipPurchaseTexts::paidThanksText(qint64 months) const {
    return vip::paidThanksText(months);
}

QString VipPurchaseTexts::transferNote(const QString& qrText) const {
    // Text that does not parse and a code without a note both end as an empty string.
    const std::optional<VietQrInfo> info = parseVietQr(qrText);
    return info && info->note ? *info->note : QString();
}

void VipPurchaseTexts::copyText(const QString& text) const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void registerPurchaseQmlProviders() {
    registerQmlProvider(u"paymentControllerProvider"_s, paymentControllerProvider);
    registerQmlProvider(u"hidesInAppPurchaseProvider"_s, device::hidesInAppPurchaseProvider);
    // Views get the block's message rather than the enum, and undefined when buying is allowed, so
    // one value serves as both test and text.
    registerQmlProvider(u"purchaseBlockProvider"_s, purchaseBlockProvider, [](const std::optional<PurchaseBlock>& block) {
        return block ? QVariant(purchaseBlockText(*block)) : QVariant();
    });
}

}  // namespace tavirelo::vip
