/*
 * Keeps the title page's view data in step with its providers and runs the page's actions.
 * Provider listeners store what they hear in fields and post one queued update; update() first
 * settles which title- and viewer-bound providers to follow, then show() rebuilds the view data
 * from those fields and emits changed() if something differs. Actions that wait run as detached
 * coroutines: they take a life token and the view context before waiting and test both afterwards
 * before they touch the page. Alias, view and router may be set before a scope is attached;
 * start() then begins the following.
 */
#include "features/movie/title_page_state.h"

#include "core/device/host_os.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_exception.h"
#include "data/account/account_providers.h"
#include "data/catalog/catalog_providers.h"
#include "data/format/formatting.h"
#include "data/session/signed_in_provider.h"
#include "features/auth/auth_redirect.h"
#include "features/auth/qml_view_context.h"
#include "features/library/favorites_controller.h"
#include "features/movie/movie_download_handler.h"
#include "features/movie/title_download_handler.h"
#include "features/movie/title_providers.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/next_turn.h"
#include "toolkit/router/routes.h"
#include "ui/dialogs/snack_bar.h"

#include <QtCore/QDebug>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;
using player::SharedPlayerController;
using player::SharedPlayerState;

namespace {

constexpr int kSnackMs = 3000;
const QString kBuyVip = u"/mua-vip?from=movie"_s;
const QString kFailed = u"Có lỗi xảy ra. Thử lại sau."_s;

QString failureText(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    return api ? api->message() : kFailed;
}

// Resolves once the alias's record has settled, loaded or failed (the page shows a failure itself).
QCoro::Task<bool> settledRecord(QPointer<ProviderScope> scope, QString alias) {
    // Scope and alias come by value, so the wait does not depend on the page object. Without a
    // scope there is nothing to wait for and the task ends at once with false.
    if (!scope) co_return false;
    const auto record = movieDetailProvider(alias);
    try {
        co_await scope->future(record);
    } catch (...) {
    }
    co_return true;
}

}  // namespace

QVariantMap titleFailureView(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    const QString message = api ? api->message() : QString();
    // Tested before the network case and the general one: a missing title is the one failure that
    // offers no retry, since asking again would not bring it back.
    if (api && (api->statusCode() == 404 || api->code() == u"NOT_FOUND"_s)) {
        return {{u"kind"_s, u"notFound"_s},
                {u"title"_s, u"Không tìm thấy phim"_s},
                {u"detail"_s, u"Phim có thể đã bị gỡ hoặc chưa có tập nào."_s},
                {u"message"_s, message},
                {u"canRetry"_s, false}};
    }
    if (api && api->isNetwork()) {
        return {{u"kind"_s, u"network"_s},
                {u"title"_s, u"Không có kết nối mạng"_s},
                {u"detail"_s, u"Kiểm tra Wi-Fi hoặc dữ liệu di động rồi thử lại."_s},
                {u"message"_s, message},
                {u"canRetry"_s, true}};
    }
    // Takes the remaining service failures and exceptions that are no ApiException; for the latter
    // message is empty, and so is the detail line.
    return {{u"kind"_s, u"general"_s},
            {u"title"_s, u"Không tải được phim"_s},
            {u"detail"_s, message},
            {u"message"_s, message},
            {u"canRetry"_s, true}};
}

void MovieDetailPageState::attach(ProviderScope& scope) {
    // The first scope wins: one attached by hand stays when componentComplete later finds the
    // page's own, and the listeners are not set up twice.
    if (scope_) return;
    scope_ = &scope;
    start();
}

void MovieDetailPageState::componentComplete() {
    // With no scope found, scope_ stays null: update() returns early and the status stays
    // "loading".
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "movie: giao diện chưa được gắn với phạm vi provider";
}

