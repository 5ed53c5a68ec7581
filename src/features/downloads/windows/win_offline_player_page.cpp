/*
 * Plays one downloaded episode from the page's completion to its removal. componentComplete()
 * hands the inputs to start(), which makes the engine and starts open() without waiting for it;
 * the screen may be attached before or after that, because pushInputs() does nothing until both
 * exist. The coroutines share life_, whose tickets decide who may go on after a wait, and opened_,
 * which tells whether the engine's position means anything yet. Engine events keep the last
 * position for report(), and leave() moves the engine out into shutDown(), after which a null
 * engine_ turns further calls of leave(), report() and pushInputs() into no-ops.
 */
#include "features/downloads/windows/win_offline_player_page.h"

#include "core/player/mpv_player_engine.h"
#include "core/player/subtitle_style_store.h"
#include "core/player/thumbnail_track.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/subtitle/desktop_subtitle_request.h"
#include "features/subtitle/subtitle_source_plan.h"
#include "features/subtitle/subtitle_styler_provider.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtQuick/QQuickWindow>

#include <cmath>

namespace tavirelo::downloads::win {

using player::PlaybackRequest;
using subtitle::SubtitleChangeAction;

namespace {

// The styler reads a downloaded subtitle by its path; a file address becomes that path.
QString stylerPath(const QString& location) {
    const QUrl url(location);
    return url.isLocalFile() ? url.toLocalFile() : location;
}

// Works on its own copy, so the caller's request keeps its addresses; a location that is not set
// stays unset.
PlaybackRequest withStylerPaths(PlaybackRequest request) {
    // The list holds pointers so that the loop changes the request's own fields; a list of values
    // would hold copies.
    for (std::optional<QString>* location : {&request.subtitleUrl, &request.dialogSubtitleUrl, &request.infoSubtitleUrl})
        if (*location) **location = stylerPath(**location);
    return request;
}

// Disposes the engine, lets it go, then releases the episode, also when the disposal failed.
QCoro::Task<> shutDown(std::unique_ptr<player::DesktopPlayerEngine> engine, std::function<QCoro::Task<>()> close) {
    // A catch block cannot co_await, so the failure is kept here and thrown again only after the
    // episode is released.
    std::exception_ptr failure;
    try {
        co_await engine->dispose();
    } catch (...) {
        failure = std::current_exception();
    }
    // Deletion waits for the event loop, so engine code still on the stack can return first.
    engine.release()->deleteLater();
    if (close) {
        QCoro::Task<> closing = close();
        co_await std::move(closing);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

WinOfflineEngineFactory buildWinOfflineEngineFactory(Ref&) {
    return []() -> std::unique_ptr<player::DesktopPlayerEngine> {
        return std::make_unique<player::MpvPlayerEngine>(player::MpvEngineOptions{.localFiles = true});
    };
}

// Covers a page destroyed without leave(); after an earlier leave() this does nothing.
WinOfflinePlayerPageState::~WinOfflinePlayerPageState() { leave(); }

void WinOfflinePlayerPageState::componentComplete() {
    auto* args = qobject_cast<WinOfflinePlayerArgs*>(args_);
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!args || !scope) {
        empty_ = true;
        emit changed();
        return;
    }
    // Set before start(), which from here on owes the release of the episode, also when no engine
    // can be made.
    args->taken = true;
    start(*scope, args->inputs);
}

void WinOfflinePlayerPageState::start(ProviderScope& scope, WinOfflinePlayerInputs inputs) {
    // scope_ doubles as the mark of a started page: a second start keeps the first inputs and
    // engine.
    if (scope_) return;
    scope_ = &scope;
    inputs_ = std::move(inputs);
    // Only one player plays: the in-page one stops right after the current frame.
    player::stopSharedPlayerSoon(scope.notifier(player::sharedPlayerControllerProvider));
    const WinOfflineEngineFactory makeEngine = scope.read(winOfflineEngineFactoryProvider);
    // A factory that throws leaves engine_ null and so ends in the same branch as one that returns
    // null.
    try {
        engine_ = makeEngine();
    } catch (...) {
        qWarning().noquote() << "offline-player: không tạo được trình phát:" << describeError(std::current_exception());
    }
    if (!engine_) {
        // Nothing plays: the episode is released and the page goes.
        if (inputs_.close) runDetached(inputs_.close());
        empty_ = true;
        emit changed();
        return;
    }
    // The styler may read this episode's own subtitle files, by their paths.
    QStringList files;
    for (const std::optional<QString>& location :
         {inputs_.request.subtitleUrl, inputs_.request.dialogSubtitleUrl, inputs_.request.infoSubtitleUrl})
        if (location && QUrl(*location).isLocalFile()) files.append(stylerPath(*location));
    if (!files.isEmpty()) scope.read(subtitle::hlsSubtitleStylerProvider)->allowLocalFiles(files);
    // Connected before the open, so its first events are not missed; the connection is kept for
    // leave() to cut.
    events_ = connect(engine_.get(), &player::PlayerEngine::event, this, &WinOfflinePlayerPageState::onEvent);
    runDetached(open(inputs_.request));
    pushInputs();
    emit changed();
}

bool WinOfflinePlayerPageState::hasExternalSubtitle() const {
    // An unset and an empty address both count as no subtitle, so a true answer also makes it
    // valid to dereference subtitleUrl.
    return inputs_.request.subtitleUrl && !inputs_.request.subtitleUrl->isEmpty();
}

void WinOfflinePlayerPageState::attach(player::WinPlayerScreenModel* screen) {
    screen_ = screen;
    // Made once, for the first attached screen that already has a window; later attachments keep
    // it.
    if (screen && screen->view() && screen->view()->window() && !fullscreen_)
        fullscreen_ = std::make_unique<player::NativeWindowFullscreen>(screen->view()->window());
    pushInputs();
}

void WinOfflinePlayerPageState::pushInputs() {
    // start() and attach() both end here, and whichever comes second does the push. scope_ is set
    // before engine_, so it needs no check of its own.
    if (!screen_ || !engine_) return;
    player::WinPlayerScreenInputs shown;
    shown.engine = engine_.get();
    shown.request = inputs_.request;
    shown.offline = true;
    shown.networkKind = netquality::NetKind::other;
    shown.thumbnailLoader = scope_->read(player::thumbnailTrackLoaderProvider);
    shown.fullscreen = fullscreen_.get();
    // The screen may call this after the page is gone; the QPointer is null by then and nothing is
    // emitted.
    shown.onClose = [self = QPointer<WinOfflinePlayerPageState>(this)] {
        if (self) emit self->leaveRequested();
    };
    if (hasExternalSubtitle()) {
        shown.canStyleSubtitles = true;
        shown.onSubtitlePanelClosed = [self = QPointer<WinOfflinePlayerPageState>(this)] {
            if (self) runDetached(self->onSubtitlePanelClosed());
        };
    }
    screen_->setInputs(std::move(shown));
}

// A style that cannot be read becomes nullopt: open() then plays the request as it came, and a
// closed subtitle panel changes nothing.
QCoro::Task<std::optional<player::SubtitleStyle>> WinOfflinePlayerPageState::currentStyle() {
    try {
        co_return co_await scope_->future(player::subtitleStyleProvider);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> WinOfflinePlayerPageState::open(PlaybackRequest request) {
    // Taken before the first wait, so a newer open or reload, or leave(), turns it false and this
    // one stops at its next check.
    const AliveToken ticket = life_.next();
    std::optional<player::SubtitleStyle> style;
    if (hasExternalSubtitle()) {
        style = co_await currentStyle();
        if (!ticket) co_return;
        // Remembers the style this open uses, or that it had none, for the comparison when the
        // subtitle panel closes.
        applied_ = style;
        if (style) {
            subtitle::HlsSubtitleStyler* styler = scope_->read(subtitle::hlsSubtitleStylerProvider);
            QCoro::Task<PlaybackRequest> preparing = subtitle::prepareDesktopSubtitleRequest(withStylerPaths(request), *style, *styler);
            request = co_await std::move(preparing);
            if (!ticket) co_return;
        }
    }
    // Set after the last ticket check and before the engine is called, so a preparation that was
    // overtaken does not count as an open.
    opened_ = true;
    // leave() can hand the engine to shutDown() during the wait below; the QPointer then turns
    // null once the engine is deleted, where engine_ is already empty.
    const QPointer<player::DesktopPlayerEngine> engine = engine_.get();
    // What went wrong shows in the player screen, from the engine's status.
    try {
        co_await engine->open(request);
        if (style && ticket && engine) co_await engine->setSubtitlesEnabled(style->show);
    } catch (...) {
        qWarning().noquote() << "offline-player: không mở được tập đã tải:" << describeError(std::current_exception());
    }
}

void WinOfflinePlayerPageState::reopen() {
    // Before any open reached the engine its position says nothing: the request's own start stays.
    const int resumeSec = opened_ ? int(std::floor(engine_->status().positionSec)) : inputs_.request.resumeSec;
    runDetached(open(inputs_.request.copyWith({.resumeSec = resumeSec})));
}

QCoro::Task<> WinOfflinePlayerPageState::onSubtitlePanelClosed() {
    // alive() and not next(): merely looking at the style must not stop an open in progress. A new
    // number is taken below, once there is a change to apply.
    const AliveToken alive = life_.alive();
    const std::optional<player::SubtitleStyle> style = co_await currentStyle();
    if (!style || !alive || !hasExternalSubtitle()) co_return;
    const PlaybackRequest& request = inputs_.request;
    const SubtitleChangeAction action = subtitle::subtitleChangeAction(applied_, true, request.kind, *style);
    if (action == SubtitleChangeAction::none) co_return;
    // Recorded before the work, so a panel closed again meanwhile is compared with this style and
    // not the older one.
    applied_ = style;
    // The first open is still preparing and the engine has nothing to reload; a new open with the
    // new style overtakes it.
    if (!opened_) {
        reopen();
        co_return;
    }
    const AliveToken ticket = life_.next();
    const QString source = stylerPath(*request.subtitleUrl);
    subtitle::HlsSubtitleStyler* styler = scope_->read(subtitle::hlsSubtitleStylerProvider);
    bool reloaded = false;
    try {
        QString location = *request.subtitleUrl;
        if (action == SubtitleChangeAction::reloadInfoOnly)
            location = co_await styler->infoOnlyPath(source, request.headers, style->timeOffsetSec);
        else if (action == SubtitleChangeAction::reloadStyled)
            location = co_await styler->styledPath(source, *style, request.headers);
        if (!ticket) co_return;
        // A styler that answers with the source path has made no new file, so reloaded stays false
        // and the episode is opened again below.
        if (action == SubtitleChangeAction::reloadExternal || location != source) {
            co_await engine_->reloadSubtitle(location, action != SubtitleChangeAction::reloadExternal,
                                             action == SubtitleChangeAction::reloadInfoOnly);
            reloaded = true;
        }
    } catch (...) {
        qWarning().noquote() << "offline-player: không nạp lại được phụ đề:" << describeError(std::current_exception());
    }
    // The styler wrote nothing, or the reload failed: the episode opens again where it is, restyled.
    if (!reloaded && ticket) reopen();
}

void WinOfflinePlayerPageState::onEvent(const player::PlayerEvent& event) {
    if (const auto* position = std::get_if<player::PlayerPosition>(&event)) {
        lastPositionSec_ = position->positionSec;
        lastDurationSec_ = position->durationSec;
    } else if (const auto* closed = std::get_if<player::PlayerClosed>(&event)) {
        lastPositionSec_ = closed->positionSec;
        lastDurationSec_ = closed->durationSec;
        report();
    }
}

void WinOfflinePlayerPageState::report() {
    if (reported_ || !engine_) return;
    const player::DesktopPlayerStatus& status = engine_->status();
    // Without a position event yet, 0 falls back to the engine's status: last 0 and status 12.5
    // report 12.5.
    const double position = lastPositionSec_ > 0 ? lastPositionSec_ : status.positionSec;
    const double duration = lastDurationSec_ > 0 ? lastDurationSec_ : status.durationSec;
    // Written as a negation so that NaN is refused too. Returning before reported_ is set lets a
    // later call still report.
    if (!(position > 0)) return;
    // Set before the callback, so a call that comes back here through it does not report twice.
    reported_ = true;
    if (inputs_.onPosition) inputs_.onPosition(position, duration);
}

void WinOfflinePlayerPageState::leave() {
    if (!engine_) return;
    // Needs the engine's status, so it runs before engine_ is moved away.
    report();
    // Waiting coroutines must see a dead ticket before engine_ becomes null, as they use it after
    // their checks.
    life_.dispose();
    disconnect(events_);
    // close is passed as a copy, so the shutdown needs nothing of the page and may outlast it.
    runDetached(shutDown(std::move(engine_), inputs_.close));
}

}  // namespace tavirelo::downloads::win
