#pragma once

// Buying a VIP plan with linh thạch: its price from the plans, and the purchase that the button under the
// pay button runs once the user confirmed it.
//
//     VipLinhthachBuyer { id: buyer; months: 6; onToast: text => ...; onBought: page.leave() }
//     visible: buyer.price !== undefined            // "Hoặc mua bằng " + buyer.priceText + " linh thạch"

#include "data/payments/vip_snapshot.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

namespace tavirelo::vip {

// The first plan of those months: its linh thạch price, or its amount / 250 (remainder dropped) when the
// service gives none below 1. None without such a plan.
std::optional<qint64> linhthachPrice(const QList<VipPlan>& plans, qint64 months);

// What to tell the user when the purchase itself failed.
QString linhthachFailureText(const std::exception_ptr& failure);

class VipLinhthachBuyer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int months READ months WRITE setMonths NOTIFY changed)
    Q_PROPERTY(QVariant price READ priceValue NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit VipLinhthachBuyer(QObject* parent = nullptr) : QObject(parent) {}

    int months() const { return months_; }
    void setMonths(int months);
    // The price in linh thạch; undefined while the plans are not loaded or have no plan of these months.
    QVariant priceValue() const { return price_ ? QVariant(*price_) : QVariant(); }
    QString priceText() const;
    bool busy() const { return busy_; }

    // Follows the plans of `scope`; the view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope);

    // Spends the linh thạch (the user confirmed); ignored while one runs or without a price. Once the
    // service took them, the plans, the shop balance and the session's VIP state are read again and the
    // success is told even when that reading fails.
    Q_INVOKABLE void buy();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void toast(const QString& text);
    void bought();

private:
    QCoro::Task<> run(int months);
    void updatePrice();

    ProviderScope* scope_ = nullptr;
    ProviderSubscription plans_;
    std::optional<VipSnapshot> snapshot_;
    int months_ = 0;
    std::optional<qint64> price_;
    bool busy_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::vip
