#pragma once

// The desktop engine's operations beyond the player contract: transport, tracks, subtitles, the published
// status and the video view.

#include "core/player/engine_events.h"

class QQuickItem;

namespace tavirelo::player {

class DesktopPlayerEngine : public PlayerEngine {
    Q_OBJECT
public:
    using PlayerEngine::PlayerEngine;

    virtual const DesktopPlayerStatus& status() const = 0;
    virtual QCoro::Task<> resume() = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> seekTo(double positionSec) = 0;
    virtual QCoro::Task<> seekBy(double deltaSec) = 0;
    virtual QCoro::Task<> setRate(double rate) = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<> setMuted(bool muted) = 0;
    virtual QCoro::Task<> selectAudioTrack(QString id) = 0;
    virtual QCoro::Task<> setSubtitlesEnabled(bool enabled) = 0;
    // `generated`: a file of the subtitle pipeline; `infoOnly`: that file holds only the information lines.
    virtual QCoro::Task<> reloadSubtitle(QString url, bool generated, bool infoOnly) = 0;
    virtual QCoro::Task<> skipIntro() = 0;
    // The output's video view, a child of `parent`.
    virtual QQuickItem* buildVideo(QQuickItem* parent) = 0;
    // Reports PlayerClosed and pauses; the media stays loaded.
    virtual QCoro::Task<> close() = 0;

signals:
    void statusChanged();
};

// An engine that can take over from another one: the HDR-switching engine moves playback between two of them.
class SwitchableDesktopPlayerEngine : public DesktopPlayerEngine {
    Q_OBJECT
public:
    using DesktopPlayerEngine::DesktopPlayerEngine;

    // Continues what `previous` played: its audio track choice, volume, mute and rate. The status reads
    // opening, without error, stop message or bitrate, and with this engine's own output label.
    virtual void adoptStatus(const DesktopPlayerStatus& previous) = 0;
    // Completes once the video output is attached and the base options are set; fails with the output's
    // failure when it could not be attached.
    virtual QCoro::Task<> configured() = 0;
};

}  // namespace tavirelo::player
