/*
 * Works out which mirror an address lies on, moves addresses between mirrors by swapping the base,
 * and decides when and where a session moves. The choosing methods of MirrorSwitcher only name a
 * mirror; the current mirror changes when the caller reports the move through switched, or through
 * startEpisode and adopt. MirrorStallWindow turns running totals into recent stalls and an ongoing
 * wait, the kind of figures onNetwork weighs. Times come in as nowMs, so all calls must use one
 * clock.
 */
#include "core/player/mirror_switcher.h"

namespace tavirelo::player {

namespace {

// Expects an address that starts with the base, which keeps at() in range. With the base "x/vid",
// "x/vid?k" passes but "x/video/1" does not, because an "e" follows.
bool continuesAfterBase(const QString& address, qsizetype baseLength) {
    if (address.size() == baseLength)
        return true;
    const QChar next = address.at(baseLength);
    return next == u'/' || next == u'?' || next == u'#';
}

qsizetype indexOfId(const QList<PlayMirror>& mirrors, const QString& id) {
    const auto found = std::find_if(mirrors.begin(), mirrors.end(), [&](const PlayMirror& mirror) { return mirror.id == id; });
    return found == mirrors.end() ? -1 : found - mirrors.begin();
}

std::optional<QString> retargeted(const std::optional<QString>& address, const QList<PlayMirror>& mirrors,
                                  const PlayMirror& target) {
    return address ? std::optional(retargetMirrorUrl(*address, mirrors, target)) : std::nullopt;
}

}  // namespace

std::optional<PlayMirror> mirrorOfUrl(const QString& address, const QList<PlayMirror>& mirrors) {
    std::optional<PlayMirror> found;
    if (address.isEmpty())
        return found;
    for (const PlayMirror& mirror : mirrors) {
        if (mirror.base.isEmpty() || !address.startsWith(mirror.base) || !continuesAfterBase(address, mirror.base.size()))
            continue;
        if (!found || mirror.base.size() > found->base.size())
            found = mirror;
    }
    return found;
}

QString retargetMirrorUrl(const QString& address, const QList<PlayMirror>& mirrors, const PlayMirror& target) {
    const std::optional<PlayMirror> on = mirrorOfUrl(address, mirrors);
    if (!on || on->base == target.base)
        return address;
    // The longest matching base is cut off, so "x/hd/1" on the base "x/hd" becomes "y/1" on the
    // base "y".
    return target.base + address.mid(on->base.size());
}

QList<PlayMirror> mirrorsWithFirst(const QList<PlayMirror>& mirrors, const PlayMirror& mirror) {
    const auto sameId = [&](const PlayMirror& entry) { return entry.id == mirror.id; };
    if (mirrors.isEmpty() || sameId(mirrors.first()) || std::none_of(mirrors.begin(), mirrors.end(), sameId))
        return mirrors;
    // With mirrors a, b, c and the mirror c the result is c, a, b. Further entries with the same
    // id are dropped.
    QList<PlayMirror> ordered{mirror};
    std::copy_if(mirrors.begin(), mirrors.end(), std::back_inserter(ordered),
                 [&](const PlayMirror& entry) { return !sameId(entry); });
    return ordered;
}

PlaybackRequest retargetPlaybackRequest(const PlaybackRequest& request, const PlayMirror& mirror) {
    const QList<PlayMirror>& mirrors = request.mirrors;
    if (mirrors.size() < 2)
        return request;
    PlaybackRequestChanges changes;
    changes.url = retargetMirrorUrl(request.url, mirrors, mirror);
    if (request.thumbnails)
        changes.thumbnails = PlaybackThumbnails{retargetMirrorUrl(request.thumbnails->sprite, mirrors, mirror),
                                                retargetMirrorUrl(request.thumbnails->vtt, mirrors, mirror)};
    changes.subtitleUrl = retargeted(request.subtitleUrl, mirrors, mirror);
    changes.dialogSubtitleUrl = retargeted(request.dialogSubtitleUrl, mirrors, mirror);
    changes.infoSubtitleUrl = retargeted(request.infoSubtitleUrl, mirrors, mirror);
    changes.alwaysOnSubtitleUrl = retargeted(request.alwaysOnSubtitleUrl, mirrors, mirror);
    changes.mirrors = mirrorsWithFirst(mirrors, mirror);
    return request.copyWith(changes);
}

void MirrorSwitcher::startEpisode(QList<PlayMirror> mirrors, std::optional<PlayMirror> current, qint64 nowMs) {
    adopt(std::move(mirrors), std::move(current));
    // lastSwitchMs_ and blockedUntilMs_ are left alone on purpose: they hold across episodes.
    sinceMs_ = nowMs;
    switchCount_ = 0;
}

void MirrorSwitcher::adopt(QList<PlayMirror> mirrors, std::optional<PlayMirror> current) {
    mirrors_ = std::move(mirrors);
    current_ = std::move(current);
}

void MirrorSwitcher::switched(const PlayMirror& mirror, qint64 nowMs) {
    current_ = mirror;
    sinceMs_ = nowMs;
    ++switchCount_;
    lastSwitchMs_ = nowMs;
}

bool MirrorSwitcher::isBlocked(const PlayMirror& mirror, qint64 nowMs) const {
    // A mirror without an entry reads as -1 and so is free. The block ends exactly at the stored
    // time, and expired entries simply stay in the table.
    return nowMs < blockedUntilMs_.value(mirror.id, -1);
}

PlayMirror MirrorSwitcher::pickStart(const QList<PlayMirror>& mirrors, const PlayMirror& preferred, qint64 nowMs) const {
    if (!isBlocked(preferred, nowMs))
        return preferred;
    for (const PlayMirror& mirror : mirrors) {
        if (!isBlocked(mirror, nowMs))
            return mirror;
    }
    return preferred;
}

std::optional<PlayMirror> MirrorSwitcher::nextUnblocked(qint64 nowMs) const {
    if (!current_)
        return std::nullopt;
    const qsizetype at = indexOfId(mirrors_, current_->id);
    // Starts after the current mirror and wraps round: with a, b, c, d and b current the order is
    // c, d, a. After adopt the current mirror may not be in the list, and then the whole list is
    // tried.
    const QList<PlayMirror> order = at < 0 ? mirrors_ : mirrors_.mid(at + 1) + mirrors_.mid(0, at);
    for (const PlayMirror& mirror : order) {
        if (mirror.id != current_->id && !isBlocked(mirror, nowMs))
            return mirror;
    }
    return std::nullopt;
}

std::optional<PlayMirror> MirrorSwitcher::onNetwork(int stalls, qint64 waitMs, qint64 nowMs) const {
    if (mirrors_.size() < 2 || !current_)
        return std::nullopt;
    // Either sign is enough: 3 stalls with no wait, or no stalls with a wait of 15,000 ms.
    if (stalls < kStallsToSwitch && waitMs < kWaitToSwitchMs)
        return std::nullopt;
    if (switchCount_ > 0 && nowMs - sinceMs_ < kMinEpisodeGapMs)
        return std::nullopt;
    if (lastSwitchMs_ && nowMs - *lastSwitchMs_ < kMinSwitchGapMs)
        return std::nullopt;
    return nextUnblocked(nowMs);
}

std::optional<PlayMirror> MirrorSwitcher::onFull(qint64 nowMs, const PlayMirror& mirror) {
    if (mirrors_.size() < 2)
        return std::nullopt;
    // Recorded even when the mirror is not the current one, so later choices avoid it. Another
    // full answer starts the 15 minutes again.
    blockedUntilMs_.insert(mirror.id, nowMs + kFullBlockMs);
    if (!current_ || current_->id != mirror.id)
        return std::nullopt;
    for (const PlayMirror& other : mirrors_) {
        if (other.id != mirror.id && !isBlocked(other, nowMs))
            return other;
    }
    return std::nullopt;
}

std::optional<PlayMirror> MirrorSwitcher::manualTarget(qint64 nowMs) const {
    if (mirrors_.size() < 2 || !current_)
        return std::nullopt;
    if (std::optional<PlayMirror> next = nextUnblocked(nowMs))
        return next;
    const qsizetype at = indexOfId(mirrors_, current_->id);
    // The last mirror wraps to the first, and a current mirror missing from the list (-1) also
    // leads to the first.
    const PlayMirror& following = mirrors_.at((at + 1) % mirrors_.size());
    return following.id != current_->id ? std::optional(following) : std::nullopt;
}

void MirrorStallWindow::add(qint64 nowMs, int stallCount, qint64 waitTotalMs) {
    // The first sample only sets the baseline. A count going from 2 to 4 adds two stalls at nowMs;
    // a count that falls adds none.
    if (lastStallCount_) {
        for (int grown = *lastStallCount_; grown < stallCount; ++grown)
            stallTimesMs_.append(nowMs);
    }
    lastStallCount_ = stallCount;
    if (!lastWaitTotalMs_ || waitTotalMs <= *lastWaitTotalMs_) {
        ongoingWaitMs_ = 0;
        waitStartTotalMs_.reset();
    } else {
        // The start is the total before the growth began. Totals of 1000, 3000 and 6000 give waits
        // of 0, 2000 and 5000; another 6000 sets the wait back to 0.
        if (!waitStartTotalMs_)
            waitStartTotalMs_ = *lastWaitTotalMs_;
        ongoingWaitMs_ = waitTotalMs - *waitStartTotalMs_;
    }
    lastWaitTotalMs_ = waitTotalMs;
    stallTimesMs_.removeIf([nowMs](qint64 at) { return nowMs - at > kWindowMs; });
}

int MirrorStallWindow::stallsWithin(qint64 nowMs) const {
    return int(std::count_if(stallTimesMs_.begin(), stallTimesMs_.end(), [nowMs](qint64 at) {
        // Checked again here because time may have passed since add last dropped old entries.
        return nowMs - at >= 0 && nowMs - at <= kWindowMs;
    }));
}

}  // namespace tavirelo::player