void MovieDetailPageState::start() {
    viewerListener_ = scope_->listen(
        auth::signedInProvider,
        [this](const std::optional<std::optional<auth::SignedIn>>& previous, const std::optional<auth::SignedIn>& next) {
            // Viewers are compared by user id, with signed out as nullopt. Signing in or out
            // therefore counts as another viewer, while changed data of the same user keeps the
            // like overrides. An empty outer optional in previous means no earlier value was
            // heard, so nothing is reset then.
            const auto idOf = [](const std::optional<auth::SignedIn>& viewer) {
                return viewer ? std::optional<QString>(viewer->user.id) : std::nullopt;
            };
            viewer_ = next;
            // Another viewer: the record says whether they like the title.
            if (previous && idOf(*previous) != idOf(next)) {
                likedOverride_.reset();
                likeCountOverride_.reset();
                scope_->invalidate(movieDetailProvider(alias_));
            }
            scheduleUpdate();
        },
        true);
    featuresListener_ = scope_->listen(
        movieFeaturesProvider,
        [this](const config::ConfigFeatures& features) {
            features_ = features;
            scheduleUpdate();
        },
        true);
    supportedListener_ = scope_->listen(
        player::sharedPlayerSupportedProvider,
        [this](bool supported) {
            playerSupported_ = supported;
            scheduleUpdate();
        },
        true);
    playerListener_ = scope_->listen(
        player::sharedPlayerControllerProvider,
        [this](const std::optional<std::optional<SharedPlayerState>>& previous, const std::optional<SharedPlayerState>& next) {
            // No earlier value and no earlier player are the same to onPlayer, so the two
            // optionals are flattened into one.
            onPlayer(previous.value_or(std::nullopt), next);
        },
        true);
    followRecord();
    // Builds the first view data now instead of leaving it to a posted update.
    update();
}

void MovieDetailPageState::setAlias(const QString& alias) {
    if (alias == alias_) return;
    alias_ = alias;
    emit aliasChanged();
    // Before a scope is attached the alias is just stored; start() follows its record later.
    if (!scope_) return;
    // The busy flags stay: their requests still end on this page.
    likedOverride_.reset();
    // Like state and chosen range belong to the former title and would otherwise show on the new
    // one.
    likeCountOverride_.reset();
    chosenRange_.reset();
    followRecord();
    update();
}

void MovieDetailPageState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit changed();
}

void MovieDetailPageState::setRouter(QObject* router) {
    auto* next = qobject_cast<router::Router*>(router);
    if (next == router_) return;
    // Cut before router_ changes, so the former router's page changes no longer update this page.
    // An object that is not a Router casts to null and leaves the page without one.
    disconnect(routerPages_);
    router_ = next;
    if (next) routerPages_ = connect(next, &router::Router::pagesChanged, this, [this] { update(); });
    update();
}

void MovieDetailPageState::followRecord() {
    const auto record = movieDetailProvider(alias_);
    // A record kept from an earlier visit shows at once while it loads again.
    if (scope_->exists(record) && scope_->read(record).hasValue()) scope_->invalidate(record);
    // Drops the former title's record before the new one is heard. Otherwise movieId() and the
    // view data could pair the new alias with the old record.
    record_ = AsyncValue<MovieDetail>::loading();
    recordListener_ = scope_->listen(
        record,
        [this](const AsyncValue<MovieDetail>& value) {
            record_ = value;
            scheduleUpdate();
        },
        true);
}

// Listeners hear of a change while its provider is being built, when following another provider that reads
// it would be a cycle: what they heard is shown on the next turn, once for all of them.
void MovieDetailPageState::scheduleUpdate() {
    if (updatePosted_) return;
    updatePosted_ = true;
    // Qt drops the queued call if this object is destroyed first, so the lambda may use this
    // freely.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before update(), so that a change heard while it runs can post another turn.
            updatePosted_ = false;
            update();
        },
        Qt::QueuedConnection);
}

void MovieDetailPageState::update() {
    if (!scope_) return;
    // Must come before show(): it clears progress, favourite and price when what they belong to
    // has changed, and show() reads those fields.
    followTitle();
    show();
}

