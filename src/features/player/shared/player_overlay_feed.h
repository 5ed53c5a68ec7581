#pragma once

// What a player's overlay derives from the engine's status beyond the status itself, the same for the
// Windows player screen and the in-page player: the seek thumbnails of the current request's track, the
// "resumed from" notice and the cultivation badge's count. Its owner calls it as the status changes:
//
//     feed->loadThumbnails(request, loader);           // once per WebVTT address
//     feed->checkResumeNotice(engine, status.request); // shown for 6 s
//     feed->syncTuLuyen(tuLuyenShownFor(status), engine);

#include "core/player/desktop_player_engine.h"
#include "core/player/session_clock.h"
#include "core/player/thumbnail_track.h"
#include "features/player/shared/tu_luyen_bar.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

namespace tavirelo::player {

class PlayerOverlayFeed : public QObject {
    Q_OBJECT
public:
    explicit PlayerOverlayFeed(SessionClock clock, QObject* parent = nullptr);
    ~PlayerOverlayFeed() override;

    // Loads the request's track unless its address is the one already loaded or loading; without a loader
    // nothing is loaded and the seek bar shows no pictures. A late answer for an earlier address is dropped.
    void loadThumbnails(const PlaybackRequest& request, std::shared_ptr<const ThumbnailTrackLoader> loader);
    bool hasThumbnails() const { return !thumbnailCues_.isEmpty(); }
    // The cue to show at the time as {image, x, y, w, h}; null without one.
    QVariant thumbnailAt(double ms) const;

    // Once per engine and episode; a notice already shown stays until its time is over.
    void checkResumeNotice(const DesktopPlayerEngine* engine, const std::optional<PlaybackRequest>& request);
    // Null, or the second announced.
    QVariant resumeNoticeSec() const;
    void dismissResumeNotice();

    // Made when the badge starts showing (counting from zero), dropped when it stops.
    void syncTuLuyen(bool shown, DesktopPlayerEngine* engine);
    void setTuLuyenEngine(DesktopPlayerEngine* engine);
    TuLuyenBar* tuLuyen() const { return tuLuyen_; }

    // Stops the timers; nothing changes from then on.
    void dispose();

signals:
    void changed();

private:
    QCoro::Task<> loadTrack(std::shared_ptr<const ThumbnailTrackLoader> loader, PlaybackThumbnails thumbnails,
                            QMap<QString, QString> headers);
    void dropTuLuyen();

    SessionClock clock_;
    QList<ThumbnailCue> thumbnailCues_;
    std::optional<QString> thumbnailsVtt_;  // the address the cues are for; none: no track
    std::optional<int> resumeNotice_;
    Timer* resumeNoticeTimer_ = nullptr;
    TuLuyenBar* tuLuyen_ = nullptr;
    LifeGuard life_;
};

// Request headers as the views hand them to an image request.
QVariantMap headersForView(const QMap<QString, QString>& headers);

}  // namespace tavirelo::player
