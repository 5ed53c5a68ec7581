#pragma once

// Mirrors: servers that hold the same files of a stream under different address prefixes. The address
// rules move a stream's addresses from one mirror to another; the switcher decides when a session leaves
// its mirror (stalls, long waits, a full server, the viewer's wish) and for which one. One switcher serves
// every session of the run, so blocks and the time of the last switch carry over from episode to episode.

#include "core/player/player_contract.h"

#include <QtCore/QHash>

namespace tavirelo::player {

// The mirror whose base the address begins with, the address either ending there or going on with "/", "?"
// or "#"; the longest such base (the first of equal length). Mirrors with an empty base never match.
std::optional<PlayMirror> mirrorOfUrl(const QString& address, const QList<PlayMirror>& mirrors);
// The address moved onto the target's base when it lies on another mirror; anything else (a local file, an
// address on no mirror) stays as it is.
QString retargetMirrorUrl(const QString& address, const QList<PlayMirror>& mirrors, const PlayMirror& target);
// The mirror's id first, the others after it in their order; unchanged when empty, already first or absent.
QList<PlayMirror> mirrorsWithFirst(const QList<PlayMirror>& mirrors, const PlayMirror& mirror);
// The request with its stream, thumbnail and subtitle addresses on the mirror and the mirror listed first;
// a request with fewer than two mirrors is left as it is.
PlaybackRequest retargetPlaybackRequest(const PlaybackRequest& request, const PlayMirror& mirror);

enum class MirrorSwitchReason {
    automatic,  // stalls or a long wait
    full,       // the server answered 503
    manual,     // the viewer asked
};

class MirrorSwitcher {
public:
    static constexpr qint64 kMinEpisodeGapMs = 300'000;  // after a switch in the same episode
    static constexpr qint64 kMinSwitchGapMs = 600'000;   // after any switch
    static constexpr qint64 kFullBlockMs = 900'000;
    static constexpr int kStallsToSwitch = 3;
    static constexpr qint64 kWaitToSwitchMs = 15'000;

    const QList<PlayMirror>& mirrors() const { return mirrors_; }
    const std::optional<PlayMirror>& current() const { return current_; }
    qint64 sinceMs() const { return sinceMs_; }
    int switchCount() const { return switchCount_; }
    std::optional<qint64> lastSwitchMs() const { return lastSwitchMs_; }

    // A new episode: its mirrors and the one it starts on.
    void startEpisode(QList<PlayMirror> mirrors, std::optional<PlayMirror> current, qint64 nowMs);
    // The same episode with a refreshed grant or another source: the counters stay.
    void adopt(QList<PlayMirror> mirrors, std::optional<PlayMirror> current);
    void switched(const PlayMirror& mirror, qint64 nowMs);
    bool isBlocked(const PlayMirror& mirror, qint64 nowMs) const;
    // The preferred mirror unless blocked, else the first unblocked one, else the preferred one.
    PlayMirror pickStart(const QList<PlayMirror>& mirrors, const PlayMirror& preferred, qint64 nowMs) const;
    // Where a struggling stream goes, or none: enough stalls or a long wait, and not too soon after a switch.
    std::optional<PlayMirror> onNetwork(int stalls, qint64 waitMs, qint64 nowMs) const;
    // Blocks the full mirror for 15 minutes; when it is the current one, the first other unblocked mirror.
    std::optional<PlayMirror> onFull(qint64 nowMs, const PlayMirror& mirror);
    // Where the viewer's switch goes: the next unblocked mirror, else simply the next one.
    std::optional<PlayMirror> manualTarget(qint64 nowMs) const;

private:
    std::optional<PlayMirror> nextUnblocked(qint64 nowMs) const;

    QList<PlayMirror> mirrors_;
    std::optional<PlayMirror> current_;
    qint64 sinceMs_ = 0;
    int switchCount_ = 0;
    std::optional<qint64> lastSwitchMs_;
    QHash<QString, qint64> blockedUntilMs_;
};

// One session's recent trouble: stall times of the last 180 s and how long the wait total has kept growing.
class MirrorStallWindow {
public:
    static constexpr qint64 kWindowMs = 180'000;

    // One statistics sample with the engine's stall count and wait total since the open.
    void add(qint64 nowMs, int stallCount, qint64 waitTotalMs);
    int stallsWithin(qint64 nowMs) const;
    qint64 ongoingWaitMs() const { return ongoingWaitMs_; }
    void reset() { *this = MirrorStallWindow(); }

private:
    QList<qint64> stallTimesMs_;
    std::optional<int> lastStallCount_;
    std::optional<qint64> lastWaitTotalMs_;
    std::optional<qint64> waitStartTotalMs_;
    qint64 ongoingWaitMs_ = 0;
};

}  // namespace tavirelo::player
