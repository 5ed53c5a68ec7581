#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// A created (or re-used) payment order for a VIP plan, paid by a bank transfer.
struct PaymentCreateResult {
    Q_GADGET
    Q_PROPERTY(bool paid MEMBER paid CONSTANT)
    Q_PROPERTY(QString orderCode MEMBER orderCode CONSTANT)
    Q_PROPERTY(QVariant checkoutUrl READ checkoutUrlValue CONSTANT)
    Q_PROPERTY(QVariant qrCode READ qrCodeValue CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(QDateTime expiresAt MEMBER expiresAt CONSTANT)

public:
    bool paid = false;  // the order is already paid
    QString orderCode;  // for status polls and the payment page's address
    std::optional<QString> checkoutUrl;  // the gateway's web checkout; never empty when present
    std::optional<QString> qrCode;       // the VietQR payload to draw; never empty when present
    qint64 amount = 0;
    qint64 months = 0;
    QDateTime expiresAt;  // when the order lapses, in UTC; invalid when none

    // "expiresAt" may be whole seconds since the epoch (a fraction is cut off) or an ISO-8601 text.
    static PaymentCreateResult fromJson(const QJsonObject& json);

    friend bool operator==(const PaymentCreateResult&, const PaymentCreateResult&) = default;

private:
    QVariant checkoutUrlValue() const;
    QVariant qrCodeValue() const;
};

// The state of one order as a status poll reports it.
enum class PaymentStatus { pending, paid, cancelled, expired };

QString paymentStatusName(PaymentStatus status);

// The answer of a status poll.
struct PaymentStatusResult {
    Q_GADGET
    Q_PROPERTY(QString status READ statusName CONSTANT)
    Q_PROPERTY(bool paid MEMBER paid CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(QVariant vip READ vipValue CONSTANT)

public:
    PaymentStatus status = PaymentStatus::pending;
    bool paid = false;
    qint64 amount = 0;
    qint64 months = 0;
    std::optional<QJsonObject> vip;  // the user's new VIP state once paid, to read with VipStatus::fromJson

    // Only the exact texts "PAID", "CANCELLED" and "EXPIRED" end the wait; anything else is pending.
    static PaymentStatusResult fromJson(const QJsonObject& json);

    QString statusName() const { return paymentStatusName(status); }

    friend bool operator==(const PaymentStatusResult&, const PaymentStatusResult&) = default;

private:
    QVariant vipValue() const;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::PaymentCreateResult)
Q_DECLARE_METATYPE(tavirelo::PaymentStatusResult)
