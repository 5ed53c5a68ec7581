#pragma once

// What the screens read of a download record: its owner, its titles and meta values, where playback resumes,
// whether it was watched, and the size text every downloads text uses.

#include "core/offline/offline_item.h"

namespace tavirelo::offline {

// The meta keys of the watch position, of the duration it was watched against, and of the source's duration.
inline const QString kPositionSecKey = QStringLiteral("positionSec");
inline const QString kWatchedDurationSecKey = QStringLiteral("watchedDurationSec");
inline const QString kDurationSecKey = QStringLiteral("durationSec");

// The meta "userId" when it is text, else "".
QString ownerOf(const OfflineItem& item);
// True when both the account id and the record's owner are non-empty and equal.
bool ownedBy(const OfflineItem& item, const QString& accountId);
// The meta value when it is text, else "".
QString metaString(const OfflineItem& item, const QString& key);
// The meta value when it is a number, else 0.
double metaDouble(const OfflineItem& item, const QString& key);
// The meta "movieTitle", or "Phim đã tải".
QString movieTitleOf(const OfflineItem& item);
// The meta "episodeTitle", or "Tập " and the last six characters of the episode id.
QString episodeTitleOf(const OfflineItem& item);
// "<movie> · <episode>".
QString fullTitleOf(const OfflineItem& item);
// At least 10 s seen, and at least 95 % of the duration ("watchedDurationSec", else "durationSec").
bool isOfflineItemWatched(const OfflineItem& item);
// The whole second where playback resumes: 0 below 10 s and once watched.
int resumeSecOf(const OfflineItem& item);
// "0 GB", "1 KB", "12 MB", "1,5 GB", "150 GB".
QString formatSize(qint64 bytes);

}  // namespace tavirelo::offline
