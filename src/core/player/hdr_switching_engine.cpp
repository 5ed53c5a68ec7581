/*
 * Presents two player engines, one drawing into a texture and one into a native window, as a
 * single engine. An open waits for its turn on the queue, asks the true-HDR policy for a plan,
 * makes or reuses the engine that fits, hands it the previous engine's status and then opens the
 * request there. Only the active engine's events and status are passed on. Playback commands skip
 * the queue and go straight to that engine. Since disposal can happen during any wait, the
 * coroutines take a life token before waiting and check it before they touch members again.
 */
#include "core/player/hdr_switching_engine.h"

#include "core/player/black_video_item.h"
#include "core/player/video_view.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>

#include <cmath>
#include <vector>

namespace tavirelo::player {

namespace {

void print(const QString& line) {
    qDebug().noquote() << line;
}

// The failure's code where it carries one.
std::optional<QString> codeOf(const std::exception_ptr& failure) {
    // An exception_ptr can't be inspected directly, so it is rethrown here to be caught by type.
    try {
        std::rethrow_exception(failure);
    } catch (const PlayerFailure& coded) {
        return coded.code();
    } catch (...) {
        return std::nullopt;
    }
}

// Failures to read count as a platform without native windows. `read` is called at once and not used after.
QCoro::Task<TrueHdrEnvironment> readEnvironmentOrNone(const std::function<QCoro::Task<TrueHdrEnvironment>()>& read) {
    try {
        co_return co_await read();
    } catch (...) {
        print(QStringLiteral("desktop_hdr: không đọc được điều kiện HDR: ") + describeError(std::current_exception()));
    }
    co_return TrueHdrEnvironment();
}

// Black, and over it the view of the engine that plays, made anew whenever another engine plays; the view
// spans the item.
class ActiveEngineVideo final : public BlackVideoItem {
public:
    ActiveEngineVideo(HdrSwitchingDesktopEngine* engine, QQuickItem* parent) : BlackVideoItem(parent), engine_(engine) {
        connect(engine, &HdrSwitchingDesktopEngine::activeEngineChanged, this, &ActiveEngineVideo::rebuild);
        // The signal tells only of changes, so an engine that is already active needs this first
        // build.
        rebuild();
    }

protected:
    void geometryChange(const QRectF& next, const QRectF& previous) override {
        BlackVideoItem::geometryChange(next, previous);
        fit();
    }

private:
    void rebuild() {
        view_ = replaceVideoView(view_, engine_ ? engine_->activeEngine() : nullptr, this);
        // A new view gets no resize from the item, whose own size has not changed, so it is sized
        // here.
        fit();
    }

    void fit() {
        if (view_) view_->setSize(size());
    }

