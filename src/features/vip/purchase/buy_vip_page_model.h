#pragma once

// The buy-VIP page's state: the plans with the account's VIP line, the plan picked, whether buying is
// allowed, the order being created and, on the desktop, the order paid beside the plans.
//
//     BuyVipPageModel { id: page; router: routerWatch.value; onToast: text => ... }
//     Repeater { model: page.views; PlanTile { selected: modelData.months === page.selectedMonths } }
//     page.buyPhone()        // on the phone: an order, then the payment page
//     page.buyInline()       // on the desktop: an order in the aside (page.inlineOrder)

#include "data/payments/vip_snapshot.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "features/vip/purchase/vip_page_model.h"
#include "toolkit/async/errors.h"

#include <QtCore/QVariant>

#include <optional>

namespace tavirelo::vip {

class BuyVipPageModel : public VipPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QVariant failure READ failureValue NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QVariantList views READ viewsValue NOTIFY changed)
    Q_PROPERTY(int selectedMonths READ selectedMonths NOTIFY changed)
    Q_PROPERTY(QVariant selected READ selectedValue NOTIFY changed)
    Q_PROPERTY(QVariant status READ statusValue NOTIFY changed)
    Q_PROPERTY(qint64 monthlyLinhthach READ monthlyLinhthachValue NOTIFY changed)
    Q_PROPERTY(QString blockText READ blockText NOTIFY changed)
    Q_PROPERTY(QVariant device4k READ device4k NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString inlineOrder READ inlineOrder NOTIFY changed)

public:
    using VipPageModel::VipPageModel;

    void attach(ProviderScope& scope) override;

    // No plans yet, nor a failure.
    bool loading() const { return !snapshot_ && !failure_; }
    // The plans failed and none were shown before.
    bool failed() const { return !snapshot_ && failure_; }
    // What a Watch gives of the plans' failure (see failureDetails): null, { message }, or a service's.
    QVariant failureValue() const { return failureDetails(failure_); }
    bool empty() const { return snapshot_ && views_.isEmpty(); }
    QVariantList viewsValue() const;
    // 0 without plans.
    int selectedMonths() const;
    const VipPlanView* selectedView() const;
    QVariant selectedValue() const;
    QVariant statusValue() const;
    qint64 monthlyLinhthachValue() const;
    // Why buying is blocked; empty when it is allowed.
    QString blockText() const { return block_ ? purchaseBlockText(*block_) : QString(); }
    // The device's 4K answer: true, false or undefined.
    QVariant device4k() const { return device4k_ ? QVariant(*device4k_) : QVariant(); }
    bool busy() const { return busy_; }
    // The desktop's order for the picked plan; empty when there is none (or it was for other months).
    QString inlineOrder() const;

    Q_INVOKABLE void pick(int months);
    // Phone: an order for the picked plan, then the payment page; back with true leaves this page too,
    // otherwise the plans are read again.
    Q_INVOKABLE void buyPhone();
    // Desktop: an order for the picked plan, paid in the aside.
    Q_INVOKABLE void buyInline();
    // Reads the plans again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void leaveAfterPaid();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    struct InlineOrder {
        QString orderCode;
        qint64 months = 0;
    };

    // An order for the view's plan; none when busy, blocked or failed (a failure is told).
    QCoro::Task<std::optional<PaymentCreateResult>> create(VipPlanView view);
    QCoro::Task<> runPhone(VipPlanView view);
    QCoro::Task<> runInline(VipPlanView view);

    ProviderSubscription plans_;
    ProviderSubscription block_sub_;
    ProviderSubscription device4k_sub_;
    std::optional<VipSnapshot> snapshot_;
    std::exception_ptr failure_;
    QList<VipPlanView> views_;
    std::optional<qint64> chosen_;
    std::optional<PurchaseBlock> block_;
    std::optional<bool> device4k_;
    bool busy_ = false;
    std::optional<InlineOrder> inline_;
};

}  // namespace tavirelo::vip
