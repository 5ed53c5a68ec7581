/*
 * Rates the network from successive player statistics and builds the texts and advice shown for
 * the result. Each sample updates the stall memory and the throughput window, gives a raw level,
 * and passes through hysteresis before it becomes the reported level. The hint depends on that
 * reported level and on the remembered stalls. Samples must arrive in time order, because stalls
 * and waiting are found by comparing each one with the sample before it.
 */
#include "core/netquality/net_quality.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavirelo::netquality {

namespace {

// A buffer this long carries the film through a slow patch, so the throughput is not judged.
constexpr double kThroughputSkipBufferSec = 60.0;

// Works because NetLevel is declared from mildest to most severe, so the greater value is the
// worse level.
NetLevel atLeast(NetLevel level, NetLevel floor) { return std::max(level, floor); }

qint64 msBetween(const QDateTime& earlier, const QDateTime& later) { return earlier.msecsTo(later); }

}  // namespace

int netLevelBars(NetLevel level) {
    switch (level) {
        case NetLevel::green: return 3;
        case NetLevel::orange: return 2;
        case NetLevel::red: return 1;
    }
    return 3;
}

QString netLevelLabel(NetLevel level) {
    switch (level) {
        case NetLevel::green: return QStringLiteral("Ổn định");
        case NetLevel::orange: return QStringLiteral("Chập chờn");
        case NetLevel::red: return QStringLiteral("Không đủ");
    }
    return {};
}

NetQualityReading NetworkQualityTracker::add(const player::PlayerStats& stats, const QDateTime& now) {
    // The first sample only sets the baselines, so stalls from before it are not remembered.
    if (lastStallCount_ && stats.stallCount > *lastStallCount_) {
        // One entry for each new stall, all stamped with this sample's time: a count going from 2
        // to 4 appends two. A count that went down appends none.
        for (int i = *lastStallCount_; i < stats.stallCount; ++i) stallTimes_.append(now);
    }
    const bool waiting = lastWaitMs_ && stats.waitMs > *lastWaitMs_;
    lastStallCount_ = stats.stallCount;
    lastWaitMs_ = stats.waitMs;

    const qint64 memoryMs = std::chrono::milliseconds(config.stallMemory).count();
    // Stalls stay for 300 s because the hint counts them that long; the level looks only at the
    // last 120 s.
    stallTimes_.removeIf([&](const QDateTime& at) { return msBetween(at, now) > memoryMs; });

    // A NaN or infinite rate would spoil the average for as long as it stayed in the window, so it
    // enters as 0. Appending first also keeps the divisor below from being zero.
    samples_.append(std::isfinite(stats.kbps) ? stats.kbps : 0.0);
    while (samples_.size() > config.sampleWindow) samples_.removeFirst();
    const double avgKbps = std::accumulate(samples_.cbegin(), samples_.cend(), 0.0) / samples_.size();

    const NetLevel level = applyHysteresis(rawLevel(now, waiting, stats.bufferedSec, avgKbps));
    // The timer follows the smoothed level, so a single better raw sample does not restart it, but
    // leaving red does.
    if (level != NetLevel::red) {
        redSince_.reset();
    } else if (!redSince_) {
        redSince_ = now;
    }
    const bool redLongEnough =
        redSince_ && msBetween(*redSince_, now) >= std::chrono::milliseconds(config.redHintAfter).count();
    // Two remembered stalls are enough for the hint even when the level is already green again.
    const bool showHint = redLongEnough || stallTimes_.size() >= config.hintStalls;
    return {level, avgKbps, config.needFactor * bitrateKbps_, stats.bufferedSec, stats.stallCount, showHint};
}

void NetworkQualityTracker::setBitrate(double bitrateKbps) {
    bitrateKbps_ = bitrateKbps;
    samples_.clear();
    pendingCount_ = 0;
    pending_.reset();
}

// Starts from green, or red while waiting, and later checks can only make the level worse.
NetLevel NetworkQualityTracker::rawLevel(const QDateTime& now, bool waiting, double bufferedSec, double avgKbps) const {
    NetLevel level = waiting ? NetLevel::red : NetLevel::green;
    if (bufferedSec < config.lowBufferSec) {
        level = NetLevel::red;
    } else if (bufferedSec < config.okBufferSec) {
        level = atLeast(level, NetLevel::orange);
    }
    const qint64 recentMs = std::chrono::milliseconds(config.recentStallWindow).count();
    if (std::any_of(stallTimes_.cbegin(), stallTimes_.cend(),
                    [&](const QDateTime& at) { return msBetween(at, now) <= recentMs; }))
        level = atLeast(level, NetLevel::orange);
    // Written as a negation so that a NaN bitrate, like zero or a negative one, also skips the
    // throughput check.
    if (bufferedSec >= kThroughputSkipBufferSec || !(bitrateKbps_ > 0)) return level;
    // With a bitrate of 4000 and a factor of 1.5, an average of 3900 is red, 5000 is at least
    // orange, and 6000 leaves the level as it was.
    if (avgKbps < bitrateKbps_) return NetLevel::red;
    if (avgKbps < config.needFactor * bitrateKbps_) level = atLeast(level, NetLevel::orange);
    return level;
}

