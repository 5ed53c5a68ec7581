#pragma once

// The application's router: every in-app location, the sign-in redirect run before each navigation and
// again whenever the session changes.
//
//     router::Router* router = scope.read(routerProvider);
//     router->go(Routes::movie(alias));
//     const QVariant picked = co_await router->push(u"/dang-xem-may-khac"_s);

#include "toolkit/router/router.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

// Shell pages first (inside the app shell), then the full-window pages.
QList<router::Route> appRoutes();

// The router of routerProvider: starts at "/"; the redirect reads the session without watching it and
// runs again on each change of it.
std::unique_ptr<router::Router> createAppRouter(Ref& ref);

inline const auto routerProvider = Provider<router::Router*>(QStringLiteral("routerProvider"), createAppRouter);

// Makes routerProvider, the shells' switches and the support channels reachable from views by name.
void registerAppQmlProviders();

}  // namespace tavirelo
