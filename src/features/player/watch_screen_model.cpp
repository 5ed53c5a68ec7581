/*
 * Runs one watch page from attaching to leaving. Attaching picks an engine, subscribes to the
 * outside events and starts; a start replaces the old session, gathers title, settings, display
 * limits and bandwidth, selects a source and opens a session. The outcome goes through handle(),
 * which turns it into the phase the view shows, a question to the viewer or a way out. Because
 * nearly every step waits, tasks take a token from life_ and check it before touching shared
 * fields, and results of a session that is no longer session_ are dropped.
 */
#include "features/player/watch_screen_model.h"

#include "core/layout/layout_providers.h"
#include "core/netquality/data_meter_providers.h"
#include "core/netquality/network_info_providers.h"
#include "core/network/api_providers.h"
#include "core/player/open_playback_sessions.h"
#include "core/player/subtitle_style_store.h"
#include "core/player/variant_choice_store.h"
#include "core/realtime/realtime_providers.h"
#include "core/settings/app_settings_store.h"
#include "data/catalog/catalog_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/netquality/metered_warning.h"
#include "features/netquality/speed_test_providers.h"
#include "features/player/other_device_request.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/watch_metered_prompt.h"
#include "features/player/watch_providers.h"
#include "features/player/watch_rules.h"
#include "features/player/windows/win_player_screen_model.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

const QString kOtherDeviceLocation = u"/dang-xem-may-khac"_s;
const QString kBuyVipLocation = u"/mua-vip?from=movie"_s;
// 43,200 seconds: a speed measurement older than this says too little about the present connection
// to steer the selection.
constexpr qint64 kBandwidthMaxAgeSec = 12 * 3600;

// No variant means no preference, which leaves the selection to its other inputs. The return after
// the switch covers values outside the listed ones.
std::optional<SourceVariant> preferredVariantOf(settings::DefaultQuality quality) {
    switch (quality) {
    case settings::DefaultQuality::automatic: return std::nullopt;
    case settings::DefaultQuality::sdr: return SourceVariant::sdr;
    case settings::DefaultQuality::hq: return SourceVariant::hq;
    case settings::DefaultQuality::hdr: return SourceVariant::hdr;
    case settings::DefaultQuality::dv: return SourceVariant::dv;
    }
    return std::nullopt;
}

}  // namespace

WatchScreenModel::WatchScreenModel(QObject* parent) : QObject(parent) {}

// dispose() returns at once when it has already run, so an earlier explicit call does no harm.
WatchScreenModel::~WatchScreenModel() { dispose(); }

void WatchScreenModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
}

void WatchScreenModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    // Has to exist before start(), which cancels it without a null check. As a child of this
    // object it is deleted along with it.
    upNext_ = new UpNextController(scope.read(watchSessionClockProvider), this);
    headers_ = scope.read(watchMediaHeadersProvider);
    attachShared(scope);
    try {
        if (embedded_) {
            // Listening comes before reading, so that the provider already has a listener when the
            // engine is fetched. The callback is empty because the subscription itself is the
            // point: it keeps the engine in use for as long as the page holds it.
            engineSub_ = scope.listen(sharedPlayerEngineProvider, [](DesktopPlayerEngine*) {});
            engine_ = scope.read(sharedPlayerEngineProvider);
        } else {
            engineSub_ = scope.listen(watchPlayerEngineProvider, [](PlayerEngine*) {});
            engine_ = scope.read(watchPlayerEngineProvider);
        }
    } catch (...) {
        // Without an engine a retry could not succeed, so none is offered. Returning here also
        // skips the subscriptions and the start.
        setPhase(Failed{u"UNKNOWN"_s, describeError(std::current_exception()), false});
        return;
    }
    // The values are ignored; holding the subscription keeps the data meter of this engine in use.
    meterSub_ = scope.listen(netquality::playbackDataMeterProvider(engine_), [](const auto&) {});
    if (DesktopPlayerEngine* desktop = desktopEngine())
        statusConnection_ = connect(desktop, &DesktopPlayerEngine::statusChanged, this, [this] { onDesktopStatus(); });
    networkSub_ = scope.listen(netquality::networkInfoProvider, [this](const AsyncValue<netquality::NetworkInfo>& next) {
        if (next.hasValue()) onNetwork(next.value());
    });
    // The value already known is stored directly and not sent through onNetwork(), so it serves as
    // the baseline for later changes and is not taken for a change itself. The subtitle style
    // below is handled the same way.
    if (const AsyncValue<netquality::NetworkInfo> now = scope.read(netquality::networkInfoProvider); now.hasValue())
        network_ = now.value();
    styleSub_ = scope.listen(subtitleStyleProvider, [this](const AsyncValue<SubtitleStyle>& next) {
        if (next.hasValue()) onSubtitleStyle(next.value());
    });
    if (const AsyncValue<SubtitleStyle> style = scope.read(subtitleStyleProvider); style.hasValue())
        shownStyle_ = style.value();
    takeOverSub_ = scope.listen(realtime::playTakenOverProvider, [this](const AsyncValue<realtime::PlayTakenOverEvent>& next) {
        if (next.hasValue()) onTakeOverPush(next.value());
    });
    paymentsEnabled_ = scope.read(watchPaymentsEnabledProvider);
    paymentsSub_ = scope.listen(watchPaymentsEnabledProvider, [this](bool enabled) {
        paymentsEnabled_ = enabled;
        emit changed();
    });
    // Comes last because the start uses the engine, the headers and the network set above.
    start();
}

QObject* WatchScreenModel::routerObject() const { return router_; }

void WatchScreenModel::setRouter(QObject* router) {
    // An object that is not a router gives null; exit(), buyVip() and askOtherDevice() test for
    // that before navigating.
    router_ = qobject_cast<router::Router*>(router);
    emit changed();
}

QString WatchScreenModel::phaseName() const {
    return std::visit(
        [](const auto& phase) -> QString {
            using T = std::decay_t<decltype(phase)>;
            if constexpr (std::is_same_v<T, Loading>) return u"loading"_s;
            else if constexpr (std::is_same_v<T, Playing>) return u"playing"_s;
            else if constexpr (std::is_same_v<T, Stopped>) return u"stopped"_s;
            else if constexpr (std::is_same_v<T, Vip>) return u"vip"_s;
            else return u"failed"_s;
        },
        phase_);
}

bool WatchScreenModel::showsPlayer() const {
    // The phase alone is not enough: the player view needs a desktop engine and a session that has
    // received its grant.
    return std::holds_alternative<Playing>(phase_) && desktopEngine() && session_ && session_->grant();
}

QString WatchScreenModel::failedCode() const {
    const auto* failed = std::get_if<Failed>(&phase_);
    // get_if yields null in every other phase, so this getter and those below return empty values
    // instead of throwing.
    return failed ? failed->code : QString();
}

QString WatchScreenModel::failedMessage() const {
    const auto* failed = std::get_if<Failed>(&phase_);
    return failed ? failed->message : QString();
}

bool WatchScreenModel::retryable() const {
    const auto* failed = std::get_if<Failed>(&phase_);
    return failed && failed->retryable;
}

QString WatchScreenModel::vipMessage() const {
    const auto* vip = std::get_if<Vip>(&phase_);
    return vip ? vip->message : QString();
}

QVariant WatchScreenModel::vipExpiry() const {
    const auto* vip = std::get_if<Vip>(&phase_);
    // Both another phase and a refusal without an expiry give an invalid QVariant, which QML sees
    // as undefined.
    return vip && vip->expiry ? QVariant(*vip->expiry) : QVariant();
}

DesktopPlayerEngine* WatchScreenModel::desktopEngine() const { return qobject_cast<DesktopPlayerEngine*>(engine_); }

