// What the watch page does while an episode plays: the quality menu and variant switches, decoder
// fallbacks, episode changes, mirror notices, the subtitle re-application, the preferred audio track, the
// up-next countdown, the metered switch, the speed test and the download; and the player screen's inputs.

#include "core/player/desktop_player_engine.h"
#include "core/player/mirror_memory.h"
#include "core/player/subtitle_style_store.h"
#include "core/player/thumbnail_track.h"
#include "core/player/variant_choice_store.h"
#include "core/settings/app_settings_store.h"
#include "features/player/watch_metered_prompt.h"
#include "features/player/watch_providers.h"
#include "features/player/watch_rules.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/watch_screen_model.h"
#include "features/player/windows/win_player_screen_model.h"
#include "features/subtitle/subtitle_source_plan.h"
#include "features/subtitle/subtitle_styler_provider.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtQuick/QQuickWindow>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

const QString kSpeedTestLocation = u"/do-toc-do"_s;

// Clears a flag on every way out of an action, unless its owner went away meanwhile.
class FlagHold {
public:
    // Raises the flag but does not look at its earlier value, so callers test it first to turn
    // away a second run.
    FlagHold(bool& flag, AliveToken alive) : flag_(flag), alive_(std::move(alive)) { flag_ = true; }
    ~FlagHold() {
        // The flag is a member of the owner, so the token must be asked before the reference is
        // touched.
        if (alive_) flag_ = false;
    }
    // A copy would clear the flag when it ends, while the first hold is still in its action.
    FlagHold(const FlagHold&) = delete;
    FlagHold& operator=(const FlagHold&) = delete;

private:
    bool& flag_;
    AliveToken alive_;
};

}  // namespace

VariantMenu WatchScreenModel::variantMenu() const {
    return {selection_ ? playerVariantOptions(*selection_) : QList<PlayerVariantOption>(), selectedVariantId()};
}

// "auto" stands for a choice that names neither a variant nor a kind. Otherwise the id is that of
// the source now granted, not the one asked for, so after a failed switch the menu still marks
// what plays. Without a grant there is none.
std::optional<QString> WatchScreenModel::selectedVariantId() const {
    if (!choice_.variant && !choice_.kind) return u"auto"_s;
    if (session_ && session_->grant()) return session_->grant()->source.id;
    return std::nullopt;
}

// The id comes from the view and is looked up in the current menu; one that is no longer offered
// is ignored.
void WatchScreenModel::onVariantRequested(const QString& sourceId) {
    if (!mounted() || !selection_) return;
    const QList<PlayerVariantOption> options = playerVariantOptions(*selection_);
    const auto found = std::find_if(options.cbegin(), options.cend(),
                                    [&](const PlayerVariantOption& option) { return option.id == sourceId; });
    if (found != options.cend()) detach(selectVariant(*found), "variant");
}

// Stores the choice for this title, adjusts the frame rate preference, selects again and switches
// the running session if the source differs. The option is taken by value because the coroutine
// outlives the caller's argument.
QCoro::Task<> WatchScreenModel::selectVariant(PlayerVariantOption option) {
    if (!sessionActive() || !detail_) co_return;
    const AliveToken alive = life_.alive();
    // This copy keeps the session in use across the waits even if the model moves on to another
    // one.
    const SessionPtr session = session_;
    const VariantChoice choice = choiceForOption(option.id, sources_);
    try {
        // A choice that can't be stored is only logged; the switch still goes ahead for this
        // playback.
        co_await scope_->read(variantChoiceStoreProvider)->write(detail_->card.id, choice);
    } catch (...) {
        qDebug().noquote() << "watch: the variant choice was not stored:" << describeError(std::current_exception());
    }
    if (!alive) co_return;
    // An empty result means this option says nothing about frame rate, so the setting stays as it
    // is.
    const std::optional<bool> highFrameRate = highFrameRatePreferenceAfter(option.id, sources_);
    if (highFrameRate && *highFrameRate != settings_.preferHighFrameRate()) {
        settings_ = settings_.withValue(settings::settingKeys::preferHighFrameRate, *highFrameRate);
        storeSetting(settings::settingKeys::preferHighFrameRate, *highFrameRate);
    }
    const VariantSelection selection = select(choice);
    choice_ = choice;
    selection_ = selection;
    rebuild();
    // Nothing to switch when the selection lands on the source already playing: picking "auto"
    // while its best source runs changes the stored choice and the menu, but does not interrupt
    // the video.
    if (!selection.selected || !session->grant() || selection.selected->id == session->grant()->source.id) co_return;
    const PlayStartResult result = co_await session->switchSource(selection.selected->id);
    if (!alive) co_return;
    if (const auto* failed = std::get_if<PlayStartFailed>(&result))
        emit snackBarRequested(kSwitchFailedPrefix + failed->message, kNoticeMs);
    // Runs after success and failure alike, so the player's inputs match whichever source the
    // session ended up with.
    rebuild();
}