    QPointer<HdrSwitchingDesktopEngine> engine_;
    QPointer<QQuickItem> view_;
};

}  // namespace

HdrSwitchingDesktopEngine::HdrSwitchingDesktopEngine(HdrSwitchingEngineFactories factories, QObject* parent)
    : DesktopPlayerEngine(parent), factories_(std::move(factories)) {}

HdrSwitchingDesktopEngine::~HdrSwitchingDesktopEngine() {
    runDetached(dispose());
}

template <typename Action>
QCoro::Task<> HdrSwitchingDesktopEngine::onActive(Action action) {
    // The active engine is looked up when the call is made; with none, the operation quietly does
    // nothing. A failure of the action reaches the caller.
    if (active_) co_await action(*active_);
}

// Queued operations take their turn on `queue_`: each runs once those before it have ended, however they ended,
// and does nothing when the engine was disposed by then.

QCoro::Task<> HdrSwitchingDesktopEngine::open(PlaybackRequest request) {
    // The token is taken before the wait because members may not be touched afterwards until it
    // has been checked. The guard lives as long as the coroutine, so the turn also ends when the
    // open throws.
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard turn = co_await queue_.lock();
    if (alive) co_await openInTurn(std::move(request));
}

QCoro::Task<> HdrSwitchingDesktopEngine::replaceUrl(QString url, double positionSec) {
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard turn = co_await queue_.lock();
    // The engine is read once the turn has come, so the address goes to whichever engine earlier
    // opens or fallbacks left active, not to the one active at the call.
    if (alive && active_) co_await active_->replaceUrl(url, positionSec);
}

// Must run while the caller holds the turn: it replaces `native_` and `active_` across several
// waits and relies on no other open or fallback doing the same meanwhile.
QCoro::Task<> HdrSwitchingDesktopEngine::openInTurn(PlaybackRequest request) {
    const AliveToken alive = life_.alive();
    const TrueHdrEnvironment environment = co_await readEnvironmentOrNone(factories_.readEnvironment);
    if (!alive) co_return;  // disposed meanwhile: no engine is made
    const TrueHdrDecision decision = decideTrueHdr({.display = environment.display,
                                                    .dvProfile = request.dvProfile,
                                                    .enabled = environment.enabled,
                                                    .failedBefore = failedBefore_,
                                                    .supported = environment.supported,
                                                    .videoRange = request.videoRange});
    if (!decision.plan()) {
        SwitchableDesktopPlayerEngine* texture = ensureTexture();
        co_await activate(texture);
        if (alive) co_await texture->open(request);
        co_return;
    }
    const TrueHdrPlan plan = *decision.plan();
    // The handler below only records the reason, because C++ forbids co_await inside a catch
    // block; the fallback itself runs after it.
    std::optional<QString> fallBackReason;
    try {
        // The plan is fixed when a native engine is made, so another plan needs another engine.
        // Two opens in a row with equal plans keep the same one, and activate() then returns at
        // once.
        if (!native_ || nativePlan_ != plan) {
            // The engine is known to its failure callback once it exists.
            const auto made = std::make_shared<QPointer<SwitchableDesktopPlayerEngine>>();
            // The callback is built before the engine exists, so it shares a holder that is filled
            // right after creation. Both pointers are weak: the callback neither keeps an engine
            // alive nor acts once this object is gone.
            EnginePtr fresh = factories_.createNative(
                plan, [self = QPointer<HdrSwitchingDesktopEngine>(this), made](const QString& reason) {
                    if (self) self->onNativeFailed(*made, reason);
                });
            *made = fresh.get();
            EnginePtr old = std::move(native_);
            // The status must pass over here, since activate() will find no previous engine to
            // take it from. Clearing `active_` before the release also keeps commands such as
            // pause() away from the engine being disposed; until the new one is activated they do
            // nothing.
            if (old && old.get() == active_) {
                fresh->adoptStatus(old->status());
                setActive(nullptr);
            }
            // The new engine is in place before the old one goes, so that a dispose meanwhile finds it.
            native_ = std::move(fresh);
            nativePlan_ = plan;
            watch(native_.get());
            if (old) co_await release(std::move(old));
            if (!alive) co_return;
        }
        // While this turn is held only dispose() can take `native_` away, so checking the token
        // after each wait is enough to keep this raw pointer valid.
        SwitchableDesktopPlayerEngine* native = native_.get();
        // A texture engine that plays stays active until the native one is configured, so a
        // failure here falls back without any change of engine.
        co_await native->configured();
        if (!alive) co_return;
        co_await activate(native);
        if (!alive) co_return;
        co_await native->open(request);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const std::optional<QString> code = codeOf(failure);
        // An invalid request is the caller's to hear of; another output would refuse it too.
        if (code == kBadArgs) throw;
        fallBackReason = QStringLiteral("mở cửa sổ hình: ") + code.value_or(describeError(failure));
    }
    if (fallBackReason && alive) co_await fallBack(request, *fallBackReason);
}

QCoro::Task<> HdrSwitchingDesktopEngine::activate(SwitchableDesktopPlayerEngine* engine) {
    if (engine == active_) co_return;
    SwitchableDesktopPlayerEngine* previous = active_;
    // The status is adopted before the engine becomes active, so those who react to the change
    // already see the viewer's choices. Reports the engine makes while adopting are dropped by
    // watch(), hence the explicit publish below.
    if (previous) engine->adoptStatus(previous->status());
    setActive(engine);
    publish(engine->status());
    // A native engine is not kept for later: it goes together with its plan, and the next request
    // that needs one makes a new engine.
    if (previous && previous == native_.get()) {
        nativePlan_.reset();
        co_await release(std::move(native_));
    } else if (previous) {
        // The texture engine stays for later requests.
        try {
            // A failed stop is ignored, because the new engine is already active and its open must
            // still go ahead.
            co_await previous->stop();
        } catch (...) {
        }
    }
}

SwitchableDesktopPlayerEngine* HdrSwitchingDesktopEngine::ensureTexture() {
    // Made at the first need and kept until dispose(), so it is also watched only once and its
    // reports are not passed on twice.
    if (!texture_) {
        texture_ = factories_.createTexture();
        watch(texture_.get());
    }
    return texture_.get();
}

// Every engine is listened to from its creation, but the handlers compare it with `active_`, so
// one that is being prepared or stopped stays silent to the users.
void HdrSwitchingDesktopEngine::watch(SwitchableDesktopPlayerEngine* engine) {
    watched_.insert(
        engine, {connect(engine, &PlayerEngine::event, this,
                         [this, engine](const PlayerEvent& reported) {
                             if (engine == active_ && !life_.isDisposed()) emit event(reported);
                         }),
                 connect(engine, &DesktopPlayerEngine::statusChanged, this, [this, engine] {
                     if (engine == active_ && !life_.isDisposed()) publish(engine->status());
                 })});
}

QCoro::Task<> HdrSwitchingDesktopEngine::release(EnginePtr engine) {
    // Disconnecting comes first so that nothing the engine reports while it is disposed is passed
    // on. A failed dispose is only printed, and callers can carry on with the next engine.
    for (const QMetaObject::Connection& connection : watched_.take(engine.get())) disconnect(connection);
    try {
        co_await engine->dispose();
    } catch (...) {
        print(QStringLiteral("desktop_hdr: lỗi khi đóng engine: ") + describeError(std::current_exception()));
    }
    // The engine may be reporting the failure that led here: it goes once that call has returned.
    engine.release()->deleteLater();
}

// Needs the turn as openInTurn() does.
QCoro::Task<> HdrSwitchingDesktopEngine::fallBack(PlaybackRequest request, QString reason) {
    const AliveToken alive = life_.alive();
    print(QStringLiteral("desktop_hdr: quay về texture SDR (") + reason + QStringLiteral(")"));
    failedBefore_ = true;
    EnginePtr old = std::move(native_);
    nativePlan_.reset();
    SwitchableDesktopPlayerEngine* texture = ensureTexture();
    // The switch is made here and not left to activate(), which would no longer recognise the old
    // engine with `native_` emptied and would call stop() on it. The later activate() then returns
    // at once; it does the work only when the native engine had not become active.
    if (old && old.get() == active_) {
        texture->adoptStatus(old->status());
        setActive(texture);
        publish(texture->status());
    }
    if (old) co_await release(std::move(old));
    if (!alive) co_return;
    co_await activate(texture);
    if (alive) co_await texture->open(request);
}

void HdrSwitchingDesktopEngine::onNativeFailed(const QPointer<SwitchableDesktopPlayerEngine>& engine,
                                               const QString& reason) {
    // Set before waiting for the turn, so an open already queued ahead decides for the texture
    // engine. That open releases the native engine, and the fallback queued here then finds
    // nothing left to do.
    failedBefore_ = true;
    runDetached(fallBackAfterFailure(engine, reason), [](const std::exception_ptr& failure) {
        print(QStringLiteral("desktop_hdr: quay về texture lỗi: ") + describeError(failure));
    });
}

QCoro::Task<> HdrSwitchingDesktopEngine::fallBackAfterFailure(QPointer<SwitchableDesktopPlayerEngine> engine,
                                                              QString reason) {
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard turn = co_await queue_.lock();
    // A native engine that was replaced already is gone or on its way out.
    if (!alive || !engine || engine != native_.get()) co_return;
    if (engine != active_ || !engine->status().request) {
        // Nothing to resume: the engine goes, and when it was shown nothing plays until the next open.
        if (engine == active_) setActive(nullptr);
        nativePlan_.reset();
        co_await release(std::move(native_));
        co_return;
    }
    // This refers to the engine's own status, which fallBack() releases with the engine, so the
    // paused flag and the request are copied out first. The position is rounded down to whole
    // seconds: 83.7 s resumes at 83.
    const DesktopPlayerStatus& status = engine->status();
    const bool paused = status.state == PlayerState::paused;
    const PlaybackRequest request =
        status.request->copyWith({.resumeSec = int(std::floor(status.positionSec))});
    co_await fallBack(request, reason);
    // The pause is put back only after the request has been opened again, on the engine that is
    // active by then.
    if (alive && paused) co_await onActive([](DesktopPlayerEngine& active) { return active.pause(); });
}

void HdrSwitchingDesktopEngine::setActive(SwitchableDesktopPlayerEngine* engine) {
    if (engine == active_) return;
    // Set before the signal, because the video item reads activeEngine() while handling it.
    active_ = engine;
    emit activeEngineChanged();
}

void HdrSwitchingDesktopEngine::publish(const DesktopPlayerStatus& status) {
    // A copy of its own, so status() still answers with the last known values when no engine is
    // active.
    status_ = status;
    emit statusChanged();
}

QCoro::Task<> HdrSwitchingDesktopEngine::pause() {
    co_await onActive([](DesktopPlayerEngine& engine) { return engine.pause(); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::resume() {
    co_await onActive([](DesktopPlayerEngine& engine) { return engine.resume(); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::playOrPause() {
    co_await onActive([](DesktopPlayerEngine& engine) { return engine.playOrPause(); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::seekTo(double positionSec) {
    // Capturing by reference holds because the parameters live in this coroutine, which waits
    // until the action has ended.
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.seekTo(positionSec); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::seekBy(double deltaSec) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.seekBy(deltaSec); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::setRate(double rate) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.setRate(rate); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::setVolume(double volume) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.setVolume(volume); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::setMuted(bool muted) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.setMuted(muted); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::selectAudioTrack(QString id) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.selectAudioTrack(id); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::setSubtitlesEnabled(bool enabled) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.setSubtitlesEnabled(enabled); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::reloadSubtitle(QString url, bool generated, bool infoOnly) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.reloadSubtitle(url, generated, infoOnly); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::skipIntro() {
    co_await onActive([](DesktopPlayerEngine& engine) { return engine.skipIntro(); });
}

QCoro::Task<> HdrSwitchingDesktopEngine::stop(std::optional<QString> message) {
    co_await onActive([&](DesktopPlayerEngine& engine) { return engine.stop(message); });
}

QQuickItem* HdrSwitchingDesktopEngine::buildVideo(QQuickItem* parent) {
    return new ActiveEngineVideo(this, parent);
}

QCoro::Task<> HdrSwitchingDesktopEngine::close() {
    if (active_) {
        co_await active_->close();
    } else if (!life_.isDisposed()) {
        emit event(PlayerClosed{0, 0});
    }
}

QCoro::Task<> HdrSwitchingDesktopEngine::dispose() {
    if (life_.isDisposed()) co_return;
    // Marked before anything else, so that waiting opens and fallbacks stop when they resume. This
    // does not wait for the queue, and a second call returns at once without waiting for the
    // first.
    life_.dispose();
    std::vector<EnginePtr> engines;
    if (native_) engines.push_back(std::move(native_));
    if (texture_) engines.push_back(std::move(texture_));
    nativePlan_.reset();
    // `active_` points into the engines collected above, so it is cleared before they are
    // released; the view turns black and later commands find no engine.
    setActive(nullptr);
    for (EnginePtr& engine : engines) co_await release(std::move(engine));
}

}  // namespace tavirelo::player