// The viewer's progress and favourite flag while signed in, the VIP price only for a viewer who could buy.
void MovieDetailPageState::followTitle() {
    const QString id = movieId();
    // Empty while signed out or before the record has loaded, since the title's id comes from the
    // record and not from the alias. An empty key closes the listener.
    const std::optional<QString> key = signedIn() && !id.isEmpty() ? std::optional(id) : std::nullopt;
    if (key != progressOf_) {
        progressOf_ = key;
        // Reset before following, so the values of the former key are not shown while the new ones
        // load.
        progress_.clear();
        follow(progressListener_, key.has_value(), movieProgressProvider(key.value_or(QString())),
               [this](const AsyncValue<ProgressMap>& value) { progress_ = value.valueOr(ProgressMap()); });
    }
    if (key != favoriteOf_) {
        favoriteOf_ = key;
        favorite_ = false;
        follow(favoriteListener_, key.has_value(), movieFavoriteProvider(key.value_or(QString())),
               [this](const AsyncValue<bool>& value) { favorite_ = value.hasValue() && value.value(); });
    }
    // With payments off, or for a VIP viewer, the price is neither followed nor kept.
    const bool priced = signedIn() && !isVipViewer(viewer_) && features_.payments;
    if (priced != followsPrice_) {
        followsPrice_ = priced;
        vipPrice_.reset();
        follow(priceListener_, priced, movieVipPriceProvider,
               [this](const AsyncValue<std::optional<qint64>>& value) { vipPrice_ = value.valueOr(std::nullopt); });
    }
}

void MovieDetailPageState::show() {
    std::optional<MovieDetailViewData> data;
    // A variant holding nullptr reaches QML as null, which the page tests for; an invalid variant
    // would be undefined.
    QVariant viewData = QVariant::fromValue(nullptr);
    QVariant failure = QVariant::fromValue(nullptr);
    QString status = u"loading"_s;
    if (record_.hasValue()) {
        data = buildMovieDetailViewData(MovieDetailInputs{.detail = record_.value(),
                                                          .alias = alias_,
                                                          .viewer = viewer_,
                                                          .features = features_,
                                                          .progress = progress_,
                                                          .tv = onTv(),
                                                          .favorite = favorite_,
                                                          .vipPrice = vipPrice_,
                                                          .likedOverride = likedOverride_,
                                                          .likeCountOverride = likeCountOverride_,
                                                          .likeBusy = likeBusy_,
                                                          .favoriteBusy = favoriteBusy_,
                                                          .chosenRange = chosenRange_,
                                                          .player = playerSupported_ ? player_ : std::nullopt,
                                                          .canPop = canPop()});
        viewData = data->toVariant();
        status = u"ready"_s;
    }
    // Not an else: after a failed reload the record can hold both its old value and the error. The
    // view data then stays while the status turns from "ready" to "error".
    if (record_.hasError()) {
        failure = titleFailureView(record_.error());
        status = u"error"_s;
    }
    // Stored before the comparison below, so actions such as watchTarget() and like() work on the
    // newest data even when no signal follows.
    data_ = std::move(data);
    const bool retrying = record_.hasError() && record_.isLoading();
    const bool canPop = this->canPop();
    // Bindings are left alone when nothing they can read has changed. canPop is compared with the
    // last announced value, because its getter asks the router directly.
    if (viewData == viewData_ && status == status_ && failure == failure_ && retrying == retrying_ && canPop == canPop_)
        return;
    viewData_ = viewData;
    status_ = status;
    failure_ = failure;
    retrying_ = retrying;
    canPop_ = canPop;
    emit changed();
}

void MovieDetailPageState::onPlayer(const std::optional<SharedPlayerState>& previous,
                                    const std::optional<SharedPlayerState>& next) {
    player_ = next;
    // The player of this title closed or moved on (not a change of full screen): its session saved where the
    // viewer stopped once it is released.
    const bool ours = previous && previous->alias == alias_;
    // Going from episode 3 to 4 of this title, or closing the player, starts the refresh. The same
    // alias and episode with another player state does not, nor does a player opening where there
    // was none.
    if (ours && !(next && next->alias == alias_ && next->episodeId == previous->episodeId)) runDetached(progressAfterPlayer());
    scheduleUpdate();
}

QCoro::Task<> MovieDetailPageState::progressAfterPlayer() {
    const AliveToken alive = life_.alive();
    const QPointer<SharedPlayerController> controller(scope_->notifier(player::sharedPlayerControllerProvider));
    // The order matters: the listener's turn ends first, then the release is awaited, and the
    // progress is invalidated last. Asking for it earlier could load the position from before the
    // session saved.
    co_await nextTurn();
    if (!alive || !controller) co_return;
    const network::Latch released = controller->lastRelease();
    co_await released.wait();
    // The token is tested first, since the other two conditions use members of a page that may
    // have been destroyed during the wait.
    if (!alive || !context()->mounted() || !record_.hasValue()) co_return;
    scope_->invalidate(movieProgressProvider(movieId()));
}

