/*
 * Defines the providers through which the rest of the program reaches the account side's service
 * objects. Each constant holds only a name and a factory; the object itself is made when a scope
 * runs that factory. Those built on the ApiClient share one template, which needs nothing of a
 * class but a constructor taking the client, while the reminder store has a factory of its own.
 */
#pragma once

// The account side's shared service objects: one repository each over the scope's ApiClient, and the
// shown-reminder store over the scope's database. Each is created on first read, kept while the scope
// lives, and rebuilt only when the client or the database is replaced.

#include "core/network/api_providers.h"
#include "data/account/account_deletion_api.h"
#include "data/account/me_repository.h"
#include "data/account/tv_repository.h"
#include "data/account/vip_reminder_store.h"
#include "data/comments/comment_repository.h"
#include "core/db/app_database_provider.h"
#include "data/donations/donate_repository.h"
#include "data/library/favorite_repository.h"
#include "data/library/history_repository.h"
#include "data/library/like_repository.h"
#include "data/library/progress_repository.h"
#include "data/notifications/notification_repository.h"
#include "data/payments/payment_repository.h"
#include "data/payments/vip_repository.h"
#include "data/releases/release_repository.h"
#include "data/shop/shop_repository.h"
#include "toolkit/scope/provider.h"

#include <memory>

namespace tavirelo {

namespace detail {
// A provider of a repository that holds the scope's ApiClient and nothing else.
template <typename Repository>
Provider<Repository*> apiRepositoryProvider(const char* name) {
    // The factory hands over a unique_ptr while readers get a plain pointer, so readers never
    // delete what they read. watch() records the dependency on the client: the repository keeps a
    // reference to it and has to be rebuilt when the client is replaced. apiClientProvider is
    // touched only when the factory runs, not while these globals are being initialised.
    return Provider<Repository*>(QString::fromLatin1(name), [](Ref& ref) {
        return std::make_unique<Repository>(*ref.watch(network::apiClientProvider));
    });
}
}  // namespace detail

// `inline` gives the whole program one provider object; a plain const here would make a separate
// one in each source file that includes this header.
inline const auto notificationRepositoryProvider =
    detail::apiRepositoryProvider<NotificationRepository>("notificationRepositoryProvider");
inline const auto commentRepositoryProvider = detail::apiRepositoryProvider<CommentRepository>("commentRepositoryProvider");
// AccountDeletionApi stores the client's address, so a pointer to it should be read again from the
// scope rather than kept across a change of client.
inline const auto accountDeletionApiProvider =
    detail::apiRepositoryProvider<AccountDeletionApi>("accountDeletionApiProvider");
inline const auto meRepositoryProvider = detail::apiRepositoryProvider<MeRepository>("meRepositoryProvider");
inline const auto tvRepositoryProvider = detail::apiRepositoryProvider<TvRepository>("tvRepositoryProvider");
inline const auto favoriteRepositoryProvider = detail::apiRepositoryProvider<FavoriteRepository>("favoriteRepositoryProvider");
inline const auto historyRepositoryProvider = detail::apiRepositoryProvider<HistoryRepository>("historyRepositoryProvider");
// HistoryEditRepository, like SpeedtestRepository below, has no include named after it and comes
// in through one of the others; check for both before removing an include that looks unneeded.
inline const auto historyEditRepositoryProvider =
    detail::apiRepositoryProvider<HistoryEditRepository>("historyEditRepositoryProvider");
inline const auto progressRepositoryProvider = detail::apiRepositoryProvider<ProgressRepository>("progressRepositoryProvider");
inline const auto likeRepositoryProvider = detail::apiRepositoryProvider<LikeRepository>("likeRepositoryProvider");
inline const auto vipRepositoryProvider = detail::apiRepositoryProvider<VipRepository>("vipRepositoryProvider");
inline const auto paymentRepositoryProvider = detail::apiRepositoryProvider<PaymentRepository>("paymentRepositoryProvider");
inline const auto shopRepositoryProvider = detail::apiRepositoryProvider<ShopRepository>("shopRepositoryProvider");
inline const auto donateRepositoryProvider = detail::apiRepositoryProvider<DonateRepository>("donateRepositoryProvider");
inline const auto releaseRepositoryProvider = detail::apiRepositoryProvider<ReleaseRepository>("releaseRepositoryProvider");
inline const auto speedtestRepositoryProvider =
    detail::apiRepositoryProvider<SpeedtestRepository>("speedtestRepositoryProvider");

// Written out because the constructor takes the database and a capacity, which the template cannot
// pass. It watches the database alone, so replacing the ApiClient leaves the store as it is.
inline const auto vipReminderStoreProvider = Provider<VipReminderStore*>(QStringLiteral("vipReminderStoreProvider"), [](Ref& ref) {
    return std::make_unique<VipReminderStore>(*ref.watch(db::appDatabaseProvider), VipReminderStore::kCapacity);
});

}  // namespace tavirelo