void WatchScreenModel::setPhase(Phase phase) {
    phase_ = std::move(phase);
    emit changed();
}

void WatchScreenModel::detach(QCoro::Task<> task, const char* step) {
    // A failure ends in the debug log and nowhere else, so a task has to set a phase itself for
    // anything the viewer should see. Only the pointer to the step name is kept, which is why
    // callers pass string literals.
    runDetached(std::move(task), [step](const std::exception_ptr& failure) {
        qDebug().noquote() << "watch:" << step << describeError(failure);
    });
}

void WatchScreenModel::start(WatchStartOptions options) { detach(startTask(std::move(options)), "start"); }

QCoro::Task<> WatchScreenModel::startTask(WatchStartOptions options) {
    if (!mounted() || !engine_) co_return;
    ProviderScope& scope = *scope_;
    // Each start takes a new ticket before its first wait and tests it after the waits that
    // follow. A start that has lost its ticket stops there, before it can overwrite the fields of
    // the page.
    const AliveToken ticket = life_.next();
    // An action left by an earlier metered question belongs to the old session and must not run
    // after this one.
    pendingAction_ = nullptr;
    upNext_->cancel();
    // session_ is emptied before the old session is disposed. followEnd() and handle() compare
    // against session_, so whatever the old session still reports during the wait is ignored.
    const SessionPtr old = std::exchange(session_, nullptr);
    setPhase(Loading{});
    if (old) co_await old->dispose();
    if (!ticket) co_return;
    if (!embedded_) {
        // The in-page player lets go of its session before this page opens its own.
        co_await scope.notifier(sharedPlayerControllerProvider)->stopForOtherPlayer();
        if (!ticket) co_return;
    }

    MovieDetail detail;
    try {
        detail = co_await scope.future(movieDetailProvider(alias_));
    } catch (const network::ApiException& error) {
        if (!ticket) co_return;
        // The failed result is dropped from the provider so that a retry loads the title again
        // instead of meeting the same failure. API errors keep their code, from which the view's
        // title is chosen; others become UNKNOWN.
        scope.invalidate(movieDetailProvider(alias_));
        setPhase(Failed{error.code(), error.message(), true});
        co_return;
    } catch (...) {
        if (!ticket) co_return;
        scope.invalidate(movieDetailProvider(alias_));
        setPhase(Failed{u"UNKNOWN"_s, kUnknownMessage, true});
        co_return;
    }
    if (!ticket) co_return;
    const auto found = std::find_if(detail.episodes.cbegin(), detail.episodes.cend(),
                                    [this](const Episode& episode) { return episode.id == episodeId_; });
    if (found == detail.episodes.cend()) {
        // The title did load and simply lacks this episode, so trying again is not offered.
        setPhase(Failed{u"NOT_FOUND"_s, kNotInTitleMessage, false});
        co_return;
    }
    detail_ = detail;
    episode_ = *found;
    // recentBandwidth() compares its measurement with netKind_, so the kind must be current before
    // that call.
    if (network_) netKind_ = network_->kind;

    sources_ = playSourcesOf(*episode_);
    const std::optional<auth::SignedIn> signedIn = scope.read(auth::signedInProvider);
    // A viewer who is not signed in is treated like one without VIP. Filtering before the
    // selection keeps the other sources out of the menu and the fallbacks too, as all of them work
    // from sources_.
    if (!signedIn || !(signedIn->vip.isVip || signedIn->vip.isSuperadmin)) sources_ = freeWatchSources(sources_);

    const settings::AppSettings settings = co_await scope.read(watchSettingsProvider)();
    if (!ticket) co_return;
    settings_ = settings;
    DisplayCaps caps = defaultDisplayCaps;
    // Display limits that cannot be read leave the defaults in place and do not stop the start;
    // the remembered choice further down is handled alike, with the empty choice.
    try {
        caps = co_await scope.read(displayCapsSourceProvider)->read();
    } catch (...) {
    }
    if (!ticket) co_return;
    // Once 4K decoding is recorded as failed in the settings, the decode limit is applied to every
    // later start.
    caps_ = settings_.decode4kFailed() ? caps.withDecodeLimit() : caps;
    const double bandwidth = co_await recentBandwidth();
    if (!ticket) co_return;
    bandwidthMbps_ = bandwidth;
    VariantChoice choice;
    try {
        choice = co_await scope.read(variantChoiceStoreProvider)->read(detail.card.id);
    } catch (...) {
    }
    if (!ticket) co_return;
    choice_ = choice;
    // select() reads caps_, sources_, bandwidthMbps_ and settings_, so all four have to be in
    // place by now.
    selection_ = select(choice_);

    PlaybackTarget target;
    target.movieId = detail.card.id;
    target.episodeId = episode_->id;
    target.title = detail.card.title;
    target.episodeTitle = episode_->title;
    target.skipIntroSec = int(episode_->skipIntroSec);
    target.skipIntro = settings_.skipIntro();
    target.preferredAudio = settings_.preferredAudio() == settings::PreferredAudio::dub ? AudioPreference::dub
                                                                                         : AudioPreference::original;
    if (const std::optional<Episode> next = nextEpisodeOf(detail, episode_->id)) target.nextEpisodeTitle = next->title;
    target.autoplayNext = settings_.autoplayNext();
    for (const Episode& episode : detail.episodes) target.episodes.append({episode.id, episode.title});
    target_ = target;
    const SessionPtr session = createSession(target);
    // Set before followEnd() and start(), because both lead to code that compares its session with
    // session_ and would otherwise ignore this one.
    session_ = session;
    detach(followEnd(session), "end");

    // A forced source wins, then the local selection. An empty id leaves the pick to the service.
    // Reading selected is allowed here because needsServerPick() returns true when nothing is
    // selected.
    std::optional<QString> sourceId = options.forcedSourceId;
    if (!sourceId && !needsServerPick(*selection_)) sourceId = selection_->selected->id;
    const PlayStartResult result = co_await session->start(beforeOpen(options), choice_.kind, sourceId);
    if (!ticket) co_return;
    co_await handle(session, result);
}

