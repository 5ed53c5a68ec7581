/*
 * Runs the payment page's two longer actions, ordering a new code and saving the QR picture, as
 * detached coroutines, and leaves the page. Each action raises its own flag before it starts,
 * which turns away a second call while views show the work in progress, and lowers it once the
 * awaited work has ended. Both take a ticket from life_ first and test it after the wait, because
 * the page may be gone by then and its members must not be touched.
 */
#include "features/vip/purchase/payment_page_model.h"

#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

void PaymentPageModel::setOrderCode(const QString& code) {
    if (code == orderCode_) return;
    orderCode_ = code;
    emit changed();
}

void PaymentPageModel::recreate(int months) {
    if (months <= 0) {
        go(u"/mua-vip"_s);
        return;
    }
    if (recreating_ || !scope_) return;
    recreating_ = true;
    emit changed();
    runDetached(runRecreate(months));
}

QCoro::Task<> PaymentPageModel::runRecreate(int months) {
    const AliveToken alive = life_.ticket();
    ProviderScope& scope = *scope_;
    try {
        const PaymentCreateResult order = co_await scope.notifier(pendingPaymentProvider)->create(months);
        if (!alive) co_return;
        // Lowered here as well as at the end, since both success paths return before the shared
        // tail that a failure reaches.
        recreating_ = false;
        emit changed();
        // Paid meanwhile: the success stays and the new order is left to lapse at the service.
        if (orderPaid(orderCode_)) co_return;
        // With an unchanged code the page keeps watching the same controller, so only invalidating
        // it makes that controller load the order afresh.
        if (order.orderCode == orderCode_) {
            scope.invalidate(paymentControllerProvider(orderCode_));
        } else {
            // This page takes the new order in place of its own route: the pages beneath stay.
            setOrderCode(order.orderCode);
            if (router_) router_->replace(paymentPath(order.orderCode, fromMovie_));
        }
        co_return;
    } catch (...) {
        if (alive) emit toast(paymentCreateErrorMessage(std::current_exception()));
    }
    if (!alive) co_return;
    recreating_ = false;
    emit changed();
}

void PaymentPageModel::saveQr(const QString& qrText) {
    if (saving_ || !scope_) return;
    saving_ = true;
    emit changed();
    runDetached(runSave(qrText));
}

// Takes the text by value: the coroutine runs on after saveQr has returned, when the caller's
// reference may no longer hold.
QCoro::Task<> PaymentPageModel::runSave(QString qrText) {
    const AliveToken alive = life_.ticket();
    // Starts as failed so that an exception, swallowed below, still ends in the failure message.
    QrSaveOutcome outcome = QrSaveOutcome::failed;
    try {
        const QrImageSaver saver = scope_->read(qrImageSaverProvider);
        outcome = co_await saver(qrText, paymentQrFileName(orderCode_));
    } catch (...) {
    }
    if (!alive) co_return;
    saving_ = false;
    emit changed();
    switch (outcome) {
    case QrSaveOutcome::saved: emit toast(u"Đã lưu ảnh mã QR."_s); break;
    case QrSaveOutcome::cancelled: break;
    case QrSaveOutcome::failed: emit toast(u"Không lưu được ảnh mã QR. Kiểm tra quyền lưu ảnh rồi thử lại."_s); break;
    case QrSaveOutcome::unsupported: emit toast(u"Thiết bị này chưa hỗ trợ lưu ảnh."_s); break;
    }
}

void PaymentPageModel::back(bool paid) {
    popOrGo(paid, paid ? u"/"_s : u"/mua-vip"_s);
}

}  // namespace tavirelo::vip
