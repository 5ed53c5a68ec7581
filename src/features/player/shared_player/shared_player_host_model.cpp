/*
 * Joins the controller's playback, the published view, the device kind, the account and the inputs
 * set from QML into one placement and mini window geometry. Each change ends in update(), which
 * works out the placement and announces it. Closing a mini window on an ended view goes through a
 * queued check, while a change of account or a long pull closes directly. close() prefers the
 * view's own action, so the state usually clears by way of the watch page.
 */
#include "features/player/shared_player/shared_player_host_model.h"

#include "core/layout/layout_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"

namespace tavirelo::player {

namespace {

constexpr double kCloseAfterPull = 48;

const std::optional<SharedPlayerState> kNoState;

// A mini window never stays open on a VIP prompt, an error or a take-over.
bool endsMini(const std::optional<SharedPlaybackView>& view) {
    return view && (view->phase == SharedPhase::vip || view->phase == SharedPhase::failed ||
                    view->phase == SharedPhase::stopped);
}

bool privileged(const VipStatus& vip) { return vip.isVip || vip.isSuperadmin; }

}  // namespace

bool keepsSharedPlayback(const std::optional<auth::SignedIn>& previous, const std::optional<auth::SignedIn>& next) {
    if (!previous || !next || next->user.id != previous->user.id) return false;
    // Losing VIP with no administrator flag fails both tests and ends playback; a viewer with
    // neither flag before and after passes the second.
    return privileged(next->vip) ||
           (next->vip.isVip == previous->vip.isVip && next->vip.isSuperadmin == previous->vip.isSuperadmin);
}

QSizeF sharedMiniSize(layout::DeviceKind kind, bool tablet) {
    // Desktop is tested first, so the tablet flag has no effect there. The sizes share the ratio
    // 16:9, as in 360 / 202.5.
    if (kind == layout::DeviceKind::desktop) return {360, 202.5};
    if (tablet) return {300, 168.75};
    return {200, 112.5};
}

SharedPlayerHostModel::SharedPlayerHostModel(QObject* parent) : QObject(parent) {}

void SharedPlayerHostModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
}

void SharedPlayerHostModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    controller_ = scope.notifier(sharedPlayerControllerProvider);
    connect(controller_, &SharedPlayerController::stateChanged, this, &SharedPlayerHostModel::followPlayback);
    views_ = scope.read(sharedPlaybackViewProvider);
    connect(views_, &SharedPlaybackViews::changed, this, &SharedPlayerHostModel::scheduleCheck);
    kindSubscription_ = scope.listen(
        layout::deviceKindProvider, [this](layout::DeviceKind kind) { resizeMini(kind, tablet_); }, true);
    tabletSubscription_ =
        scope.listen(layout::isTabletProvider, [this](bool tablet) { resizeMini(kind_, tablet); }, true);
    // supported_ starts false and only this listener sets it; until it reports true, state() hides
    // what the controller holds.
    supportedSubscription_ =
        scope.listen(sharedPlayerSupportedProvider, [this](bool supported) { setSupported(supported); }, true);
}

const std::optional<SharedPlayerState>& SharedPlayerHostModel::state() const {
    return supported_ && controller_ ? controller_->state() : kNoState;
}

void SharedPlayerHostModel::setSupported(bool supported) {
    supported_ = supported;
    if (supported)
        followAccount();
    else
        accountSubscription_.close();
    // Needed even when the playback is the same: it emits playbackChanged, which also notifies the
    // supported property, and the placement depends on support.
    followPlayback();
}

void SharedPlayerHostModel::resizeMini(layout::DeviceKind kind, bool tablet) {
    kind_ = kind;
    tablet_ = tablet;
    miniSize_ = sharedMiniSize(kind, tablet);
    update();
}

void SharedPlayerHostModel::followPlayback() {
    if (active()) played_ = *state();
    // Announced before update(), so a binding that derives atTitlePage from alias runs first and
    // the placement is worked out for the new title.
    emit playbackChanged();
    update();
}