// Returns a copy, so a coroutine can keep the episode while the record reloads. An unknown id or
// an unloaded record gives nullopt, on which the callers do nothing.
std::optional<Episode> MovieDetailPageState::episodeOf(const QString& episodeId) const {
    if (!record_.hasValue()) return std::nullopt;
    for (const Episode& episode : record_.value().episodes)
        if (episode.id == episodeId) return episode;
    return std::nullopt;
}

std::shared_ptr<ViewContext> MovieDetailPageState::context() const { return viewContextOf(view_, router_); }

bool MovieDetailPageState::onTv() const { return layout::kxLayoutOf(view_) == layout::AppLayout::tv; }

void MovieDetailPageState::snack(const QString& text) const { ui::showSnackBar(view_, text, kSnackMs); }

void MovieDetailPageState::push(const QString& location) const {
    if (router_) router_->push(location, QJSValue());
}

// Sign-in comes back to this page.
void MovieDetailPageState::signIn() const { push(auth::pathWithFrom(u"/dang-nhap"_s, Routes::movie(alias_))); }

void MovieDetailPageState::watchEpisode(const QString& episodeId) {
    if (const std::optional<Episode> episode = episodeOf(episodeId)) runDetached(play(*episode));
}

void MovieDetailPageState::watchTarget() {
    if (data_ && data_->watchTarget) runDetached(play(data_->watchTarget->episode));
}

QCoro::Task<> MovieDetailPageState::play(Episode episode) {
    if (!scope_) co_return;
    // Read at the tap: the view may be a turn behind.
    const std::optional<auth::SignedIn> viewer = scope_->read(auth::signedInProvider);
    // Both refusals end the call: after sign-in or the VIP prompt the episode does not start by
    // itself.
    switch (watchGate(isVipViewer(viewer), scope_->read(movieFeaturesProvider).flag(u"freeHls"_s), viewer.has_value())) {
    case PlayGate::login:
        signIn();
        co_return;
    case PlayGate::vip:
        co_await askForVip();
        co_return;
    case PlayGate::allowed:
        break;
    }
    if (scope_->read(player::sharedPlayerSupportedProvider)) {
        // The range selector follows the playing episode again.
        chosenRange_.reset();
        scope_->notifier(player::sharedPlayerControllerProvider)->play(alias_, episode.id);
        // Shows the cleared range now, without relying on a player change being heard.
        update();
        co_return;
    }
    if (!router_ || !record_.hasValue()) co_return;
    // What is needed after the wait is copied into locals here. The id stays that of the title
    // that was played, even if the page's alias changes meanwhile.
    const AliveToken alive = life_.alive();
    const std::shared_ptr<ViewContext> context = this->context();
    ProviderScope* scope = scope_;
    const QString movieId = this->movieId();
    const QString location = Routes::watchEpisode(alias_, episode.id);
    co_await router_->push(location);
    if (!alive || !context->mounted()) co_return;
    scope->invalidate(movieProgressProvider(movieId));
}

QCoro::Task<> MovieDetailPageState::askForVip() {
    // The TV layout shows its own dialog, so this just signals and asks nothing here.
    if (onTv()) {
        emit vipDialogRequested();
        co_return;
    }
    // With payments off there is no purchase to offer, so a snack bar replaces the question.
    if (!features_.payments) {
        snack(device::vipUpsellText(u"Cần VIP để xem và tải phim. Mua VIP trong app sắp mở"_s, u"Phim này dành cho tài khoản VIP"_s));
        co_return;
    }
    const AsyncValue<std::optional<qint64>> price = scope_->read(movieVipPriceProvider);
    // A price that is not loaded, has failed or is absent leaves monthly empty, and the question
    // is asked without an amount rather than delayed.
    const std::optional<qint64> monthly = price.valueOr(std::nullopt);
    const ConfirmQuestion question{
        .title = u"Cần VIP để xem và tải phim"_s,
        .message = monthly ? u"Lên VIP từ "_s + formatVnd(*monthly) + u"/tháng để xem phim 4K và tải về máy."_s
                           : u"Lên VIP để xem phim 4K và tải về máy."_s,
        .confirmLabel = u"Lên VIP"_s,
        .cancelLabel = u"Để sau"_s};
    const AliveToken alive = life_.alive();
    const std::shared_ptr<ViewContext> context = this->context();
    const bool confirmed = co_await context->confirm(question);
    // The page is opened through the context taken before the question, once the answer is yes and
    // the page is still there.
    if (confirmed && alive && context->mounted()) context->push(kBuyVip);
}

