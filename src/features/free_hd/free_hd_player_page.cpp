/*
 * Runs a full-screen player page: it takes an episode, picks a source and hands the player screen
 * one complete set of inputs. Attaching a screen, a change of engine and a move to another source
 * all go through pushInputs, which does nothing until both a screen and a source index exist. A
 * playback error moves the index forward by one and opens that source on the next event loop turn.
 * Once the page has left, no event is followed and no inputs are pushed.
 */
#include "features/free_hd/free_hd_player_page.h"

#include "core/player/thumbnail_track.h"
#include "features/free_hd/free_hd_rules.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/windows/desktop_player_engine_provider.h"
#include "features/player/windows/win_player_screen_model.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>
#include <QtQuick/QQuickWindow>

namespace tavirelo {

FreeHdPlayerPageState::~FreeHdPlayerPageState() { QObject::disconnect(events_); }

void FreeHdPlayerPageState::componentComplete() {
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!scope) {
        qWarning().noquote() << "free-hd: trang phát chưa được gắn với phạm vi provider";
        return;
    }
    start(*scope, scope->read(freeHdPlayerHandoffProvider)->take());
}

void FreeHdPlayerPageState::start(ProviderScope& scope, std::optional<FreeHdPlayerArgs> args) {
    if (scope_) return;
    // Scope, args and index are set before the engine is listened to, because follow leads to
    // pushInputs, which reads all three.
    scope_ = &scope;
    args_ = std::move(args);
    index_ = args_ ? freeHdStartIndex(*args_) : std::nullopt;
    // Only one player plays: the in-page one stops right after the current frame.
    player::stopSharedPlayerSoon(scope.notifier(player::sharedPlayerControllerProvider));
    engineListener_ = scope.listen(
        player::desktopPlayerEngineProvider, [this](player::DesktopPlayerEngine* engine) { follow(engine); }, true);
    emit changed();
}

QString FreeHdPlayerPageState::sourceLabel() const {
    return index_ ? freeHdSourceLabel(args_->sources.at(*index_)) : QString();
}

void FreeHdPlayerPageState::follow(player::DesktopPlayerEngine* engine) {
    if (engine == engine_) return;
    // The former engine's connection goes first; with both connected, an error of the old engine
    // would also move the source on.
    QObject::disconnect(events_);
    engine_ = engine;
    if (engine && !left_)
        events_ = connect(engine, &player::PlayerEngine::event, this, &FreeHdPlayerPageState::onEvent);
    pushInputs();
}

void FreeHdPlayerPageState::attach(player::WinPlayerScreenModel* screen) {
    screen_ = screen;
    // Made once, for the window of the first view that has one. A view not yet in a window leaves
    // it null, and a later attach tries again.
    if (screen && screen->view() && screen->view()->window() && !fullscreen_)
        fullscreen_ = std::make_unique<player::NativeWindowFullscreen>(screen->view()->window());
    pushInputs();
}

void FreeHdPlayerPageState::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit changed();
}

void FreeHdPlayerPageState::leave() {
    left_ = true;
    QObject::disconnect(events_);
    emit changed();
}

void FreeHdPlayerPageState::onEvent(const player::PlayerEvent& event) {
    // An error that comes while another page covers this one leaves the index where it is.
    if (!shown() || !index_ || !std::holds_alternative<player::PlayerError>(event)) return;
    // With three sources, failures move the index 0, 1, 2; a failure at 2 finds no next one and
    // the index stays at 2.
    const std::optional<int> next = nextSourceIndex(args_->sources, *index_);
    if (!next) return;
    index_ = next;
    pushInputs();
    emit changed();
    // On the next turn: the engine finishes with the failed load after reporting it, and a load started
    // inside its report would fail with it.
    QMetaObject::invokeMethod(
        this,
        [this, next] {
            // The state may have changed since the call was queued. If two errors move the index
            // from 0 to 1 to 2 within one turn, the call for 1 no longer matches and only the call
            // for 2 opens.
            if (!shown() || index_ != next) return;
            if (player::DesktopPlayerEngine* engine = scope_->read(player::desktopPlayerEngineProvider))
                runDetached(engine->open(freeHdPlaybackRequest(*args_, *next)));
        },
        Qt::QueuedConnection);
}

void FreeHdPlayerPageState::pushInputs() {
    if (!screen_ || !index_ || left_) return;
    player::WinPlayerScreenInputs inputs;
    inputs.engine = engine_;
    inputs.request = freeHdPlaybackRequest(*args_, *index_);
    inputs.openOnStart = true;
    inputs.serverLabel = sourceLabel();
    inputs.networkKind = netquality::NetKind::other;
    inputs.thumbnailLoader = scope_->read(player::thumbnailTrackLoaderProvider);
    // A plain pointer: this state keeps ownership of the fullscreen object.
    inputs.fullscreen = fullscreen_.get();
    // The screen model holds this callback and may call it after the state is gone, hence the
    // guarded pointer. leave() runs before the signal, so shown() is already false when the page's
    // handler pops it.
    inputs.onClose = [self = QPointer<FreeHdPlayerPageState>(this)] {
        if (!self) return;
        self->leave();
        emit self->leaveRequested();
    };
    screen_->setInputs(std::move(inputs));
}

}  // namespace tavirelo
