#pragma once

// The viewer's favourite titles as the favourites page lists them; invalidated to load them again.

#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto favoritesControllerProvider = FutureProvider<QList<FavoriteItem>>(
    QStringLiteral("favoritesControllerProvider"), [](Ref& ref) -> QCoro::Task<QList<FavoriteItem>> {
        if (!ref.watch(auth::signedInProvider)) co_return QList<FavoriteItem>();
        FavoriteRepository* repository = ref.watch(favoriteRepositoryProvider);
        co_return co_await repository->list();
    });

}  // namespace tavirelo
