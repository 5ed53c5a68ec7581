#pragma once

// The free catalogue's row on the home page: the named cards of its first 12, none while the catalogue is
// switched off. The home page's refresh invalidates it.

#include "core/network/api_exception.h"
#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_enabled.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto freeHdHomeRowProvider = FutureProvider<QList<FreeHdCard>>(
    QStringLiteral("freeHdHomeRowProvider"), [](Ref& ref) -> QCoro::Task<QList<FreeHdCard>> {
        if (!ref.watch(freeHdEnabledProvider)) co_return QList<FreeHdCard>();
        FreeHdRepository* repository = ref.watch(freeHdRepositoryProvider);
        const FreeHdQuery firstCards;
        QList<FreeHdCard> named;
        try {
            const Paged<FreeHdCard> page = co_await repository->list(firstCards, 1, 12);
            for (const FreeHdCard& card : page.items) {
                if (!card.slug.isEmpty() && !card.name.isEmpty()) named.append(card);
            }
        } catch (const network::ApiException& error) {
            // The switch-off: the repository has latched the section off already.
            if (error.code() != QLatin1String("HOAT_HINH_TAT")) throw;
        }
        co_return named;
    });

}  // namespace tavirelo
