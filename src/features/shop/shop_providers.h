#pragma once

// The signed-in user's shop state and the catalogue, each read again on sign-in, sign-out or another
// account, and when a screen invalidates it (the shop's refresh, a paid donation, VIP bought with linh thạch).
//
//     const std::optional<ShopMe> me = co_await scope.future(shopMeProvider);   // none while signed out

#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo::shop {

// The signed-in user's id, or none: what the shop's providers select from the session.
std::optional<QString> signedInUserId(const std::optional<auth::SignedIn>& signedIn);

// GET /shop/me while signed in; none at once without a user.
inline const auto shopMeProvider = FutureProvider<std::optional<ShopMe>>(
    "shopMeProvider",
    [](Ref& ref) -> QCoro::Task<std::optional<ShopMe>> {
        const std::optional<QString> userId = ref.select(auth::signedInProvider, signedInUserId);
        if (!userId) co_return std::nullopt;
        ShopRepository* repository = ref.watch(shopRepositoryProvider);
        co_return co_await repository->me();
    },
    AutoDispose);

// GET /shop/items, with the token when signed in, so that a signed-out user sees the catalogue too.
inline const auto shopCatalogProvider = FutureProvider<ShopCatalog>(
    "shopCatalogProvider",
    [](Ref& ref) -> QCoro::Task<ShopCatalog> {
        ref.select(auth::signedInProvider, signedInUserId);
        ShopRepository* repository = ref.watch(shopRepositoryProvider);
        co_return co_await repository->items();
    },
    AutoDispose);

}  // namespace tavirelo::shop