// Goes through selectVariant like a pick from the menu, so a fallback or lighter source is also
// stored as the choice for this title.
void WatchScreenModel::switchToSource(const PlaySource& source) {
    detach(selectVariant(PlayerVariantOption{source.id, variantLabelWithFps(source), source.kind}), "variant");
}

std::optional<PlaySource> WatchScreenModel::lighterSource() const {
    if (!selection_ || !session_ || !session_->grant()) return std::nullopt;
    return lighterSourceThan(session_->grant()->source, *selection_);
}

std::optional<PlaySource> WatchScreenModel::errorFallback() const {
    if (!selection_ || !session_ || !session_->grant()) return std::nullopt;
    return errorFallbackSource(session_->grant()->source, *selection_);
}

// Worked out afresh at the press, as the source may have changed since the button was offered.
void WatchScreenModel::switchAfterError() {
    if (const std::optional<PlaySource> fallback = errorFallback()) switchToSource(*fallback);
}

// Moves to another source when decoding fails, at most kMaxDecodeFallbacks times, which stops a
// chain of failing sources from switching forever. Attempts without a fallback are not counted.
void WatchScreenModel::onDecodeError() {
    if (!mounted() || !session_ || !session_->grant() || !selection_ || decodeFallbacks_ >= kMaxDecodeFallbacks) return;
    const PlaySource failing = session_->grant()->source;
    const std::optional<PlaySource> fallback = decodeFallbackSource(failing, *selection_);
    if (!fallback) return;
    ++decodeFallbacks_;
    // A failure at 2160 lines or more is remembered in the settings and lowers the capabilities
    // kept here, once. At 1080 lines only the source changes, as that says nothing about larger
    // pictures.
    if (failing.video && failing.video->height >= 2160 && !settings_.decode4kFailed()) {
        settings_ = settings_.withValue(settings::settingKeys::decodeUhdFailed, true);
        caps_ = caps_.withDecodeLimit();
        storeSetting(settings::settingKeys::decodeUhdFailed, true);
    }
    switchToSource(*fallback);
}

// Asking for the current episode does nothing, so playback does not restart; an id absent from the
// title's episodes is ignored.
void WatchScreenModel::onEpisodeRequested(const QString& episodeId) {
    if (!mounted() || !detail_ || episodeId == episodeId_) return;
    const auto found = std::find_if(detail_->episodes.cbegin(), detail_->episodes.cend(),
                                    [&](const Episode& episode) { return episode.id == episodeId; });
    if (found != detail_->episodes.cend()) detach(playEpisode(*found), "episode");
}

// The autoplay setting holds back automatic requests only: with it off, a viewer's own request
// still moves on.
void WatchScreenModel::onNextEpisodeRequested(bool automatic) {
    if (!mounted() || !detail_ || (automatic && !settings_.autoplayNext())) return;
    if (const std::optional<Episode> next = nextEpisodeOf(*detail_, episodeId_)) detach(playEpisode(*next), "episode");
}

// Common path of every episode change here. While one change is starting, further requests are
// dropped, not queued.
QCoro::Task<> WatchScreenModel::playEpisode(Episode episode) {
    if (!mounted() || switchingEpisode_) co_return;
    const FlagHold hold(switchingEpisode_, life_.alive());
    episodeId_ = episode.id;
    // Makes onDesktopStatus apply the preferred audio track again for the coming playback.
    audioEpisodeId_.reset();
    // Tells the shared controller which episode the embedded page has moved to.
    if (embedded_ && sharedCtl_) sharedCtl_->episodeChanged(episode.id);
    const WatchStartOptions withMeteredQuestion;
    co_await startTask(withMeteredQuestion);
}

// The mirror is remembered even if the page is already gone; the notice and the rebuild need it
// mounted.
void WatchScreenModel::onMirrorSwitched(const PlayMirror& mirror) {
    detach(scope_->read(mirrorMemoryProvider)->remember(mirror.id), "mirror memory");
    if (!mounted()) return;
    emit snackBarRequested(mirrorSwitchedMessage(mirror), kMirrorNoticeMs);
    rebuild();
}

