#pragma once

// The donation fund's progress as the home card shows it; loaded while a view watches it.

#include "data/account/account_providers.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto donateProgressProvider = FutureProvider<DonateProgress>(
    QStringLiteral("donateProgressProvider"),
    [](Ref& ref) -> QCoro::Task<DonateProgress> {
        DonateRepository* repository = ref.watch(donateRepositoryProvider);
        co_return co_await repository->progress();
    },
    AutoDispose);

}  // namespace tavirelo
