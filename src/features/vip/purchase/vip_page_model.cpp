/*
 * Gives the VIP pages their shared navigation, order lookup and checkout opening. The view hands
 * over the router, and completion attaches the provider scope; until each is there, the methods
 * that need it do nothing or answer false. Opening the checkout runs detached and may end after
 * the page is gone.
 */
#include "features/vip/purchase/vip_page_model.h"

#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>

namespace tavirelo::vip {

VipPageModel::VipPageModel(QObject* parent) : QObject(parent) {}

VipPageModel::~VipPageModel() = default;

QObject* VipPageModel::router() const { return router_.data(); }

void VipPageModel::setRouter(QObject* router) {
    auto* typed = qobject_cast<router::Router*>(router);
    if (typed == router_) return;
    router_ = typed;
    // Worked out when the router is set, so later navigation does not change it. A top page at
    // "/x?from=movie" gives true; no router or no pages gives false.
    fromMovie_ = router_ && !router_->pages().isEmpty() &&
                 vipOpenedFromMovie(QUrlQuery(QUrl(router_->pages().constLast().state.location).query()));
    emit routerChanged();
}

void VipPageModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "vip: trang VIP chưa được gắn với phạm vi provider";
}

void VipPageModel::popOrGo(const QVariant& result, const QString& fallback) {
    if (!router_) return;
    if (router_->canPop()) router_->pop(result);
    else router_->go(fallback);
}

void VipPageModel::go(const QString& location) {
    if (router_) router_->go(location);
}

bool VipPageModel::orderPaid(const QString& orderCode) const {
    return scope_ && scope_->read(paymentControllerProvider(orderCode)).phase == PaymentPhase::paid;
}

void VipPageModel::openCheckout(const QString& address) {
    if (scope_) runDetached(runOpen(address));
}

// The address is taken by value, because the coroutine can outlive the caller's string.
QCoro::Task<> VipPageModel::runOpen(QString address) {
    const AliveToken alive = life_.ticket();
    bool opened = false;
    try {
        opened = co_await openCheckoutUrl(address, scope_->read(externalUrlOpenerProvider));
    } catch (...) {
    }
    // A thrown error leaves `opened` false, so it ends in the same toast as a plain refusal. A
    // closed page gets none.
    if (!opened && alive) emit toast(QStringLiteral("Không mở được trang thanh toán."));
}

}  // namespace tavirelo::vip