// The download and outside-player gate: true when the viewer may go on, else sign-in or the VIP prompt.
bool MovieDetailPageState::mayDownload() {
    switch (downloadGate(isVipViewer(viewer_), signedIn())) {
    case PlayGate::login:
        signIn();
        return false;
    case PlayGate::vip:
        // The prompt runs detached and false is returned at once, so agreeing to buy does not
        // resume the download.
        runDetached(askForVip());
        return false;
    case PlayGate::allowed:
        break;
    }
    return true;
}

// The handler applies the gate again on its own: it serves the watch screens too.
void MovieDetailPageState::downloadEpisode(const QString& episodeId) {
    const std::optional<Episode> episode = episodeOf(episodeId);
    // The episode is checked first, so an unknown id raises no sign-in or VIP prompt. A found
    // episode also means record_ has a value, which the next line needs.
    if (!episode || !mayDownload()) return;
    runDetached(scope_->read(movieDownloadHandlerProvider)->onDownloadEpisode(view_, record_.value(), *episode));
}

void MovieDetailPageState::openExternal(const QString& episodeId) {
    const std::optional<Episode> episode = episodeOf(episodeId);
    if (episode && mayDownload()) runDetached(showExternalPlayerSheet(view_, record_.value(), *episode));
}

// No gate of its own: the layout offers it only to VIP viewers.
void MovieDetailPageState::downloadUnwatched() {
    if (!record_.hasValue()) return;
    // The whole progress, not the view's: a viewer without access still has watched what they watched.
    QList<Episode> episodes = unwatchedEpisodes(record_.value().episodes, progress_);
    episodes.removeIf([](const Episode& episode) { return !canOfferDownload(episode); });
    // An empty list gets a message and does not reach the handler.
    if (episodes.isEmpty()) snack(u"Bạn đã xem hết các tập"_s);
    else runDetached(scope_->read(movieDownloadHandlerProvider)->onDownloadEpisodes(view_, record_.value(), episodes));
}

void MovieDetailPageState::buyVip() { push(kBuyVip); }

void MovieDetailPageState::toggleLike() { runDetached(like()); }

// Optimistic: the new state shows at once; the service's answer decides, a failure puts it back.
QCoro::Task<> MovieDetailPageState::like() {
    if (!signedIn()) {
        signIn();
        co_return;
    }
    // A second tap during a running request is dropped, and without view data there is no state to
    // toggle from.
    if (likeBusy_ || !data_) co_return;
    // Copied out because update() below replaces data_ with the optimistic state, while the
    // rollback needs the values shown before the tap.
    const bool before = data_->liked;
    const qint64 countBefore = data_->likeCount;
    likeBusy_ = true;
    likedOverride_ = !before;
    // From 41 a like shows 42 and an unlike 40; an unlike at 0 stays at 0 instead of going
    // negative.
    likeCountOverride_ = before ? std::max<qint64>(countBefore - 1, 0) : countBefore + 1;
    update();

    const AliveToken alive = life_.alive();
    const std::shared_ptr<ViewContext> context = this->context();
    ProviderScope* scope = scope_;
    const QString movieId = this->movieId();
    std::optional<LikeToggleResult> result;
    std::exception_ptr failure;
    try {
        result = co_await scope->read(likeRepositoryProvider)->toggle(movieId);
    } catch (...) {
        // Kept for later instead of handled here, so that one check of the page's life covers both
        // outcomes.
        failure = std::current_exception();
    }
    if (!alive || !context->mounted()) co_return;
    if (result) {
        likedOverride_ = result->liked;
        // The service kept the state as it was: so is the count.
        if (result->liked == before) likeCountOverride_ = countBefore;
        // A gain of 5 is added to the session's count in the background and shown as "+5 tu vi"; a
        // gain of 0 shows nothing.
        if (result->tuviGained > 0) {
            runDetached(scope->notifier(auth::sessionControllerProvider)->addTuvi(result->tuviGained));
            snack(u"+"_s + QString::number(result->tuviGained) + u" tu vi"_s);
        }
    } else {
        // The rollback sets the overrides to the earlier values instead of clearing them, so the
        // page shows exactly what it did before the tap.
        likedOverride_ = before;
        likeCountOverride_ = countBefore;
        snack(failureText(failure));
    }
    likeBusy_ = false;
    update();
}

