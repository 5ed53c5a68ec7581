#pragma once

// One VIP payment order from creation to paid, expired or cancelled: the QR code of an order this app
// created, or the status of one opened by its code, polled every 3 s (one request at a time) until it ends,
// then the session's VIP state refreshed and the plans read again. One controller per order code; it goes
// when no view watches it.
//
//     Watch { id: order; provider: "paymentControllerProvider"; arg: orderCode }   // order.value.phase …
//     order.notifier.retry()

#include "core/network/api_exception.h"
#include "data/account/vip_status.h"
#include "data/payments/payment_order.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <chrono>
#include <optional>

namespace tavirelo::vip {

enum class PaymentPhase { loading, waiting, paid, closed, error };

QString paymentPhaseName(PaymentPhase phase);

// Where one order stands, as its views show it.
struct PaymentViewState {
    Q_GADGET
    Q_PROPERTY(QString orderCode MEMBER orderCode CONSTANT)
    Q_PROPERTY(QString phase READ phaseName CONSTANT)
    Q_PROPERTY(QString status READ statusName CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(QVariant expiresAt READ expiresAtValue CONSTANT)
    Q_PROPERTY(bool hasQr READ hasQr CONSTANT)
    Q_PROPERTY(QString qrCode READ qrCode CONSTANT)
    Q_PROPERTY(QString checkoutUrl READ checkoutUrl CONSTANT)
    Q_PROPERTY(QVariant vip READ vipValue CONSTANT)
    Q_PROPERTY(QVariant linhthach READ linhthachValue CONSTANT)
    Q_PROPERTY(QString errorCode READ errorCode CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage CONSTANT)
    Q_PROPERTY(bool errorIsNetwork READ errorIsNetwork CONSTANT)
    Q_PROPERTY(bool pollTrouble MEMBER pollTrouble CONSTANT)

public:
    QString orderCode;
    PaymentPhase phase = PaymentPhase::loading;
    std::optional<PaymentCreateResult> createResult;  // only for the order this app created
    PaymentStatus status = PaymentStatus::pending;
    qint64 amount = 0;  // đồng; 0 until known
    qint64 months = 0;
    QDateTime expiresAt;  // when the QR code lapses (from createResult only); invalid when none
    std::optional<VipStatus> vip;  // the account's VIP state after payment
    std::optional<qint64> linhthach;  // the plan's gift, remembered at creation
    std::optional<network::ApiException> error;  // why the phase is error
    bool pollTrouble = false;  // the last poll failed, other than NOT_FOUND

    bool hasQr() const { return createResult && createResult->qrCode && !createResult->qrCode->isEmpty(); }
    QString phaseName() const { return paymentPhaseName(phase); }
    QString statusName() const { return paymentStatusName(status); }
    QString qrCode() const { return createResult ? createResult->qrCode.value_or(QString()) : QString(); }
    QString checkoutUrl() const { return createResult ? createResult->checkoutUrl.value_or(QString()) : QString(); }
    QString errorCode() const { return error ? error->code() : QString(); }
    QString errorMessage() const { return error ? error->message() : QString(); }
    bool errorIsNetwork() const { return error && error->isNetwork(); }

    friend bool operator==(const PaymentViewState& a, const PaymentViewState& b);

private:
    QVariant expiresAtValue() const { return expiresAt.isValid() ? QVariant(expiresAt) : QVariant(); }
    QVariant vipValue() const { return vip ? QVariant::fromValue(*vip) : QVariant(); }
    QVariant linhthachValue() const { return linhthach ? QVariant(*linhthach) : QVariant(); }
};

class PaymentController : public Notifier<PaymentViewState> {
    Q_OBJECT
public:
    explicit PaymentController(QString orderCode) : orderCode_(std::move(orderCode)) {}

    PaymentViewState build(Ref& ref) override;

    // One status check while waiting (the timer's tick); nothing while a check is on its way. Past the QR
    // code's expiry plus 30 s it is the last one: a pending answer then closes the order as expired.
    Q_INVOKABLE void poll();
    // After an error, starts over from a status call (a QR code shown before does not come back).
    Q_INVOKABLE void retry();

private:
    QCoro::Task<> firstLoad(AliveToken current);
    QCoro::Task<> check(AliveToken current, bool lastCheck);
    QCoro::Task<> paidSteps(AliveToken current, std::optional<VipStatus> vip);
    void runPaidSteps(std::optional<VipStatus> vip);
    // Takes a status answer; a pending one on the last check closes the order as expired.
    void apply(const PaymentStatusResult& answer, bool lastCheck);
    void startTimer();
    void stopTimer();

    QString orderCode_;
    Clock* clock_ = nullptr;
    TimerFactory* timers_ = nullptr;
    std::chrono::milliseconds interval_{3000};
    Timer* timer_ = nullptr;
    bool pollInFlight_ = false;
};

inline const auto paymentControllerProvider =
    NotifierProvider<PaymentController>::family<QString>(QStringLiteral("paymentControllerProvider"), AutoDispose);

}  // namespace tavirelo::vip

Q_DECLARE_METATYPE(tavirelo::vip::PaymentViewState)
