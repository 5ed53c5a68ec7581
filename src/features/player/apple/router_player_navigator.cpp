/*
 * Shows player routes as pages of the app's router and remembers which page key belongs to which
 * route. A push records the pair and starts a detached wait; when the router's task for that page
 * ends, the wait drops the record and runs the callback. Queries and removal find the key in those
 * records, then ask the router about it.
 */
#include "features/player/apple/router_player_navigator.h"

#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <algorithm>

namespace tavirelo::player {
namespace {

QCoro::Task<> finishWhenGone(QCoro::Task<QVariant> leaving, std::shared_ptr<QList<RouterPlayerNavigator::Shown>> shown,
                             int key, std::function<void()> onFinished) {
    co_await std::move(leaving);
    // The record goes before the callback runs, so onFinished no longer finds this push's entry
    // and may push again.
    shown->removeIf([key](const RouterPlayerNavigator::Shown& entry) { return entry.key == key; });
    if (onFinished) onFinished();
}

}  // namespace

RouterPlayerNavigator::RouterPlayerNavigator(router::Router* router) : router_(router) {}

void RouterPlayerNavigator::push(std::shared_ptr<PresentedPlayerRoute> route, std::function<void()> onFinished) {
    if (!router_) return;
    const QVariantMap properties{{QStringLiteral("route"), QVariant::fromValue<QObject*>(route.get())}};
    QCoro::Task<QVariant> leaving = router_->push(PresentedPlayerRoute::kPath, properties);
    // Relies on the router having put the new page on top by the time push returns; read any
    // later, the last page could be another one.
    const int key = router_->pages().constLast().key;
    shown_->append({std::move(route), key});
    runDetached(finishWhenGone(std::move(leaving), shown_, key, std::move(onFinished)));
}

const RouterPlayerNavigator::Shown* RouterPlayerNavigator::find(const PresentedPlayerRoute& route) const {
    // Routes match by address, so two routes with equal inputs stay distinct.
    for (const Shown& entry : std::as_const(*shown_))
        if (entry.route.get() == &route) return &entry;
    return nullptr;
}

// The router's stack decides: a push learns that its page left only on a later turn of the event loop.
bool RouterPlayerNavigator::isActive(const PresentedPlayerRoute& route) const {
    // The pointer clears itself when the router is destroyed; every route then counts as inactive.
    const Shown* entry = router_ ? find(route) : nullptr;
    if (!entry) return false;
    const QList<router::RouterPage>& pages = router_->pages();
    return std::any_of(pages.cbegin(), pages.cend(), [entry](const router::RouterPage& page) { return page.key == entry->key; });
}

bool RouterPlayerNavigator::isCurrent(const PresentedPlayerRoute& route) const {
    const Shown* entry = router_ ? find(route) : nullptr;
    return entry && !router_->pages().isEmpty() && router_->pages().constLast().key == entry->key;
}

void RouterPlayerNavigator::pop() {
    if (router_) router_->pop();
}

void RouterPlayerNavigator::removeRoute(const PresentedPlayerRoute& route) {
    if (const Shown* entry = router_ ? find(route) : nullptr) router_->removePage(entry->key);
}

NavigatorGetter routerNavigatorGetter(router::Router* router) {
    auto navigator = std::make_shared<RouterPlayerNavigator>(router);
    return [navigator]() -> PlayerNavigator* { return navigator.get(); };
}

}  // namespace tavirelo::player
