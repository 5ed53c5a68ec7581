#pragma once

#include "data/account/vip_status.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>

namespace tavirelo {

// One VIP plan on sale. Amounts are whole đồng; linh thạch is the in-app currency.
struct VipPlan {
    Q_GADGET
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(qint64 amount MEMBER amount CONSTANT)
    Q_PROPERTY(QDateTime newExpiresAt MEMBER newExpiresAt CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(qint64 linhthachPrice MEMBER linhthachPrice CONSTANT)

public:
    qint64 months = 0;
    qint64 amount = 0;          // the price in đồng
    QDateTime newExpiresAt;     // the VIP expiry after buying this plan, in UTC; invalid when none
    qint64 linhthach = 0;       // linh thạch that come with the plan
    bool selected = false;      // the plan the service suggests
    qint64 linhthachPrice = 0;  // the price in linh thạch

    static VipPlan fromJson(const QJsonObject& json);
    // A plan that can be offered: a positive length and a positive price, so that a price per month is
    // always defined.
    bool isOffered() const { return months > 0 && amount > 0; }

    friend bool operator==(const VipPlan&, const VipPlan&) = default;
};

// The answer of the VIP status endpoint: the user's VIP state and the plans on sale.
struct VipSnapshot {
    Q_GADGET
    Q_PROPERTY(tavirelo::VipStatus status MEMBER status CONSTANT)
    Q_PROPERTY(QList<tavirelo::VipPlan> plans MEMBER plans CONSTANT)

public:
    VipStatus status;
    QList<VipPlan> plans;  // in the service's order, without plans that cannot be offered

    static VipSnapshot fromJson(const QJsonObject& json);

    friend bool operator==(const VipSnapshot&, const VipSnapshot&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::VipPlan)
Q_DECLARE_METATYPE(tavirelo::VipSnapshot)
