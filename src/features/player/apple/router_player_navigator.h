#pragma once

// The app's router as the navigator of presenting engines: a presented route is the full-window page
// "PresentedPlayerPage" (PresentedPlayerRoute::kPath), which gets the route as its `route` property.
//
//     const NavigatorGetter getter = routerNavigatorGetter(scope.read(routerProvider));
//     getter()->push(route, [] { /* the page left the stack: popped, removed, replaced, gone with the router */ });

#include "features/player/apple/presented_player_route.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

namespace tavirelo::router {
class Router;
}

namespace tavirelo::player {

class RouterPlayerNavigator final : public PlayerNavigator {
public:
    explicit RouterPlayerNavigator(router::Router* router);

    void push(std::shared_ptr<PresentedPlayerRoute> route, std::function<void()> onFinished) override;
    bool isActive(const PresentedPlayerRoute& route) const override;
    bool isCurrent(const PresentedPlayerRoute& route) const override;
    void pop() override;
    void removeRoute(const PresentedPlayerRoute& route) override;

    struct Shown {
        std::shared_ptr<PresentedPlayerRoute> route;  // kept while its page may show it
        int key = 0;                                  // the router's page
    };

private:
    const Shown* find(const PresentedPlayerRoute& route) const;

    QPointer<router::Router> router_;
    // Shared with the waits for each page's leaving, which may end after the navigator.
    std::shared_ptr<QList<Shown>> shown_ = std::make_shared<QList<Shown>>();
};

// A getter of one navigator over the router, owned by the getter and its copies.
NavigatorGetter routerNavigatorGetter(router::Router* router);

}  // namespace tavirelo::player
