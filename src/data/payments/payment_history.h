#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The state of an order in the history; the wire texts are the value names. `other` stands for a status this
// app does not know (a later "failed" or "refunded"), named "other".
enum class PaymentOrderStatus { paid, processing, pending, expired, cancelled, other };

QString paymentOrderStatusName(PaymentOrderStatus status);
// Only the exact wire texts ("paid", not "PAID"); none for a missing status (absent or null); `other` for any
// other value.
std::optional<PaymentOrderStatus> parsePaymentOrderStatus(const QJsonValue& value);

// One order of the payment history.
struct PaymentOrder {
    Q_GADGET
    Q_PROPERTY(QString orderId MEMBER orderId CONSTANT)
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(bool fromApp READ fromApp CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QVariant status READ statusValue CONSTANT)
    Q_PROPERTY(QVariant linhthach READ linhthachValue CONSTANT)
    Q_PROPERTY(QDateTime vipUntilAfter MEMBER vipUntilAfter CONSTANT)

public:
    QString orderId;
    qint64 months = 0;
    qint64 amount = 0;
    QString source;  // "app" for this app; anything else is the web
    QDateTime createdAt;  // UTC; invalid when none
    std::optional<PaymentOrderStatus> status;  // none when the service sends none
    std::optional<qint64> linhthach;  // linh thạch credited with the order
    QDateTime vipUntilAfter;  // the VIP expiry after this order, in UTC; invalid when none

    static PaymentOrder fromJson(const QJsonObject& json);

    bool fromApp() const { return source == QLatin1String("app"); }

    friend bool operator==(const PaymentOrder&, const PaymentOrder&) = default;

private:
    QVariant statusValue() const;
    QVariant linhthachValue() const;
};

// The full payment history with its summary.
struct PaymentHistory {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::PaymentOrder> orders MEMBER orders CONSTANT)
    Q_PROPERTY(QVariant linhthachTotal READ linhthachTotalValue CONSTANT)
    Q_PROPERTY(QDateTime vipExpiresAt MEMBER vipExpiresAt CONSTANT)

public:
    QList<PaymentOrder> orders;  // in the service's order
    std::optional<qint64> linhthachTotal;
    QDateTime vipExpiresAt;  // UTC; invalid when none

    static PaymentHistory fromJson(const QJsonObject& json);

    friend bool operator==(const PaymentHistory&, const PaymentHistory&) = default;

private:
    QVariant linhthachTotalValue() const;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::PaymentOrder)
Q_DECLARE_METATYPE(tavirelo::PaymentHistory)
