#pragma once

// The free catalogue's row on the home page: its first 12 cards, none while the catalogue is switched off.

#include "core/network/api_providers.h"
#include "data/free_hd/free_hd_repository.h"
#include "features/free_hd/free_hd_enabled.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto freeHdRepositoryProvider = Provider<FreeHdRepository*>(
    QStringLiteral("freeHdRepositoryProvider"),
    [](Ref& ref) { return std::make_unique<FreeHdRepository>(*ref.watch(network::apiClientProvider)); });

inline const auto freeHdHomeRowProvider = FutureProvider<QList<FreeHdCard>>(
    QStringLiteral("freeHdHomeRowProvider"), [](Ref& ref) -> QCoro::Task<QList<FreeHdCard>> {
        if (!ref.watch(freeHdEnabledProvider)) co_return QList<FreeHdCard>();
        FreeHdRepository* repository = ref.watch(freeHdRepositoryProvider);
        co_return co_await repository->firstPage(12);
    });

}  // namespace tavirelo
