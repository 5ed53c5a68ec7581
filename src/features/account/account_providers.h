#pragma once

// What the account pages read: the configuration's switches and limits (their defaults while no
// configuration is loaded) and the previews of the viewer's data. The previews are disposed when no view
// watches them, so a page shown again fetches them again; each failure is the provider's error.
//
//     Watch { provider: "accountDevicesProvider" }   // [{ id, title, meta, current, ... }]

#include "core/config/app_config_provider.h"
#include "data/account/account_providers.h"
#include "data/auth/auth_providers.h"
#include "data/library/favorite_repository.h"
#include "data/library/history_repository.h"
#include "data/notifications/notification_repository.h"
#include "data/payments/payment_repository.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::account {

inline const auto accountFeaturesProvider = Provider<config::ConfigFeatures>("accountFeaturesProvider", [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() ? loaded.value().config.features : config::ConfigFeatures{};
});

inline const auto accountLimitsProvider = Provider<config::ConfigLimits>("accountLimitsProvider", [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() ? loaded.value().config.limits : config::ConfigLimits{};
});

inline const auto accountFavoritesProvider = FutureProvider<QList<FavoriteItem>>(
    "accountFavoritesProvider",
    [](Ref& ref) -> QCoro::Task<QList<FavoriteItem>> { co_return co_await ref.watch(favoriteRepositoryProvider)->list(); },
    AutoDispose);

inline const auto accountPaymentsProvider = FutureProvider<QList<PaymentOrder>>(
    "accountPaymentsProvider",
    [](Ref& ref) -> QCoro::Task<QList<PaymentOrder>> { co_return co_await ref.watch(paymentRepositoryProvider)->history(); },
    AutoDispose);

inline constexpr qint64 kAccountHistoryLimit = 12;
inline const auto accountHistoryProvider = FutureProvider<HistoryPage>(
    "accountHistoryProvider",
    [](Ref& ref) -> QCoro::Task<HistoryPage> {
        co_return co_await ref.watch(historyRepositoryProvider)->list(kAccountHistoryLimit, 1);
    },
    AutoDispose);

inline const auto accountNotificationsProvider = FutureProvider<NotificationPage>(
    "accountNotificationsProvider",
    [](Ref& ref) -> QCoro::Task<NotificationPage> { co_return co_await ref.watch(notificationRepositoryProvider)->list(1); },
    AutoDispose);

inline const auto accountDevicesProvider = FutureProvider<QList<auth::AuthDevice>>(
    "accountDevicesProvider",
    [](Ref& ref) -> QCoro::Task<QList<auth::AuthDevice>> { co_return co_await ref.watch(auth::authRepositoryProvider)->devices(); },
    AutoDispose);

// The security page's current question and the service's suggestions; a failure is not retried by itself.
inline const auto securityQuestionInfoProvider = FutureProvider<auth::SecurityQuestionInfo>(
    "securityQuestionInfoProvider",
    [](Ref& ref) -> QCoro::Task<auth::SecurityQuestionInfo> {
        co_return co_await ref.watch(auth::authRepositoryProvider)->securityQuestion();
    },
    AutoDispose);

}  // namespace tavirelo::account
