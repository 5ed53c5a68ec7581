/*
 * Computes the version label and the download totals of the settings screen from plain arguments,
 * without reading a provider.
 */
#include "features/settings/settings_services.h"

namespace tavirelo::settings {

QString appVersionLabel(const QString& version, int buildNumber) {
    if (version.isEmpty()) return QString();
    if (buildNumber <= 0) return version;
    return version + QStringLiteral(" (") + QString::number(buildNumber) + QLatin1Char(')');
}

DownloadStorageSummary summarizeDownloads(const QList<offline::DownloadRecordSize>& records,
                                          std::optional<qint64> freeBytes) {
    // A completed record of 500 bytes and an unfinished one with 120 of 300 received give 620.
    DownloadStorageSummary summary{0, freeBytes};
    for (const offline::DownloadRecordSize& record : records)
        summary.usedBytes += record.completed ? record.sizeBytes : record.downloadedBytes;
    return summary;
}

}  // namespace tavirelo::settings