// Applies a changed subtitle style with the least disturbance: it compares the new style with the
// last one applied, reloads just the subtitle in the desktop engine if it can, and reopens the
// session otherwise.
QCoro::Task<> WatchScreenModel::subtitlePanelClosed() {
    if (!sessionActive() || !session_->grant()) co_return;
    const AliveToken alive = life_.alive();
    const SessionPtr session = session_;
    ProviderScope& scope = *scope_;
    SubtitleStyle style;
    try {
        style = co_await scope.future(subtitleStyleProvider);
    } catch (...) {
        co_return;
    }
    if (!alive || !session->grant()) co_return;
    // Copied, because the session may replace its grant during the waits below.
    const PlayGrant grant = *session->grant();
    const QString address = grant.subtitleUrl.value_or(QString());
    const subtitle::SubtitleChangeAction action =
        subtitle::subtitleChangeAction(subtitleStyle_, !address.isEmpty(), grant.source.kind, style);
    if (action == subtitle::SubtitleChangeAction::none) co_return;
    // Set before the reload, so closing the panel again without a change does no work, even if
    // this attempt fails.
    subtitleStyle_ = style;
    if (DesktopPlayerEngine* desktop = desktopEngine(); desktop && !address.isEmpty()) {
        const QPointer<DesktopPlayerEngine> engine(desktop);
        try {
            subtitle::HlsSubtitleStyler* styler = scope.read(subtitle::hlsSubtitleStylerProvider);
            QString path = address;
            if (action == subtitle::SubtitleChangeAction::reloadInfoOnly)
                path = co_await styler->infoOnlyPath(address, headers_, style.timeOffsetSec);
            else if (action == subtitle::SubtitleChangeAction::reloadStyled)
                path = co_await styler->styledPath(address, style, headers_);
            if (!alive || !session->isActive() || !engine) co_return;
            // An unchanged path means the styler made no new file, so there is nothing to load and
            // the session is reopened below. The external reload is the exception: it uses the
            // original address on purpose.
            if (path != address || action == subtitle::SubtitleChangeAction::reloadExternal) {
                co_await engine->reloadSubtitle(path, action != subtitle::SubtitleChangeAction::reloadExternal,
                                                action == subtitle::SubtitleChangeAction::reloadInfoOnly);
                co_return;
            }
        } catch (...) {
            qDebug().noquote() << "watch: the subtitle was not reloaded:" << describeError(std::current_exception());
        }
        if (!alive || !session->isActive()) co_return;
    }
    // Reached without a desktop engine, without a subtitle address, with an unchanged path or
    // after a failed reload.
    co_await session->reopen();
}

// Reacts to the engine's status in two ways: it picks the preferred audio track once per episode,
// and starts the up-next countdown when playback ends.
void WatchScreenModel::onDesktopStatus() {
    DesktopPlayerEngine* desktop = desktopEngine();
    if (!mounted() || !desktop) return;
    const DesktopPlayerStatus& status = desktop->status();
    if (status.request && !status.audioTracks.isEmpty() && status.request->episodeId != audioEpisodeId_) {
        // Noted before the track is selected, so later status changes of the same episode leave
        // the viewer's own choice of track alone.
        audioEpisodeId_ = status.request->episodeId;
        const std::optional<AudioTrackInfo> track = preferredAudioTrackFor(status.audioTracks, settings_.preferredAudio());
        if (track && track->id != status.audioTrackId) detach(desktop->selectAudioTrack(track->id), "audio");
    }
    // Leaving the end, for example by seeking back, cancels a running countdown and lets the next
    // end start a new one.
    if (status.state != PlayerState::ended) {
        endHandled_ = false;
        if (upNext_->isPending()) upNext_->cancel();
        return;
    }
    if (!std::holds_alternative<Playing>(phase_) || endHandled_) return;
    // Set before the checks below, so one end is handled once: repeated "ended" reports can't
    // restart the countdown, and switching autoplay on afterwards has no effect until playback
    // leaves the end.
    endHandled_ = true;
    if (!settings_.autoplayNext() || !detail_) return;
    const std::optional<Episode> next = nextEpisodeOf(*detail_, episodeId_);
    if (!next) return;
    upNext_->start(
        [self = QPointer<WatchScreenModel>(this)] {
            // Looked up again when the countdown fires, as the current episode may have changed
            // since; the title shown is the one found at the start.
            if (!self || !self->mounted() || !self->detail_) return;
            if (const std::optional<Episode> again = nextEpisodeOf(*self->detail_, self->episodeId_))
                self->detach(self->playEpisode(*again), "episode");
        },
        next->title);
}