VariantSelection WatchScreenModel::select(const VariantChoice& choice) const {
    return player::selectVariant(caps_, scope_->read(layout::deviceKindProvider), sources_,
                         VariantPreferences{.bandwidthMbps = bandwidthMbps_,
                                            .choice = choice,
                                            .preferHighFrameRate = settings_.preferHighFrameRate(),
                                            .preferVariant = preferredVariantOf(settings_.defaultQuality())});
}

QCoro::Task<double> WatchScreenModel::recentBandwidth() const {
    ProviderScope& scope = *scope_;
    // Copied before the wait, so a network change during the read does not alter what the
    // measurement is compared with.
    const netquality::NetKind kind = netKind_;
    try {
        const QList<netquality::SpeedHistoryEntry> history = co_await scope.read(netquality::speedHistoryStoreProvider)->read();
        // 0.0 stands for "no usable measurement" throughout: an empty history, an old entry,
        // another kind of network or a failed read.
        if (history.isEmpty()) co_return 0.0;
        const netquality::SpeedHistoryEntry& newest = history.first();
        const QDateTime now = scope.read(clockProvider)->nowUtc();
        const qint64 ageSec = newest.at.secsTo(now);
        // The first entry is taken as the newest. An age of exactly 43,200 seconds still counts,
        // 43,201 does not.
        if (ageSec > kBandwidthMaxAgeSec || netquality::netKindKey(newest.net) != netquality::netKindKey(kind)) co_return 0.0;
        co_return newest.mbps;
    } catch (...) {
        co_return 0.0;
    }
}