// Moves the reported level only after enough consecutive samples disagree with it in the same
// direction: two to worsen, three to improve. The very first raw level is taken as it is, and a
// sample equal to the current level ends the streak.
NetLevel NetworkQualityTracker::applyHysteresis(NetLevel raw) {
    if (!level_) {
        level_ = raw;
        return raw;
    }
    if (raw == *level_) {
        pendingCount_ = 0;
        pending_.reset();
        return raw;
    }
    const bool worse = raw > *level_;
    if (pending_ && (*pending_ > *level_) != worse) {  // the streak changed direction
        pendingCount_ = 0;
        pending_.reset();
    }
    ++pendingCount_;
    // The level moves only as far as the whole streak agrees.
    const NetLevel candidate = !pending_ ? raw : worse ? std::min(raw, *pending_) : std::max(raw, *pending_);
    // Keeps the value nearest to the current level. From green, red then orange gives orange on
    // the second sample. From red, the samples green, orange, green give orange on the third.
    pending_ = candidate;
    if (pendingCount_ < (worse ? config.worsenAfter : config.improveAfter)) return *level_;
    level_ = candidate;
    pendingCount_ = 0;
    pending_.reset();
    return candidate;
}

NetHint netHint(NetHintKind kind) {
    switch (kind) {
        case NetHintKind::pauseToBuffer: return {kind, QStringLiteral("Tạm dừng 2 phút để đệm trước")};
        case NetHintKind::lighterVariant: return {kind, QStringLiteral("Chuyển sang bản nhẹ hơn")};
        case NetHintKind::download: return {kind, QStringLiteral("Tải về rồi xem")};
        case NetHintKind::speedTest: return {kind, QStringLiteral("Đo tốc độ mạng")};
    }
    return {kind, {}};
}

// Green returns early with a tip and no hints. Otherwise pausing and the speed test are offered in
// every case, with the lighter variant and the download between them when possible.
NetAdvice buildNetAdvice(NetLevel level, const QString& variantName, NetKind kind, bool canLighter, bool canDownload) {
    NetAdvice advice;
    if (level == NetLevel::green) {
        advice.title = QStringLiteral("Mạng ổn định");
        advice.tip = QStringLiteral("Mạng đủ cho bản ") + variantName + QStringLiteral(".");
        return advice;
    }
    advice.title = (level == NetLevel::orange ? QStringLiteral("Mạng chập chờn với bản ")
                                              : QStringLiteral("Mạng không đủ cho bản ")) +
                   variantName;
    advice.hints.append(netHint(NetHintKind::pauseToBuffer));
    if (canLighter) advice.hints.append(netHint(NetHintKind::lighterVariant));
    if (canDownload) advice.hints.append(netHint(NetHintKind::download));
    advice.hints.append(netHint(NetHintKind::speedTest));
    switch (kind) {
        case NetKind::wifi: advice.tip = QStringLiteral("Mẹo: chuyển sang Wi-Fi 5 GHz hoặc đến gần bộ phát."); break;
        case NetKind::ethernet: advice.tip = QStringLiteral("Mẹo: kiểm tra dây mạng và bộ chia mạng."); break;
        case NetKind::cellular:
            advice.tip = QStringLiteral("Mẹo: chuyển sang Wi-Fi khi có thể, hoặc tải tập về lúc có Wi-Fi.");
            break;
        case NetKind::other:
        case NetKind::none:
            advice.tip = QStringLiteral("Mẹo: chuyển sang Wi-Fi 5 GHz, đến gần bộ phát hoặc cắm dây mạng.");
            break;
    }
    if (!canLighter)
        advice.tip += QStringLiteral(" Phim chỉ có bản ") + variantName + QStringLiteral(" nên không hạ chất lượng được.");
    return advice;
}

QString formatMbps(double mbps) {
    if (!std::isfinite(mbps) || mbps < 0) return QStringLiteral("0");
    if (mbps >= 10) return QString::number(std::llround(mbps));
    // Rounded to tenths before formatting: 5.26 becomes 53 tenths, then 5.3, and the comma
    // replaces the point.
    return QString::number(std::round(mbps * 10) / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString netKindLabel(NetKind kind) {
    switch (kind) {
        case NetKind::wifi: return QStringLiteral("Wi-Fi");
        case NetKind::ethernet: return QStringLiteral("Dây mạng");
        case NetKind::cellular: return QStringLiteral("Dữ liệu di động");
        case NetKind::other: return QStringLiteral("Mạng khác");
        case NetKind::none: return QStringLiteral("Không có mạng");
    }
    return {};
}

}  // namespace tavirelo::netquality
