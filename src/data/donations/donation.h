#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// One sub-goal of the donation fund.
struct DonateGoal {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 goalVnd MEMBER goalVnd CONSTANT)
    Q_PROPERTY(qint64 raisedVnd MEMBER raisedVnd CONSTANT)
    Q_PROPERTY(double percent MEMBER percent CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    Q_PROPERTY(bool open MEMBER open CONSTANT)

public:
    QString key;  // sent back when donating to this goal
    QString name;
    qint64 goalVnd = 0;
    qint64 raisedVnd = 0;
    double percent = 0.0;  // as the service computes it
    bool done = false;     // reached
    bool open = true;      // accepts donations; without a flag, open until done

    static DonateGoal fromJson(const QJsonObject& json);

    friend bool operator==(const DonateGoal&, const DonateGoal&) = default;
};

// The donation fund and the rules of a donation. Amounts are whole đồng unless named in US dollars.
struct DonateProgress {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QList<tavirelo::DonateGoal> goals MEMBER goals CONSTANT)
    Q_PROPERTY(bool open MEMBER open CONSTANT)
    Q_PROPERTY(QVariant closedReason READ closedReasonValue CONSTANT)
    Q_PROPERTY(qint64 goalUsd MEMBER goalUsd CONSTANT)
    Q_PROPERTY(qint64 goalVnd MEMBER goalVnd CONSTANT)
    Q_PROPERTY(qint64 raisedVnd MEMBER raisedVnd CONSTANT)
    Q_PROPERTY(double percent MEMBER percent CONSTANT)
    Q_PROPERTY(qint64 donors MEMBER donors CONSTANT)
    Q_PROPERTY(qint64 minAmount MEMBER minAmount CONSTANT)
    Q_PROPERTY(qint64 maxAmount MEMBER maxAmount CONSTANT)
    Q_PROPERTY(qint64 step MEMBER step CONSTANT)
    Q_PROPERTY(qint64 linhthachPer1000 MEMBER linhthachPer1000 CONSTANT)

public:
    static constexpr qint64 kDefaultMinAmount = 10000;
    static constexpr qint64 kDefaultMaxAmount = 50000000;
    static constexpr qint64 kDefaultStep = 1000;
    static constexpr qint64 kDefaultLinhthachPer1000 = 2;

    QString name = QStringLiteral("Quỹ xây dựng tông môn TAVIRELO");
    QList<DonateGoal> goals;  // in the service's order
    bool open = false;        // donations are accepted
    std::optional<QString> closedReason;
    qint64 goalUsd = 0;
    qint64 goalVnd = 0;
    qint64 raisedVnd = 0;
    double percent = 0.0;  // as the service computes it
    qint64 donors = 0;
    // The amounts a donation may take: from minAmount to maxAmount, multiples of step. Each is positive
    // (a value that is not takes the default), so the amount picker can divide and step by them.
    qint64 minAmount = kDefaultMinAmount;
    qint64 maxAmount = kDefaultMaxAmount;
    qint64 step = kDefaultStep;
    qint64 linhthachPer1000 = kDefaultLinhthachPer1000;  // linh thạch given per 1,000 đồng donated

    static DonateProgress fromJson(const QJsonObject& json);

    friend bool operator==(const DonateProgress&, const DonateProgress&) = default;

private:
    QVariant closedReasonValue() const;
};

// A created donation order.
struct DonateCreateResult {
    Q_GADGET
    Q_PROPERTY(QString orderCode MEMBER orderCode CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)
    Q_PROPERTY(QVariant qrCode READ qrCodeValue CONSTANT)

public:
    QString orderCode;
    qint64 amount = 0;
    qint64 linhthach = 0;  // linh thạch the donor will receive
    std::optional<QString> qrCode;  // the VietQR payload to draw; never empty when present

    static DonateCreateResult fromJson(const QJsonObject& json);

    friend bool operator==(const DonateCreateResult&, const DonateCreateResult&) = default;

private:
    QVariant qrCodeValue() const;
};

// The answer of a donation status poll.
struct DonateStatusResult {
    Q_GADGET
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(bool paid MEMBER paid CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)
    Q_PROPERTY(bool ended READ ended CONSTANT)

public:
    QString status;  // as the service sends it: "PAID", "CANCELLED", "EXPIRED", ...
    bool paid = false;
    qint64 linhthach = 0;  // linh thạch credited

    static DonateStatusResult fromJson(const QJsonObject& json);

    // The order ended unpaid: exactly "CANCELLED" or "EXPIRED".
    bool ended() const;

    friend bool operator==(const DonateStatusResult&, const DonateStatusResult&) = default;
};

// One line of the donor list.
struct DonorEntry {
    Q_GADGET
    Q_PROPERTY(qint64 rank MEMBER rank CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 amountVnd MEMBER amountVnd CONSTANT)

public:
    qint64 rank = 0;
    QString name;  // "Ẩn danh" (anonymous) when the service gives none
    qint64 amountVnd = 0;

    static DonorEntry fromJson(const QJsonObject& json);

    friend bool operator==(const DonorEntry&, const DonorEntry&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::DonateGoal)
Q_DECLARE_METATYPE(tavirelo::DonateProgress)
Q_DECLARE_METATYPE(tavirelo::DonateCreateResult)
Q_DECLARE_METATYPE(tavirelo::DonateStatusResult)
Q_DECLARE_METATYPE(tavirelo::DonorEntry)
