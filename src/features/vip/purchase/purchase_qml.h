#pragma once

// The purchase rules and the order's state as the views reach them: the countdown's ticker on the scope's
// clock and timers, the VipPurchase singleton of texts and rows, and the providers views watch.
//
//     PaymentCountdownTicker { id: ticker; expiresAt: order.value.expiresAt }   // ticker.remaining: seconds or undefined
//     text: VipPurchase.formatCountdown(ticker.remaining)

#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tavirelo::vip {

// Redraws once a second while an expiry time is set and not yet passed: every tick announces the time
// left; a tick that finds it passed is the last. Without an expiry time there is no timer.
class PaymentCountdownTicker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant expiresAt READ expiresAt WRITE setExpiresAt NOTIFY expiresAtChanged)
    Q_PROPERTY(QVariant remaining READ remaining NOTIFY ticked)
    Q_PROPERTY(bool running READ running NOTIFY ticked)
    Q_PROPERTY(int ticks READ ticks NOTIFY ticked)

public:
    explicit PaymentCountdownTicker(QObject* parent = nullptr) : QObject(parent) {}

    QVariant expiresAt() const { return expiresAt_.isValid() ? QVariant(expiresAt_) : QVariant(); }
    void setExpiresAt(const QVariant& expiresAt);
    // Seconds left (negative once passed); undefined without an expiry time.
    QVariant remaining() const;
    bool running() const { return timer_ != nullptr; }
    int ticks() const { return ticks_; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void expiresAtChanged();
    void ticked();

private:
    void restart();
    void tick();
    void stop();

    QDateTime expiresAt_;
    bool complete_ = false;
    const Clock* clock_ = nullptr;
    TimerFactory* timers_ = nullptr;
    Timer* timer_ = nullptr;
    int ticks_ = 0;
};

// QML: VipPurchase.formatCountdown(seconds) and the other texts of the purchase views.
class VipPurchaseTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VipPurchase)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Seconds left: "mm:ss" or "h:mm:ss".
    Q_INVOKABLE QString formatCountdown(double seconds) const;
    // Undefined (no expiry) or more than nothing left.
    Q_INVOKABLE bool countdownAlive(const QVariant& seconds) const;
    // A paid order's rows: [{label, value, valueColor, bold}].
    Q_INVOKABLE QVariantList paidInfoRows(const QVariant& state) const;
    Q_INVOKABLE QString paidThanksText(qint64 months) const;
    // The transfer note of a VietQR code; empty without one.
    Q_INVOKABLE QString transferNote(const QString& qrText) const;
    Q_INVOKABLE void copyText(const QString& text) const;
};

// Seconds left as the countdown gives them to QML (undefined without an expiry).
std::optional<std::chrono::milliseconds> remainingFromQml(const QVariant& seconds);

// Makes the purchase providers reachable from QML Watch items; call once before the views load.
void registerPurchaseQmlProviders();

}  // namespace tavirelo::vip
