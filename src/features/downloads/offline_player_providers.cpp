/*
 * Wires the offline player to the providers it depends on and decides when the ledger is sent. The
 * player gets callbacks that read the current service, ledger, user and API client at each call,
 * so it keeps working with whatever the scope holds then. One shared flush runs at creation, on a
 * network change to a usable kind and when the account comes online, and it does nothing unless
 * the user is online. Disposal goes the other way: the network connection is cut first, then the
 * player is closed while the ref can still reach the services.
 */
#include "features/downloads/offline_player_providers.h"

#include "core/network/api_providers.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/thumbnail_track.h"
#include "data/account/account_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/player/apple/presented_mpv_engine.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::downloads {

namespace {

bool onlineAccount(const std::optional<DownloadsUser>& user) { return user && !user->offline && !user->id.isEmpty(); }

}  // namespace

OfflineEngineFactory buildOfflineEngineFactory(Ref& ref) {
    // The Ref is copied because the lambdas outlive this call and must not hold the reference
    // parameter.
    const Ref current = ref;
    return [current]() -> std::unique_ptr<player::PlayerEngine> {
        // Runs for each engine made, so every offline start first asks the shared player to stop.
        player::stopSharedPlayerSoon(current.notifier(player::sharedPlayerControllerProvider));
        return std::make_unique<player::PresentedMpvEngine>(player::PresentedEngineOptions{
            .navigator = current.read(player::rootNavigatorGetterProvider),
            .offline = true,
            .thumbnailLoader = current.read(player::thumbnailTrackLoaderProvider),
            .makeEngine = [] {
                return std::make_unique<player::MpvPlayerEngine>(player::MpvEngineOptions{.localFiles = true});
            }});
    };
}

std::unique_ptr<OfflinePlayer> buildOfflinePlayer(Ref& ref) {
    const Ref current = ref;
    // Watched so that the player is made again with them; reached through the ref at each use, because a
    // rebuilt one is gone before this player's disposal records what was played.
    ref.watch(offlineTuviLedgerProvider);
    ref.watch(downloadsServiceProvider);
    const auto ledger = [current] { return current.read(offlineTuviLedgerProvider); };
    const auto canUseNet = [current] { return onlineAccount(current.read(downloadsUserProvider)); };
    // The captures live in the lambda object, not in the coroutine's frame, so everything taken
    // from them is read before the wait; id is a local and stays valid across it.
    const auto flushIfOnline = [current, ledger, canUseNet](std::optional<QString> userId) -> QCoro::Task<> {
        if (!canUseNet()) co_return;
        // The user can be dereferenced because canUseNet() has just found one and nothing suspends
        // in between.
        const QString id = userId ? *userId : current.read(downloadsUserProvider)->id;
        network::ApiClient* api = current.read(network::apiClientProvider);
        co_await ledger()->flush(*api, id);
    };
    auto player = std::make_unique<OfflinePlayer>(OfflinePlayerServices{
        .manager = ref.watch(offline::offlineManagerProvider),
        .service = [current] { return current.read(downloadsServiceProvider); },
        .makeEngine = ref.watch(offlineEngineFactoryProvider),
        .ledger = ledger,
        .flushIfOnline = flushIfOnline,
        .canUseNet = canUseNet,
        .reportProgress = [current](QString episodeId, qint64 positionSec, qint64 durationSec) -> QCoro::Task<> {
            ProgressRepository* progress = current.read(progressRepositoryProvider);
            const ProgressRepository::Update update{std::move(episodeId), positionSec, durationSec};
            co_await progress->put(update);
        },
        .clock = ref.watch(clockProvider)});

    const auto flushSoon = [flushIfOnline, canUseNet](std::optional<QString> userId) {
        if (canUseNet()) runDetached(flushIfOnline(std::move(userId)));
    };
    // Sends what an earlier player left in the ledger, if the account is online already.
    flushSoon(std::nullopt);
    offline::NetworkKindProvider* network = ref.read(offline::networkKindProvider);
    // The player is the context object, so the connection also ends with it.
    const QMetaObject::Connection networkChanges = QObject::connect(
        network, &offline::NetworkKindProvider::changed, player.get(), [flushSoon](offline::NetworkKind kind) {
            if (kind != offline::NetworkKind::none) flushSoon(std::nullopt);
        });
    ref.onDispose([networkChanges, closing = player.get()] {
        QObject::disconnect(networkChanges);
        closing->close();
    });
    ref.listen(downloadsUserProvider,
               [flushSoon](const std::optional<DownloadsUser>* previous, const std::optional<DownloadsUser>& next) {
                   // Only the step to online counts: a change that leaves an online user online
                   // sends nothing, while the first value or one after an offline user does.
                   const bool wasOnline = previous && *previous && !(*previous)->offline;
                   if (onlineAccount(next) && !wasOnline) flushSoon(next->id);
               });
    return player;
}

}  // namespace tavirelo::downloads