// Pauses, asks whether to go on over a metered network, and carries out the answer. An open
// question blocks a second one through meteredPromptOpen_.
QCoro::Task<> WatchScreenModel::meteredSwitch() {
    if (!sessionActive() || !session_->grant() || meteredPromptOpen_ || !desktopEngine()) co_return;
    const AliveToken alive = life_.alive();
    const FlagHold hold(meteredPromptOpen_, alive);
    const SessionPtr session = session_;
    const QPointer<DesktopPlayerEngine> engine(desktopEngine());
    co_await engine->pause();
    if (!alive) co_return;
    // Read after the pause, so the prompt names the spot where playback will resume.
    const double position = session->positionSec();
    const PlaySource source = session->grant()->source;
    // Fixed before the question, so the size the viewer was shown belongs to the source a
    // "lighter" answer switches to.
    const std::optional<PlaySource> lighter = selection_ ? lighterSourceThan(source, *selection_) : std::nullopt;
    MeteredPromptRequest request{.sizeBytes = source.sizeBytes,
                                 .bitrateAvgKbps = source.bitrateAvgKbps,
                                 .durationSec = qRound64(source.durationSec),
                                 .episodeLabel = episode_ ? std::optional(episode_->title) : std::nullopt,
                                 .lighterBytes = lighter ? std::optional(lighter->sizeBytes) : std::nullopt,
                                 .resumeSec = position};
    const std::optional<netquality::MeteredDecision> decision =
        co_await scope_->read(watchMeteredPromptProvider)(view_, std::move(request));
    // A session that ended meanwhile (taken over, say) has its own ending to show: no answer acts on it.
    if (!alive || !session->isActive()) co_return;
    // A dismissed prompt counts as not wanting to watch, so the page is left.
    if (!decision) {
        co_await leave();
        co_return;
    }
    if (!engine) co_return;
    switch (decision->choice) {
    case netquality::MeteredChoice::watch:
        // The seek comes before resuming, so nothing is played from the old position. The engine
        // is tested again after each wait because it can be deleted meanwhile.
        if (decision->restart) co_await engine->seekTo(0);
        if (engine) co_await engine->resume();
        break;
    case netquality::MeteredChoice::lighter:
        // With no lighter source the current one simply resumes; the result of the switch is not
        // looked at either.
        if (lighter) co_await session->switchSource(lighter->id);
        if (engine) co_await engine->resume();
        break;
    case netquality::MeteredChoice::later:
        // Playback is stopped and its session closed before the download starts.
        co_await engine->stop();
        co_await session->close();
        if (alive) co_await downloadThenExit();
        break;
    }
}

void WatchScreenModel::speedTest() {
    if (!engine_) return;
    detach(engine_->pause(), "pause");
    // The router is passed as an argument, not captured: a coroutine's arguments live in its
    // frame, while the captures would end with this temporary lambda. The page opens without
    // waiting for the pause.
    if (router_) detach([](QPointer<router::Router> router) -> QCoro::Task<> { co_await router->push(kSpeedTestLocation); }(router_), "speed test");
}

// Playback stays paused after the prompt, as nothing here resumes it, and an exception from the
// prompt is ignored.
QCoro::Task<> WatchScreenModel::downloadFromPlayer() {
    if (!mounted() || !detail_ || !episode_ || !engine_) co_return;
    const AliveToken alive = life_.alive();
    co_await engine_->pause();
    if (!alive) co_return;
    try {
        co_await scope_->read(watchDownloadPromptProvider)(view_, *detail_, *episode_);
    } catch (...) {
    }
}

// Records the style in force when playback starts, which subtitlePanelClosed later compares
// against. If the style can't be read, the record is emptied and the request is still prepared.
QCoro::Task<PlaybackRequest> WatchScreenModel::prepareRequest(PlaybackRequest request) {
    // Taken before the wait, because the last step runs even when the model has gone and must not
    // reach through its members.
    ProviderScope& scope = *scope_;
    const AliveToken alive = life_.alive();
    std::optional<SubtitleStyle> style;
    try {
        style = co_await scope.future(subtitleStyleProvider);
    } catch (...) {
    }
    if (alive) subtitleStyle_ = style;
    co_return co_await scope.read(watchRequestPreparerProvider)(std::move(request));
}

// The write finishes later, so callers update settings_ themselves first and don't depend on it.
void WatchScreenModel::storeSetting(const settings::SettingKey& key, settings::SettingValue value) {
    detach(scope_->notifier(settings::appSettingsProvider)->set(key, value), "setting");
}