WatchScreenModel::SessionPtr WatchScreenModel::createSession(const PlaybackTarget& target) {
    ProviderScope& scope = *scope_;
    // The session calls back at times of its own and may outlive the model. The guarded pointer
    // turns null when the model is destroyed, and each callback tests it and falls back to a
    // neutral result or does nothing.
    const QPointer<WatchScreenModel> self(this);
    PlaybackSessionSetup setup;
    setup.api = scope.read(network::apiClientProvider);
    setup.caps = caps_;
    setup.clock = scope.read(watchSessionClockProvider);
    setup.deviceKind = scope.read(layout::deviceKindProvider);
    setup.engine = engine_;
    setup.headers = headers_;
    setup.target = target;
    // The two kinds of engine are set up in opposite ways: a desktop engine gets the shared mirror
    // switcher and no reopening on a source switch, any other engine the reverse.
    setup.reopenOnSourceSwitch = !desktopEngine();
    setup.mirrorSwitcher = desktopEngine() ? scope.read(watchMirrorSwitcherProvider) : nullptr;
    // Asked at call time, so the session gets the network the device is on then and not the one it
    // started with.
    setup.networkName = [self] { return netquality::netKindKey(self ? self->netKind_ : netquality::NetKind::other); };
    setup.variantMenu = [self](const PlayGrant&) { return self ? self->variantMenu() : VariantMenu(); };
    setup.prepareRequest = [self](PlaybackRequest request) -> QCoro::Task<PlaybackRequest> {
        if (!self) co_return request;
        co_return co_await self->prepareRequest(std::move(request));
    };
    setup.onDecodeError = [self] {
        if (self) self->onDecodeError();
    };
    setup.onEpisodeRequested = [self](const QString& id) {
        if (self) self->onEpisodeRequested(id);
    };
    setup.onNextEpisodeRequested = [self](bool automatic) {
        if (self) self->onNextEpisodeRequested(automatic);
    };
    setup.onVariantRequested = [self](const QString& id) {
        if (self) self->onVariantRequested(id);
    };
    setup.onMirrorSwitched = [self](const PlayMirror& mirror, MirrorSwitchReason) {
        if (self) self->onMirrorSwitched(mirror);
    };
    setup.pickStartMirror = scope.read(watchMirrorStartProvider);
    setup.preferMirror = scope.read(watchPreferMirrorProvider);
    setup.openSessions = scope.read(openPlaybackSessionsProvider);
    // deleteLater puts the deletion off until the event loop runs, so the last pointer may be
    // released from within one of the session's own callbacks. The shared pointer is the only
    // owner; the session gets no parent here.
    return SessionPtr(new PlaybackSession(std::move(setup)), [](PlaybackSession* session) { session->deleteLater(); });
}

PlaybackSession::BeforeOpen WatchScreenModel::beforeOpen(const WatchStartOptions& options) {
    // Unless the question is to be skipped, it decides the grant, and resumeAt is not looked at.
    // With skipMetered and a resumeAt of 600, the grant opens at 600 seconds; with neither, an
    // empty function leaves the grant alone.
    if (!options.skipMetered) {
        const QPointer<WatchScreenModel> self(this);
        return [self](PlayGrant grant) -> QCoro::Task<std::optional<PlayGrant>> {
            if (!self) co_return std::nullopt;
            co_return co_await self->meteredQuestion(std::move(grant));
        };
    }
    if (!options.resumeAt) return {};
    return [at = *options.resumeAt](PlayGrant grant) -> QCoro::Task<std::optional<PlayGrant>> {
        co_return grant.withResumeSec(at);
    };
}

