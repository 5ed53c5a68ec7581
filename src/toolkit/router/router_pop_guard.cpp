/*
 * Keeps the guard added to one router at a time: setRouter leaves the old one before joining the
 * new, and the destructor leaves the last.
 */
#include "toolkit/router/router_pop_guard.h"

#include "toolkit/router/router.h"

namespace tavirelo::router {

RouterPopGuard::~RouterPopGuard() {
    if (router_) router_->removePopGuard(this);
}

QObject* RouterPopGuard::router() const {
    return router_;
}

void RouterPopGuard::setRouter(QObject* router) {
    // Anything that is not a Router casts to null, so assigning it detaches the guard.
    Router* next = qobject_cast<Router*>(router);
    if (next == router_) return;
    if (router_) router_->removePopGuard(this);
    router_ = next;
    if (router_) router_->addPopGuard(this);
    emit routerChanged();
}

}  // namespace tavirelo::router
