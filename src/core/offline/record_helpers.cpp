/*
 * Turns a record's loosely typed meta values into what the screens show. The owner, title and
 * watch functions read through metaString and metaDouble, where a missing or wrongly typed value
 * becomes "" or 0, so they choose fallbacks instead of failing.
 */
#include "core/offline/record_helpers.h"

#include <cmath>

namespace tavirelo::offline {
namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;
constexpr double kLeastWatchedSec = 10;
constexpr double kWatchedShare = 0.95;

}  // namespace

QString ownerOf(const OfflineItem& item) { return metaString(item, QStringLiteral("userId")); }

bool ownedBy(const OfflineItem& item, const QString& accountId) {
    const QString owner = ownerOf(item);
    // Two empty ids do not match, so a record without an owner belongs to no account.
    return !accountId.isEmpty() && !owner.isEmpty() && owner == accountId;
}

QString metaString(const OfflineItem& item, const QString& key) {
    const QJsonValue value = item.meta.value(key);
    return value.isString() ? value.toString() : QString();
}

double metaDouble(const OfflineItem& item, const QString& key) {
    const QJsonValue value = item.meta.value(key);
    return value.isDouble() ? value.toDouble() : 0;
}

QString movieTitleOf(const OfflineItem& item) {
    const QString title = metaString(item, QStringLiteral("movieTitle"));
    return title.isEmpty() ? QStringLiteral("Phim đã tải") : title;
}

QString episodeTitleOf(const OfflineItem& item) {
    const QString title = metaString(item, QStringLiteral("episodeTitle"));
    return title.isEmpty() ? QStringLiteral("Tập ") + item.episodeId.right(6) : title;
}

QString fullTitleOf(const OfflineItem& item) { return movieTitleOf(item) + QStringLiteral(" · ") + episodeTitleOf(item); }

bool isOfflineItemWatched(const OfflineItem& item) {
    const double position = metaDouble(item, kPositionSecKey);
    double duration = metaDouble(item, kWatchedDurationSecKey);
    // Written as a negation so that NaN, like zero or a negative value, also falls back to the
    // source's duration.
    if (!(duration > 0)) duration = metaDouble(item, kDurationSecKey);
    // 1140 s of 1200 s is exactly 0.95 and counts as watched; 9 s of a 9 s clip does not, being
    // under the 10 s minimum.
    return position >= kLeastWatchedSec && duration > 0 && position / duration >= kWatchedShare;
}

int resumeSecOf(const OfflineItem& item) {
    const double position = metaDouble(item, kPositionSecKey);
    if (!(position >= kLeastWatchedSec) || isOfflineItemWatched(item)) return 0;
    // Rounded down, so playback never resumes past the saved position: 754.8 gives 754.
    return int(std::floor(position));
}

QString formatSize(qint64 bytes) {
    if (bytes < 1) return QStringLiteral("0 GB");
    // Integer division drops the fraction here: 150.9 GiB reads "150 GB".
    if (bytes >= 100 * kGiB) return QString::number(bytes / kGiB) + QStringLiteral(" GB");
    if (bytes >= kGiB) {
        // Rounded to tenths first: 1610612736 bytes is 1.5 GiB, so 15 tenths and "1,5 GB". The
        // number is formatted with a point, which is then replaced by the comma.
        const double tenths = std::round(double(bytes) / double(kGiB) * 10);
        return QString::number(tenths / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" GB");
    }
    if (bytes >= kMiB) return QString::number(qint64(std::round(double(bytes) / double(kMiB)))) + QStringLiteral(" MB");
    // The minimum of 1 keeps a tiny file from reading "0 KB": 500 bytes would round to 0.
    return QString::number(std::max<qint64>(1, qint64(std::round(double(bytes) / double(kKiB))))) + QStringLiteral(" KB");
}

}  // namespace tavirelo::offline
