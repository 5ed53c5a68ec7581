#pragma once

// The payment page's own actions around one order: a new code for the same months, the QR picture saved,
// the gateway's checkout page, and leaving with or without the payment. The order itself is the
// controller's (paymentControllerProvider).
//
//     PaymentPageModel { id: page; orderCode: root.order; router: routerWatch.value; onToast: text => ... }
//     Watch { provider: "paymentControllerProvider"; arg: page.orderCode }   // follows a recreated order
//     KxSecondaryButton { loading: page.saving; action: () => page.saveQr(order.value.qrCode) }

#include "features/vip/purchase/vip_page_model.h"

#include <QCoro/QCoroTask>

namespace tavirelo::vip {

class PaymentPageModel : public VipPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orderCode READ orderCode WRITE setOrderCode NOTIFY changed)
    Q_PROPERTY(bool recreating READ recreating NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    using VipPageModel::VipPageModel;

    QString orderCode() const { return orderCode_; }
    void setOrderCode(const QString& code);
    bool recreating() const { return recreating_; }
    bool saving() const { return saving_; }

    // A new order of `months` (without months: back to the plans). The same code from the service starts
    // this order's controller again; another code becomes this page's order (orderCode changes) in place of
    // its route. An order paid meanwhile keeps its success: the new one is dropped.
    Q_INVOKABLE void recreate(int months);
    Q_INVOKABLE void saveQr(const QString& qrText);
    // Closes the page with `paid` as its result; without a page beneath, home after paying, else the plans.
    Q_INVOKABLE void back(bool paid = false);

signals:
    void changed();

private:
    QCoro::Task<> runRecreate(int months);
    QCoro::Task<> runSave(QString qrText);

    QString orderCode_;
    bool recreating_ = false;
    bool saving_ = false;
};

}  // namespace tavirelo::vip
