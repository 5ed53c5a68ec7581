#pragma once

#include "core/network/api_providers.h"
#include "data/auth/auth_repository.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::auth {

// The one AuthRepository, over the scope's ApiClient, device identity and timers.
inline const auto authRepositoryProvider = Provider<AuthRepository*>(QStringLiteral("authRepositoryProvider"), [](Ref& ref) {
    return std::make_unique<AuthRepository>(*ref.watch(network::apiClientProvider), ref.watch(device::deviceIdentityProvider),
                                            *ref.watch(timerFactoryProvider));
});

// The security questions to offer: asked once, then kept for the run.
inline const auto suggestedQuestionsProvider = FutureProvider<QStringList>(
    QStringLiteral("suggestedQuestionsProvider"),
    [](Ref& ref) -> QCoro::Task<QStringList> { co_return co_await ref.read(authRepositoryProvider)->suggestedQuestions(); });

}  // namespace tavirelo::auth