QCoro::Task<std::optional<PlayGrant>> WatchScreenModel::meteredQuestion(PlayGrant grant) {
    if (!mounted()) co_return std::nullopt;
    const AliveToken alive = life_.alive();
    // Found before the prompt and kept across it, so the size shown to the viewer belongs to the
    // very source that is started if they choose it.
    const std::optional<PlaySource> lighter = selection_ ? lighterSourceThan(grant.source, *selection_) : std::nullopt;
    MeteredPromptRequest request{.sizeBytes = grant.source.sizeBytes,
                                 .bitrateAvgKbps = grant.source.bitrateAvgKbps,
                                 .durationSec = qRound64(grant.source.durationSec),
                                 .episodeLabel = episode_ ? std::optional(episode_->title) : std::nullopt,
                                 .lighterBytes = lighter ? std::optional(lighter->sizeBytes) : std::nullopt,
                                 .resumeSec = grant.resumeSec};
    const std::optional<netquality::MeteredDecision> decision =
        co_await scope_->read(watchMeteredPromptProvider)(view_, std::move(request));
    if (!alive) co_return std::nullopt;
    if (!decision) {
        // The page cannot leave or restart from here, since the session is still inside its own
        // start. The step is stored, the empty result cancels the start, and handle() runs the
        // step once the start has returned.
        pendingAction_ = [this] { exit(); };
        co_return std::nullopt;
    }
    switch (decision->choice) {
    case netquality::MeteredChoice::watch:
        co_return decision->restart ? grant.withResumeSec(0) : grant;
    case netquality::MeteredChoice::lighter:
        // With nothing lighter to switch to, the original grant plays on.
        if (!lighter) co_return grant;
        // Starting again replaces the session, so the id is captured by value. skipMetered keeps
        // the viewer from being asked a second time.
        pendingAction_ = [this, id = lighter->id] { start({.forcedSourceId = id, .skipMetered = true}); };
        co_return std::nullopt;
    case netquality::MeteredChoice::later:
        pendingAction_ = [this] { detach(downloadThenExit(), "download"); };
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

QCoro::Task<> WatchScreenModel::handle(SessionPtr session, std::optional<PlayStartResult> result) {
    // A result that arrives after a newer start has replaced the session is dropped here.
    if (!mounted() || session != session_) co_return;
    // Empty when the other-device page closed without an outcome; the viewer is then taken off
    // this page as well.
    if (!result) {
        exit();
        co_return;
    }
    if (std::holds_alternative<PlayStartCancelled>(*result)) {
        // Cleared before it runs, because the action may begin a new start that uses the same
        // field.
        const std::function<void()> action = std::exchange(pendingAction_, nullptr);
        if (action) action();
        else exit();
    } else if (std::holds_alternative<PlayStartOk>(*result)) {
        setPhase(Playing{});
        if (DesktopPlayerEngine* desktop = desktopEngine()) {
            // onSubtitleStyle() acts only while playing, so a switch made during loading is caught
            // up with here.
            if (const AsyncValue<SubtitleStyle> style = scope_->read(subtitleStyleProvider); style.hasValue())
                detach(desktop->setSubtitlesEnabled(style.value().show), "subtitles");
        }
    } else if (const auto* vip = std::get_if<PlayStartVipRequired>(&*result)) {
        setPhase(Vip{vip->message, vip->vipExpiresAt});
    } else if (const auto* failed = std::get_if<PlayStartFailed>(&*result)) {
        setPhase(Failed{failed->code, failed->message, true});
    } else if (const auto* streams = std::get_if<PlayStartTooManyStreams>(&*result)) {
        co_await askOtherDevice(std::move(session), *streams);
    }
}

QCoro::Task<> WatchScreenModel::askOtherDevice(SessionPtr session, PlayStartTooManyStreams refusal) {
    if (!router_) co_return;
    ProviderScope& scope = *scope_;
    const AliveToken alive = life_.alive();
    // The request kept in the provider holds the session weakly, so a request left behind does not
    // keep a session alive. If the session has gone by then, the take-over counts as cancelled.
    const std::weak_ptr<PlaybackSession> weak = session;
    const OtherDevice device = refusal.otherDevice;
    scope.notifier(pendingOtherDeviceProvider)
        ->set(OtherDeviceRequest{device, refusal.message, [weak, device]() -> QCoro::Task<PlayStartResult> {
                                     const SessionPtr held = weak.lock();
                                     if (!held) co_return PlayStartCancelled{};
                                     co_return co_await held->takeOverAndPlay(device);
                                 }});
    const QVariant closedWith = co_await router_->push(kOtherDeviceLocation);
    if (!alive) co_return;
    scope.notifier(pendingOtherDeviceProvider)->set(std::nullopt);
    // The outcome goes through the same handling as a first start, so a second refusal for too
    // many streams asks again.
    co_await handle(std::move(session), otherDeviceResultOf(closedWith));
}

// The player screen shows the ends of a desktop engine's session itself and reports them once it closes;
// the in-page player out of full screen has no player screen, so its page shows them.
QCoro::Task<> WatchScreenModel::followEnd(SessionPtr session) {
    const AliveToken alive = life_.alive();
    const SessionEndReason reason = co_await session->ended();
    // Without a grant the session ended before it ever opened, and the result of its start already
    // tells handle() what to show.
    if (!alive || session != session_ || !session->grant()) co_return;
    if (desktopEngine() && !(embedded_ && !fullscreen_)) co_return;
    showEnd(reason);
}

void WatchScreenModel::showEnd(SessionEndReason reason) {
    // Only a session that was closed leaves the page; the other ends stay on it with an
    // explanation, and a playback failure can be retried.
    switch (reason) {
    case SessionEndReason::closed: exit(); break;
    case SessionEndReason::takenOver: setPhase(Stopped{}); break;
    case SessionEndReason::vipRequired: setPhase(Vip{kVipEndedMessage, std::nullopt}); break;
    case SessionEndReason::failed: setPhase(Failed{u"PLAYBACK"_s, kPlaybackFailedMessage, true}); break;
    }
}

QCoro::Task<> WatchScreenModel::playerClosed() {
    // The local pointer keeps the session alive across the waits, even if a new start empties
    // session_ meanwhile.
    const SessionPtr session = session_;
    if (!session) {
        exit();
        co_return;
    }
    const AliveToken alive = life_.alive();
    if (session->isActive()) co_await session->close();
    // Awaited after any close, so a session that had already ended for another reason, such as a
    // take-over, still reports that reason.
    const SessionEndReason reason = co_await session->ended();
    if (alive) showEnd(reason);
}

void WatchScreenModel::back() {
    // In full screen the first back only returns to the page; a second one leaves it.
    if (embedded_ && fullscreen_) {
        if (sharedCtl_) sharedCtl_->exitFullscreen();
        return;
    }
    detach(leave(), "leave");
}

QCoro::Task<> WatchScreenModel::leave() {
    const AliveToken alive = life_.alive();
    if (sessionActive()) {
        const SessionPtr session = session_;
        // The engine stops first, so playback does not run on while the session's close is
        // awaited.
        co_await engine_->stop();
        co_await session->close();
    }
    if (alive) exit();
}

void WatchScreenModel::exit() {
    // Several paths may arrive here for one departure: in the embedded page, closing the session
    // makes followEnd() exit while leave() does so too. The flag lets only the first one navigate,
    // as a second pop would remove another page.
    if (exiting_ || !mounted()) return;
    exiting_ = true;
    if (embedded_) {
        if (sharedCtl_) sharedCtl_->close();
        return;
    }
    if (!router_) return;
    // A page opened directly has nothing beneath it, so it goes to its title's page instead.
    if (router_->canPop()) router_->pop();
    else router_->go(titleLocation_);
}

void WatchScreenModel::retry() { start(); }

void WatchScreenModel::buyVip() {
    if (!router_ || !paymentsEnabled_) return;
    // The lambda captures nothing and receives its values as parameters. Captures would vanish
    // with the temporary lambda while the coroutine is suspended, whereas parameters are kept in
    // its frame.
    detach(
        [](QPointer<WatchScreenModel> self, QPointer<router::Router> router) -> QCoro::Task<> {
            co_await router->push(kBuyVipLocation);
            // Starts over however the purchase ended; the new start reads the sign-in again and so
            // picks up a VIP that was just bought.
            if (self && self->mounted()) self->retry();
        }(this, router_),
        "vip");
}

QCoro::Task<> WatchScreenModel::downloadThenExit() {
    const AliveToken alive = life_.alive();
    if (mounted() && detail_ && episode_) {
        try {
            // A failed download is swallowed, because the viewer has chosen to leave and does so
            // either way.
            co_await scope_->read(watchDownloadPromptProvider)(view_, *detail_, *episode_);
        } catch (...) {
        }
    }
    if (alive) exit();
}

void WatchScreenModel::onNetwork(const netquality::NetworkInfo& next) {
    // The exchange stores the new network and keeps the old one, since the decision to pause
    // depends on the step from one to the other.
    const std::optional<netquality::NetworkInfo> previous = std::exchange(network_, next);
    netKind_ = next.kind;
    if (std::holds_alternative<Playing>(phase_) && netquality::shouldPauseForMetered(previous, next))
        detach(meteredSwitch(), "metered");
}

void WatchScreenModel::onSubtitleStyle(const SubtitleStyle& next) {
    const std::optional<SubtitleStyle> previous = std::exchange(shownStyle_, next);
    DesktopPlayerEngine* desktop = desktopEngine();
    // Only a change of the show switch is passed on here. The first style has no predecessor and
    // so is not a change.
    if (previous && previous->show != next.show && std::holds_alternative<Playing>(phase_) && desktop)
        detach(desktop->setSubtitlesEnabled(next.show), "subtitles");
}

// Another device of the account took the stream: the session ends as taken over, which the player screen
// shows and, once it closes, the stopped view.
void WatchScreenModel::onTakeOverPush(const realtime::PlayTakenOverEvent& event) {
    if (!mounted() || !session_) return;
    const std::optional<auth::SignedIn> signedIn = scope_->read(auth::signedInProvider);
    const std::optional<QString> myRowId = signedIn ? signedIn->deviceRowId : std::nullopt;
    // The event itself decides whether it concerns this device, given its row id, which is empty
    // when no one is signed in.
    if (!event.shouldStop(myRowId)) return;
    const SessionPtr session = session_;
    // As in buyVip(), parameters take the place of captures; the held pointer keeps the session
    // alive until the call has finished.
    detach([](SessionPtr held, realtime::PlayTakenOverEvent pushed, std::optional<QString> mine) -> QCoro::Task<> {
        co_await held->onPlayTakenOver(pushed.stoppedDeviceRowId, pushed.byDeviceRowId, mine);
    }(session, event, myRowId),
           "take-over push");
}

void WatchScreenModel::dispose() {
    if (life_.isDisposed()) return;
    // Cut first, so that status changes during the teardown no longer reach this object.
    disconnect(statusConnection_);
    if (upNext_) upNext_->dispose();
    // The player screen may outlive the page by a moment: it leaves full screen while the page's window
    // service still exists.
    if (player_) player_->exitFullscreen();
    // From here on the life tokens are spent, so tasks still waiting stop at their next check and
    // do not touch the page.
    life_.dispose();
    const SessionPtr session = std::exchange(session_, nullptr);
    // The coroutine owns the session through its parameter, so the disposal can finish after this
    // object is gone. An embedded page hands it to releaseShared(), others let it run by itself.
    QCoro::Task<> disposal = [](SessionPtr held) -> QCoro::Task<> {
        if (held) co_await held->dispose();
    }(session);
    if (embedded_) releaseShared(std::move(disposal));
    else runDetached(std::move(disposal));
}

}  // namespace tavirelo::player
