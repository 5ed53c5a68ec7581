/*
 * Gives QML flat properties over the optional view in the shared holder. Nothing is cached: each
 * getter goes through view(), and the holder's changed() signal is passed on so that bindings read
 * again. Actions travel the other way, from an invokable method to the callback that the published
 * view carries.
 */
#include "features/player/shared_player/shared_playback_view_model.h"

#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/windows/player_status_view.h"

namespace tavirelo::player {

namespace {

// view() returns a reference, so the empty value needs a lifetime longer than the call.
const std::optional<SharedPlaybackView> kNone;

void run(const std::function<void()>& action) {
    // Calling an empty std::function throws, so an action the view leaves unset is skipped.
    if (action) action();
}

}  // namespace

SharedPlaybackViewModel::SharedPlaybackViewModel(QObject* parent) : QObject(parent) {}

void SharedPlaybackViewModel::componentComplete() {
    // Without a scope nothing is attached, and phase() stays "none" until attach() is called.
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
}

void SharedPlaybackViewModel::attach(ProviderScope& scope) {
    views_ = scope.read(sharedPlaybackViewProvider);
    connect(views_, &SharedPlaybackViews::changed, this, &SharedPlaybackViewModel::changed);
    // The holder may have a value already, which it will not announce again; this makes the
    // bindings read it.
    emit changed();
}

const std::optional<SharedPlaybackView>& SharedPlaybackViewModel::view() const {
    return views_ ? views_->value() : kNone;
}

QString SharedPlaybackViewModel::phase() const { return view() ? toString(view()->phase) : QStringLiteral("none"); }

QString SharedPlaybackViewModel::title() const { return view() ? view()->title : QString(); }

QString SharedPlaybackViewModel::message() const {
    // With nothing published the loading text is shown, although phase() is "none" and not
    // "loading".
    if (!view()) return sharedFallbackMessage(SharedPhase::loading);
    // An empty message counts as a missing one: a failed view with "" shows the failed phase's own
    // text.
    if (view()->message && !view()->message->isEmpty()) return *view()->message;
    return sharedFallbackMessage(view()->phase);
}

bool SharedPlaybackViewModel::canRetry() const { return view() && view()->canRetry; }

bool SharedPlaybackViewModel::canBuyVip() const { return view() && bool(view()->onBuyVip); }

bool SharedPlaybackViewModel::canSwitchAfterError() const { return view() && bool(view()->onSwitchAfterError); }

// The view holds the engine by QPointer, so this is null also when the engine was destroyed while
// its view is still published.
DesktopPlayerEngine* SharedPlaybackViewModel::engine() const { return view() ? view()->engine.data() : nullptr; }

UpNextController* SharedPlaybackViewModel::upNext() const { return view() ? view()->upNext.data() : nullptr; }

QVariantList SharedPlaybackViewModel::variants() const {
    return view() ? variantsForView(view()->variants) : QVariantList();
}

QString SharedPlaybackViewModel::variantId() const {
    return view() ? view()->variantId.value_or(QString()) : QString();
}

// The actions are copied before they run: running one may publish a new view in place of this one.
void SharedPlaybackViewModel::retry() {
    if (view()) run(std::function(view()->onRetry));
}

void SharedPlaybackViewModel::close() {
    if (view()) run(std::function(view()->onClose));
}

void SharedPlaybackViewModel::buyVip() {
    if (view()) run(std::function(view()->onBuyVip));
}

void SharedPlaybackViewModel::switchAfterError() {
    if (view()) run(std::function(view()->onSwitchAfterError));
}

void SharedPlaybackViewModel::selectVariant(const QString& id) {
    if (!view() || !view()->onSelectVariant) return;
    const auto select = view()->onSelectVariant;
    if (const PlayerVariantOption* option = variantById(view()->variants, id)) select(*option);
}

}  // namespace tavirelo::player
