#pragma once

// The small figures behind the settings screen: the app version label, this month's metered data, the
// downloaded storage and the download location's label. Each provider that is disposed when unwatched loads
// afresh whenever the screen opens.

#include "core/config/app_config_provider.h"
#include "core/device/device_identity.h"
#include "core/netquality/data_meter_providers.h"
#include "core/offline/download_engine.h"
#include "toolkit/scope/scope.h"

#include <optional>

namespace tavirelo::settings {

// "2.3.0 (41)"; the version alone without a positive build number; empty without a version.
QString appVersionLabel(const QString& version, int buildNumber);

// The label of the running program's version; empty when the identity cannot be read.
inline const auto appVersionLabelProvider = Provider<QString>("appVersionLabelProvider", [](Ref& ref) {
    try {
        const device::DeviceIdentity identity = ref.watch(device::deviceIdentityProvider);
        return appVersionLabel(identity.appVersion, identity.buildNumber);
    } catch (...) {
        return QString();
    }
});

// The bytes the data meters counted on metered networks this calendar month.
inline const auto monthlyMeteredUsageProvider = FutureProvider<qint64>(
    "monthlyMeteredUsageProvider",
    [](Ref& ref) -> QCoro::Task<qint64> {
        const std::shared_ptr<netquality::MonthlyDataUsage> usage = ref.watch(netquality::monthlyDataUsageProvider);
        co_return co_await usage->read();
    },
    AutoDispose);

struct DownloadStorageSummary {
    qint64 usedBytes = 0;
    std::optional<qint64> freeBytes;  // none when not known

    bool operator==(const DownloadStorageSummary&) const = default;
};

// Used bytes: the full size of completed records and the bytes received so far of the others.
DownloadStorageSummary summarizeDownloads(const QList<offline::DownloadRecordSize>& records,
                                          std::optional<qint64> freeBytes);

// The downloads' bytes and the free bytes of the first record's drive (no query without records).
inline const auto downloadStorageSummaryProvider = FutureProvider<DownloadStorageSummary>(
    "downloadStorageSummaryProvider",
    [](Ref& ref) -> QCoro::Task<DownloadStorageSummary> {
        const std::shared_ptr<const offline::DownloadRecords> store = ref.watch(offline::downloadRecordsProvider);
        const std::shared_ptr<const offline::FreeSpaceProvider> space = ref.watch(offline::freeSpaceProvider);
        const QList<offline::DownloadRecordSize> records = co_await store->all();
        std::optional<qint64> freeBytes;
        if (!records.isEmpty()) freeBytes = co_await space->freeBytes(records.first().folder);
        co_return summarizeDownloads(records, freeBytes);
    },
    AutoDispose);

// Whether downloads are offered: the configuration's "offline" switch, its built-in default until the
// configuration is loaded.
inline const auto offlineFeatureProvider = Provider<bool>("offlineFeatureProvider", [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() ? loaded.value().config.features.offline : config::ConfigFeatures().offline;
});

// The folder the user chose for downloads, or none; the entry routine binds it to the Windows download folder.
inline const auto downloadLocationLabelProvider = Provider<std::optional<QString>>(
    "downloadLocationLabelProvider", [](Ref&) -> std::optional<QString> { return std::nullopt; });

}  // namespace tavirelo::settings
