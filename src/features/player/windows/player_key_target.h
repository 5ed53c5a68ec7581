#pragma once

// What the player's keyboard reads and drives on its screen: the screen's state, its engine and the
// actions its host gave it. The screen model implements it; tests use a recording fake.

#include "core/player/desktop_player_engine.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo {
class ProviderScope;
}

namespace tavirelo::player {

class PlayerKeyTarget {
public:
    virtual ~PlayerKeyTarget() = default;

    virtual bool isMounted() const = 0;
    // False while a dialog or another page lies over the screen.
    virtual bool isRouteCurrent() const = 0;
    // The scope the subtitle style is read from and stored through; null when the screen has none.
    virtual ProviderScope* providerScope() const = 0;
    virtual DesktopPlayerEngine& engine() const = 0;
    virtual int gestureSeekStepSec() const = 0;

    // The up-next countdown, when one runs.
    virtual bool isUpNextPending() const = 0;
    virtual void upNextPlayNow() = 0;
    virtual void upNextCancel() = 0;

    // A next-episode title and action are both present.
    virtual bool hasNextEpisode() const = 0;
    virtual void playNextEpisode() = 0;
    // The host takes episode choices (onSelectEpisode).
    virtual bool canSelectEpisode() const = 0;
    virtual QList<PlayerEpisodeItem> episodes() const = 0;
    virtual std::optional<QString> currentEpisodeId() const = 0;
    virtual void selectEpisode(const QString& episodeId) = 0;

    virtual void stepVolume(int steps) = 0;
    virtual void toggleFullscreen() = 0;
    // Shows the controls and restarts their hide timer.
    virtual void poke() = 0;

    // A drop-down list of the bars is open: Esc closes it and does nothing else.
    virtual bool isListOpen() const = 0;
    virtual void closeList() = 0;
    // What Esc closes or leaves after that, in its order.
    virtual bool isEpisodePanelOpen() const = 0;
    virtual void closeEpisodePanel() = 0;
    virtual bool isSubtitlePanelOpen() const = 0;
    virtual void closeSubtitlePanel() = 0;
    virtual bool canMinimize() const = 0;
    virtual void minimize() = 0;
    virtual bool isFullscreen() const = 0;
    virtual void exitFullscreen() = 0;
    virtual bool isNetworkPanelOpen() const = 0;
    virtual void closeNetworkPanel() = 0;

    // canStyleSubtitles is present and true.
    virtual bool canStyleSubtitles() const = 0;
    // The text over the video after a subtitle key; none hides it.
    virtual void setSubtitleFlash(const std::optional<QString>& text) = 0;
    // The host's onSubtitlePanelClosed, when present: it re-applies the stored style to the playing stream.
    virtual void runSubtitlePanelClosed() = 0;
};

}  // namespace tavirelo::player