void MovieDetailPageState::toggleFavorite() { runDetached(favourite()); }

QCoro::Task<> MovieDetailPageState::favourite() {
    if (!signedIn()) {
        signIn();
        co_return;
    }
    // There is no override as with likes: the shown flag comes from the favourite listener, and
    // this method adds the busy state and the messages.
    if (favoriteBusy_ || !record_.hasValue()) co_return;
    favoriteBusy_ = true;
    update();
    const AliveToken alive = life_.alive();
    const std::shared_ptr<ViewContext> context = this->context();
    // Read before the wait, because the layout is taken from the view, which may be gone
    // afterwards.
    const bool tv = onTv();
    ProviderScope* scope = scope_;
    const auto flag = movieFavoriteProvider(movieId());
    // Three outcomes: empty means the toggle failed, true that the title was added, false that it
    // was removed. Test now for success before reading *now.
    std::optional<bool> now;
    std::exception_ptr failure;
    try {
        // The notifier rolls its flag back itself when the service refuses.
        now = co_await scope->notifier(flag)->toggle();
    } catch (...) {
        failure = std::current_exception();
    }
    // The favourites list is read again, also when this page has gone meanwhile.
    if (now && tv) scope->invalidate(library::favoritesControllerProvider);
    if (!alive || !context->mounted()) co_return;
    // TV shows one fixed failure text for 4 seconds; other layouts show the service's own message
    // where there is one.
    if (tv) {
        if (now) snack(*now ? u"Đã thêm vào yêu thích"_s : u"Đã bỏ yêu thích"_s);
        else ui::showSnackBar(view_, u"Không cập nhật được yêu thích. Thử lại sau."_s, 4000);
    } else if (now) {
        snack(*now ? u"Đã thêm vào yêu thích"_s : u"Đã bỏ khỏi yêu thích"_s);
    } else {
        snack(failureText(failure));
    }
    favoriteBusy_ = false;
    update();
}

// The gallery and comments routes need just the alias, so they open even before the record has
// loaded.
void MovieDetailPageState::openImage(int index) { push(Routes::movieGallery(alias_, index)); }

void MovieDetailPageState::openGallery() { push(Routes::movieGallery(alias_)); }

void MovieDetailPageState::openComments() { push(Routes::movieComments(alias_)); }

void MovieDetailPageState::openStory() {
    // The story's address comes from the record, so nothing happens before it has loaded or for a
    // title without a story.
    if (record_.hasValue() && record_.value().story) push(Routes::story(record_.value().story->slug));
}

void MovieDetailPageState::selectRange(int index) {
    // Holds until the alias changes or an episode is started in the shared player.
    chosenRange_ = index;
    update();
}

void MovieDetailPageState::back() {
    if (!router_) return;
    // With no page beneath, as when the title was opened directly, back leads to the home page
    // instead of doing nothing.
    if (router_->canPop()) router_->pop();
    else router_->go(u"/"_s);
}

QCoro::QmlTask MovieDetailPageState::refresh() {
    if (scope_) {
        // Invalidated before the wait in settledRecord, so that it covers the new load and not the
        // one already settled.
        scope_->invalidate(movieDetailProvider(alias_));
        // Progress and favourite are keyed by the title's id, which is unknown until a record has
        // loaded.
        if (record_.hasValue()) {
            scope_->invalidate(movieProgressProvider(movieId()));
            scope_->invalidate(movieFavoriteProvider(movieId()));
        }
    }
    return settledRecord(scope_, alias_);
}

QCoro::QmlTask MovieDetailPageState::retry() {
    if (scope_) scope_->invalidate(movieDetailProvider(alias_));
    return settledRecord(scope_, alias_);
}

}  // namespace tavirelo::movie
