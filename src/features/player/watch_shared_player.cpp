// The watch page as the in-page player's host builds it: it holds the shared player's release from its start
// to its session's disposal, follows the host's inputs (a new playback starts again, a placement change or
// its own episode move does not) and publishes what the frames show whenever that changes.

#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/watch_rules.h"
#include "features/player/watch_screen_model.h"

#include <QtCore/QTimer>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

QString joinedTitle(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty()) shown.append(part);
    return shown.join(u" · "_s);
}

}  // namespace

void WatchScreenModel::attachShared(ProviderScope& scope) {
    sharedCtl_ = scope.notifier(sharedPlayerControllerProvider);
    sharedViews_ = scope.read(sharedPlaybackViewProvider);
    inputs_ = given_;
    alias_ = given_.alias;
    episodeId_ = given_.episodeId;
    if (!embedded_) return;
    release_ = sharedCtl_->holdRelease();
    connect(this, &WatchScreenModel::changed, this, &WatchScreenModel::publish);
}

void WatchScreenModel::setEpisodeId(const QString& episodeId) { setInput(&Inputs::episodeId, episodeId); }

void WatchScreenModel::setTitleAlias(const QString& alias) { setInput(&Inputs::alias, alias); }

void WatchScreenModel::setInput(QString Inputs::*field, const QString& value) {
    if (given_.*field == value) return;
    given_.*field = value;
    inputsChanged();
}

void WatchScreenModel::setSerial(int serial) {
    if (given_.serial == serial) return;
    given_.serial = serial;
    inputsChanged();
}

void WatchScreenModel::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    emit changed();
}

// The host sets its inputs one by one: they are taken together on a later turn. Before the start they are
// simply the first inputs.
void WatchScreenModel::inputsChanged() {
    if (!scope_ || inputsPending_) return;
    inputsPending_ = true;
    QTimer::singleShot(0, this, [this] { applyInputs(); });
}

void WatchScreenModel::applyInputs() {
    inputsPending_ = false;
    const Inputs previous = std::exchange(inputs_, given_);
    if (!embedded_ || !mounted()) return;
    if (given_.alias == previous.alias && given_.serial == previous.serial) return;
    const bool running = std::holds_alternative<Loading>(phase_) || std::holds_alternative<Playing>(phase_);
    if (given_.alias == previous.alias && given_.episodeId == episodeId_ && running) return;
    alias_ = given_.alias;
    episodeId_ = given_.episodeId;
    audioEpisodeId_.reset();
    exiting_ = false;
    start();
}

SharedPlaybackView WatchScreenModel::sharedView() {
    const QPointer<WatchScreenModel> self(this);
    SharedPlaybackView view;
    view.title = joinedTitle({detail_ ? detail_->card.title : QString(), episode_ ? episode_->title : QString()});
    view.onRetry = [self] {
        if (self) self->retry();
    };
    view.onClose = [self] {
        if (self) self->detach(self->leave(), "leave");
    };
    if (showsPlayer()) {
        view.phase = SharedPhase::playing;
        view.engine = desktopEngine();
        view.canRetry = true;
        if (selection_) view.variants = playerVariantOptions(*selection_);
        view.variantId = selectedVariantId();
        view.onSelectVariant = [self](const PlayerVariantOption& option) {
            if (self) self->detach(self->selectVariant(option), "variant");
        };
        if (errorFallback()) {
            view.onSwitchAfterError = [self] {
                if (self) self->switchAfterError();
            };
        }
        view.upNext = upNext_;
    } else if (std::holds_alternative<Stopped>(phase_)) {
        view.phase = SharedPhase::stopped;
        view.message = sharedFallbackMessage(SharedPhase::stopped);
        view.canRetry = true;
    } else if (const auto* failed = std::get_if<Failed>(&phase_)) {
        view.phase = SharedPhase::failed;
        view.message = failed->message.isEmpty() ? playFailedTitle(failed->code) : failed->message;
        view.canRetry = failed->retryable;
    } else if (const auto* vip = std::get_if<Vip>(&phase_)) {
        view.phase = SharedPhase::vip;
        view.message = vip->message.isEmpty() ? sharedFallbackMessage(SharedPhase::vip) : vip->message;
        view.canRetry = true;
        if (paymentsEnabled_) {
            view.onBuyVip = [self] {
                if (self) self->buyVip();
            };
        }
    } else {
        view.phase = SharedPhase::loading;
        view.canRetry = true;
    }
    return view;
}

// Compared on every change; a new view reaches the frames on a later turn, never while QML is updating.
void WatchScreenModel::publish() {
    if (!embedded_ || !mounted()) return;
    SharedPlaybackView view = sharedView();
    if (lastView_ && *lastView_ == view) return;
    const auto published = std::make_shared<const SharedPlaybackView>(std::move(view));
    lastView_ = published;
    QTimer::singleShot(0, this, [this, published] {
        if (mounted() && lastView_ == published && sharedViews_) sharedViews_->set(*published);
    });
}

// The next player waits for this release; the frames stop showing what this page published.
void WatchScreenModel::releaseShared(QCoro::Task<> disposal) {
    if (sharedCtl_) sharedCtl_->noteReleased(std::move(disposal), release_);
    else runDetached(std::move(disposal));
    if (!lastView_ || !sharedViews_) return;
    QTimer::singleShot(0, sharedViews_, [views = sharedViews_, last = lastView_] {
        if (views && views->value() == *last) views->set(std::nullopt);
    });
}

}  // namespace tavirelo::player
