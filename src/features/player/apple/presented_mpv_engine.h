#pragma once

// An engine that shows itself: its first open pushes a full-screen page with the player screen around a desktop
// engine of its own, and the viewer leaving that page, by any means, is reported as one PlayerClosed. For hosts
// whose players are not embedded in a page.
//
//     PresentedMpvEngine engine({.navigator = scope.read(rootNavigatorGetterProvider),
//                                .thumbnailLoader = scope.read(thumbnailTrackLoaderProvider)});
//     co_await engine.open(request);   // presents, or opens in place while the page is shown

#include "core/player/desktop_player_engine.h"
#include "core/player/thumbnail_track.h"
#include "core/player/video_output.h"
#include "features/player/apple/presented_player_route.h"

#include <functional>
#include <memory>

namespace tavirelo::player {

struct PresentedEngineOptions {
    NavigatorGetter navigator;
    bool offline = false;  // the episode plays from a downloaded file
    std::shared_ptr<const ThumbnailTrackLoader> thumbnailLoader;
    // Makes the engine of each presentation; an MpvPlayerEngine with every default when empty.
    std::function<std::unique_ptr<DesktopPlayerEngine>()> makeEngine;
};

class PresentedMpvEngine final : public PlayerEngine {
    Q_OBJECT
public:
    static inline const QString kDisposedMessage = QStringLiteral("Engine đã giải phóng");
    static inline const QString kNoNavigatorMessage = QStringLiteral("Chưa có navigator để mở trình phát");
    static inline const QString kServerLabel = QStringLiteral("NAS (trực tiếp)");

    explicit PresentedMpvEngine(PresentedEngineOptions options, QObject* parent = nullptr);
    ~PresentedMpvEngine() override;

    QCoro::Task<> open(PlaybackRequest request) override;
    // Forwarded to the presented engine; nothing without one.
    QCoro::Task<> replaceUrl(QString url, double positionSec) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop(std::optional<QString> message = std::nullopt) override;
    // Takes the page away without a closed event and releases the inner engine.
    QCoro::Task<> dispose() override;

private:
    QCoro::Task<> present(PlaybackRequest request);
    void forward(const PlayerEvent& forwarded);
    void routeGone(const PresentedPlayerRoute* route);
    void removeRoute(const PresentedPlayerRoute* route);
    QCoro::Task<> releaseInner();

    PresentedEngineOptions options_;
    NoopWindowFullscreen fullscreen_;
    std::unique_ptr<DesktopPlayerEngine> engine_;
    QMetaObject::Connection subscription_;
    std::shared_ptr<PresentedPlayerRoute> route_;
    PlayerNavigator* navigator_ = nullptr;  // the one the route was pushed on
    bool closedSent_ = false;
    bool disposed_ = false;
    double lastPositionSec_ = 0;
    double lastDurationSec_ = 0;
};

}  // namespace tavirelo::player