// An object of another type leaves no player attached. The full-screen helper needs the view's
// window and is made once, then kept for later players.
void WatchScreenModel::attachPlayer(QObject* playerModel) {
    player_ = qobject_cast<WinPlayerScreenModel*>(playerModel);
    if (player_ && view_ && view_->window() && !windowFullscreen_)
        windowFullscreen_ = std::make_unique<NativeWindowFullscreen>(view_->window());
    rebuild();
}

void WatchScreenModel::rebuild() {
    publish();
    // showsPlayer() guards the call, since playerInputs reads the session and its grant without
    // testing them.
    if (player_ && showsPlayer()) player_->setInputs(playerInputs());
}

// Gathers all the player screen shows and can call back. Needs a session with a grant. Optional
// callbacks are left unset when their action doesn't apply, and those acting on this model hold it
// by QPointer, so a late press does nothing.
WinPlayerScreenInputs WatchScreenModel::playerInputs() {
    const PlayGrant& grant = *session_->grant();
    const QPointer<WatchScreenModel> self(this);
    const auto act = [self](void (WatchScreenModel::*action)()) {
        return [self, action] {
            if (self) (self.data()->*action)();
        };
    };
    // Like act, but for coroutines: the task is detached under a step name.
    const auto run = [self](QCoro::Task<> (WatchScreenModel::*action)(), const char* step) {
        return [self, action, step] {
            if (self) self->detach((self.data()->*action)(), step);
        };
    };
    WinPlayerScreenInputs inputs;
    inputs.engine = desktopEngine();
    inputs.request = playbackRequestOf(grant, target_, headers_);
    inputs.sourceKbps = grant.source.bitrateAvgKbps;
    inputs.variants = selection_ ? playerVariantOptions(*selection_) : QList<PlayerVariantOption>();
    inputs.variantId = selectedVariantId();
    inputs.onSelectVariant = [self](const PlayerVariantOption& option) {
        if (self) self->detach(self->selectVariant(option), "variant");
    };
    if (detail_) {
        if (const std::optional<Episode> next = nextEpisodeOf(*detail_, episodeId_)) {
            inputs.nextEpisodeTitle = next->title;
            // The episode is copied, so the button plays the one it names even if the model has
            // changed since.
            inputs.onNextEpisode = [self, next = *next] {
                if (self) self->detach(self->playEpisode(next), "episode");
            };
        }
    }
    inputs.networkKind = netKind_;
    inputs.serverLabel = kServerLabel;
    inputs.onSpeedTest = act(&WatchScreenModel::speedTest);
    if (grant.source.kind == SourceKind::mkv) inputs.onDownload = run(&WatchScreenModel::downloadFromPlayer, "download");
    if (const std::optional<PlaySource> lighter = lighterSource()) {
        inputs.onLighterVariant = [self, source = *lighter] {
            if (self) self->switchToSource(source);
        };
    }
    inputs.thumbnailLoader = scope_->read(thumbnailTrackLoaderProvider);
    // HLS can be styled in any case, other kinds only with a subtitle address: an mkv source
    // without one gives false.
    inputs.canStyleSubtitles = grant.source.kind == SourceKind::hls || !grant.subtitleUrl.value_or(QString()).isEmpty();
    inputs.onSubtitlePanelClosed = run(&WatchScreenModel::subtitlePanelClosed, "subtitles");
    inputs.onClose = run(&WatchScreenModel::playerClosed, "close");
    inputs.fullscreen = windowFullscreen_.get();
    inputs.clock = scope_->read(watchSessionClockProvider);
    if (embedded_) {
        // Minimizing only leaves full screen in the shared controller; playback is not touched.
        inputs.onMinimize = [ctl = sharedCtl_] {
            if (ctl) ctl->exitFullscreen();
        };
    }
    inputs.startFullscreen = embedded_;
    inputs.episodes = target_.episodes;
    inputs.currentEpisodeId = episodeId_;
    inputs.onSelectEpisode = [self](const QString& id) {
        if (self) self->onEpisodeRequested(id);
    };
    inputs.upNext = upNext_;
    if (errorFallback()) inputs.onSwitchAfterError = act(&WatchScreenModel::switchAfterError);
    if (const std::optional<PlayMirror>& mirror = session_->activeMirror()) inputs.mirrorLabel = mirror->label;
    if (const std::optional<PlayMirror> next = session_->manualMirrorTarget()) inputs.nextMirrorLabel = next->label;
    inputs.onSwitchMirror = [self] {
        // The session is passed by value into the coroutine, which keeps it alive until the switch
        // is done.
        if (self && self->sessionActive())
            self->detach([](SessionPtr session) -> QCoro::Task<> { co_await session->switchMirrorManually(); }(self->session_),
                         "mirror");
    };
    return inputs;
}

}  // namespace tavirelo::player
