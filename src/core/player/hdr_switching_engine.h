#pragma once

// The desktop engine of the full-screen player where the host can show true HDR. To its users it is one engine
// (one status, one event stream, one video view); inside, each request plays either on a texture engine or on
// a native engine that renders HDR10 into a native window of the host, as the true-HDR policy decides at
// every open. A switch carries the viewer's volume, mute, rate and audio choice across. When the native path
// fails, playback falls back to the texture engine at the same position, and this engine never tries the
// native path again.
//
//     HdrSwitchingDesktopEngine engine({.createTexture = makeTexture, .createNative = makeNative,
//                                       .readEnvironment = [&] { return readTrueHdrEnvironment(scope); }});
//
// Opens, URL replacements and fallbacks run one after the other, each after the previous one ended (a failure
// reaches only its own caller); the other operations act at once on the engine that plays. Once disposed, no
// queued operation creates an engine and no call reaches a released one.

#include "core/player/desktop_player_engine.h"
#include "core/player/true_hdr_policy.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::player {

struct HdrSwitchingEngineFactories {
    // A libmpv engine drawing into a texture.
    std::function<std::unique_ptr<SwitchableDesktopPlayerEngine>()> createTexture;
    // A libmpv engine drawing into a native window for `plan`; it calls `onOutputFailed` when its video output
    // breaks.
    std::function<std::unique_ptr<SwitchableDesktopPlayerEngine>(
        const TrueHdrPlan& plan, std::function<void(const QString& reason)> onOutputFailed)>
        createNative;
    // The setting, the platform's support and the display.
    std::function<QCoro::Task<TrueHdrEnvironment>()> readEnvironment;
};

class HdrSwitchingDesktopEngine final : public DesktopPlayerEngine {
    Q_OBJECT
public:
    explicit HdrSwitchingDesktopEngine(HdrSwitchingEngineFactories factories, QObject* parent = nullptr);
    ~HdrSwitchingDesktopEngine() override;

    QCoro::Task<> open(PlaybackRequest request) override;
    QCoro::Task<> replaceUrl(QString url, double positionSec) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop(std::optional<QString> message = std::nullopt) override;
    QCoro::Task<> dispose() override;
    const DesktopPlayerStatus& status() const override { return status_; }
    QCoro::Task<> resume() override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> seekTo(double positionSec) override;
    QCoro::Task<> seekBy(double deltaSec) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setMuted(bool muted) override;
    QCoro::Task<> selectAudioTrack(QString id) override;
    QCoro::Task<> setSubtitlesEnabled(bool enabled) override;
    QCoro::Task<> reloadSubtitle(QString url, bool generated, bool infoOnly) override;
    QCoro::Task<> skipIntro() override;
    // Black without an engine that plays; otherwise that engine's view, built anew whenever another one plays.
    QQuickItem* buildVideo(QQuickItem* parent) override;
    // Without an engine that plays, reports a close at 0 s of 0 s.
    QCoro::Task<> close() override;

    // The engine that plays and is shown: the texture engine, the native engine, or none.
    SwitchableDesktopPlayerEngine* activeEngine() const { return active_; }
    // Native output failed once in this engine's life: every later open plays on the texture engine.
    bool nativeFailedBefore() const { return failedBefore_; }

signals:
    void activeEngineChanged();

private:
    using EnginePtr = std::unique_ptr<SwitchableDesktopPlayerEngine>;

    // Runs `action` on the engine that plays, if any.
    template <typename Action>
    QCoro::Task<> onActive(Action action);

    QCoro::Task<> openInTurn(PlaybackRequest request);
    QCoro::Task<> activate(SwitchableDesktopPlayerEngine* engine);
    SwitchableDesktopPlayerEngine* ensureTexture();
    void watch(SwitchableDesktopPlayerEngine* engine);
    // Stops listening to the engine, then disposes and deletes it.
    QCoro::Task<> release(EnginePtr engine);
    QCoro::Task<> fallBack(PlaybackRequest request, QString reason);
    void onNativeFailed(const QPointer<SwitchableDesktopPlayerEngine>& engine, const QString& reason);
    QCoro::Task<> fallBackAfterFailure(QPointer<SwitchableDesktopPlayerEngine> engine, QString reason);
    void setActive(SwitchableDesktopPlayerEngine* engine);
    void publish(const DesktopPlayerStatus& status);

    HdrSwitchingEngineFactories factories_;
    EnginePtr texture_;
    EnginePtr native_;
    std::optional<TrueHdrPlan> nativePlan_;  // set with native_
    SwitchableDesktopPlayerEngine* active_ = nullptr;
    bool failedBefore_ = false;
    DesktopPlayerStatus status_;
    // The event and status connections of each engine listened to.
    QHash<SwitchableDesktopPlayerEngine*, QList<QMetaObject::Connection>> watched_;
    AsyncLock queue_;  // the turns of opens, URL replacements and fallbacks
    // Disposed by dispose(); coroutines that resume check it before they touch the engine.
    LifeGuard life_;
};

}  // namespace tavirelo::player