void SharedPlayerHostModel::followAccount() {
    // Support may be reported more than once; a second live subscription would handle each account
    // change twice.
    if (accountSubscription_.isActive()) return;
    accountSubscription_ = scope_->listen(
        auth::signedInProvider,
        [this](const std::optional<auth::SignedIn>* previous, const std::optional<auth::SignedIn>& next) {
            // A missing previous value counts as signed out, so an active playback ends then too.
            if (active() && !keepsSharedPlayback(previous ? *previous : std::nullopt, next)) close();
        });
}

void SharedPlayerHostModel::setAtTitlePage(bool atTitlePage) {
    if (atTitlePage_ == atTitlePage) return;
    atTitlePage_ = atTitlePage;
    emit inputsChanged();
    update();
}

void SharedPlayerHostModel::setArea(QSizeF area) {
    if (area_ == area) return;
    area_ = area;
    emit inputsChanged();
    update();
}

void SharedPlayerHostModel::setBottomInset(double inset) {
    if (bottomInset_ == inset) return;
    bottomInset_ = inset;
    emit inputsChanged();
    update();
}

SharedPlacement SharedPlayerHostModel::placement() const { return sharedPlacementFor(state(), atTitlePage_); }

QPointF SharedPlayerHostModel::shownOffset() const {
    // Clamped on every read because the area, inset or size may have changed since the last drag.
    // The stored offset is left alone, so a window made smaller and then larger again gets its old
    // place back.
    return clampMiniOffset(miniOffset_, area_, miniSize_, bottomInset_);
}

void SharedPlayerHostModel::update() {
    placement_ = placement();
    emit changed();
    // The view may have failed while it was shown inline; the holder announces nothing when the
    // placement turns to mini, so the check is asked for here as well.
    if (placement_ == SharedPlacement::mini && views_ && endsMini(views_->value())) scheduleCheck();
}

void SharedPlayerHostModel::startDrag() { pullDown_ = 0; }

void SharedPlayerHostModel::dragBy(double dx, double dy) {
    // The offset grows leftwards and upwards, the pointer's movement rightwards and downwards,
    // hence the subtraction: from (20, 10), a move of (5, 30) gives (15, -20).
    const QPointF raw = miniOffset_ - QPointF(dx, dy);
    // Measured before the clamp, which would hide the excess. The example adds 20 to the pull;
    // moving up again takes nothing off, and a total of 48 or more closes the player at the end of
    // the drag.
    if (raw.y() < 0) pullDown_ += -raw.y();
    miniOffset_ = clampMiniOffset(raw, area_, miniSize_, bottomInset_);
    emit changed();
}

void SharedPlayerHostModel::endDrag() {
    const bool pulledOff = pullDown_ >= kCloseAfterPull;
    pullDown_ = 0;
    if (pulledOff) close();
}

void SharedPlayerHostModel::close() {
    // A copy: closing publishes none in place of the view that holds the action.
    const std::function<void()> onClose = views_ && views_->value() ? views_->value()->onClose : nullptr;
    // A published view without an onClose also falls through to the controller.
    if (onClose)
        onClose();
    else if (controller_)
        controller_->close();
}

// After the change has been handled, never in the middle of it; at most one check waits.
void SharedPlayerHostModel::scheduleCheck() {
    if (checkScheduled_) return;
    checkScheduled_ = true;
    // Queued on this object, so it runs from the event loop and is dropped if the model is
    // destroyed first.
    QMetaObject::invokeMethod(this, &SharedPlayerHostModel::check, Qt::QueuedConnection);
}

void SharedPlayerHostModel::check() {
    // Cleared first, so that a change caused by the close below can schedule a check of its own.
    checkScheduled_ = false;
    // Tested again because the placement or the view may have changed while the check was queued,
    // for instance by a retry.
    if (placement_ != SharedPlacement::mini || !views_ || !endsMini(views_->value())) return;
    // Copied because a slot of the signal may replace the view that holds the message.
    const std::optional<QString> message = views_->value()->message;
    if (message && !message->isEmpty()) emit snackBarRequested(*message);
    close();
}

}  // namespace tavirelo::player
