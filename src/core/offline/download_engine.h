#pragma once

// The download engine put together for the run: its HTTP client, the network kind it follows, the one
// queue with its task factory (progress to the hub that the data meter follows), what the settings hand to
// the queue, the sizes the storage figures read and the clean-up of watched downloads at start.
//
//     DownloadQueue* queue = scope.read(downloadQueueProvider);   // started by the downloads bootstrap

#include "core/env/build_settings.h"
#include "core/netquality/connectivity.h"
#include "core/offline/download_http_client.h"
#include "core/offline/download_queue.h"
#include "core/offline/offline_manager.h"
#include "core/offline/offline_providers.h"

#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace tavirelo::offline {

// The app's user agent, the build's trust, 20 s to connect and 60 s of silence at most.
std::unique_ptr<DownloadHttpClient> buildDownloadHttpClient(Ref& ref);
inline const auto offlineDownloadHttpClientProvider =
    Provider<DownloadHttpClient*>("offlineDownloadHttpClientProvider", buildDownloadHttpClient);

// The names the network probe resolves: the service's own host, then a public resolver's (both build settings).
QStringList probeHostsOf(const QString& apiOrigin, const QString& resolverHost);
inline const auto networkProbeHostsProvider = Provider<QStringList>("networkProbeHostsProvider", [](Ref&) {
    return probeHostsOf(QString::fromUtf8(env::build_settings::apiOrigin),
                        QString::fromUtf8(env::build_settings::resolverProbeHost));
});

// One connectivity client for the whole run, whatever rebuilds the network kind.
inline const auto downloadConnectivityProvider = Provider<netquality::Connectivity*>(
    "downloadConnectivityProvider", [](Ref&) -> std::unique_ptr<netquality::Connectivity> {
        return std::make_unique<netquality::SystemConnectivity>();
    });

inline const auto networkKindProvider = Provider<NetworkKindProvider*>("networkKindProvider", [](Ref& ref) {
    return std::make_unique<ConnectivityNetworkKind>(*ref.watch(downloadConnectivityProvider),
                                                     ref.watch(networkProbeHostsProvider));
});

// Deletes the completed, watched downloads through `deleteItem` in store order; one that fails is left and
// not counted. Gives how many went.
QCoro::Task<int> deleteWatchedDownloads(OfflineStore& store, DownloadQueue::ItemDeletion deleteItem);

// The one queue of the run, built over the store, the manager, the client, the free space, the progress hub
// and the network kind; a change of any builds a new one and disposes the old (deleted once its run ended).
// Not started.
DownloadQueue* buildDownloadQueue(Ref& ref);
inline const auto downloadQueueProvider = Provider<DownloadQueue*>("downloadQueueProvider", buildDownloadQueue);

// The sizes of the store's records.
class StoreDownloadRecords final : public DownloadRecords {
public:
    explicit StoreDownloadRecords(OfflineStore& store) : store_(store) {}
    QCoro::Task<QList<DownloadRecordSize>> all() const override;

private:
    OfflineStore& store_;
};
inline const auto downloadRecordsProvider = Provider<std::shared_ptr<const DownloadRecords>>(
    "downloadRecordsProvider", [](Ref& ref) -> std::shared_ptr<const DownloadRecords> {
        return std::make_shared<StoreDownloadRecords>(*ref.watch(offlineStoreProvider));
    });

// Hands the Wi-Fi-only rule of the settings to the running queue (which stops a download it no longer allows).
using WifiOnlyApplier = std::function<QCoro::Task<>(bool wifiOnly)>;
inline const auto wifiOnlyApplierProvider = Provider<WifiOnlyApplier>("wifiOnlyApplierProvider", [](Ref& ref) {
    DownloadQueue* queue = ref.watch(downloadQueueProvider);
    return WifiOnlyApplier([queue](bool wifiOnly) { return queue->setWifiOnly(wifiOnly); });
});

// The bridge to a native background-download service of other systems; disabled here, so every call gives
// its default at once and nothing reaches a native side.
class DownloadServiceChannel {
public:
    bool enabled() const { return false; }
    QCoro::Task<bool> setNightWindow(std::optional<DownloadWindow>) { co_return true; }
    QCoro::Task<bool> exactAlarmAllowed() { co_return true; }
    QCoro::Task<bool> openExactAlarmSettings() { co_return false; }
};
inline const auto downloadServiceChannelProvider =
    Provider<std::shared_ptr<DownloadServiceChannel>>("downloadServiceChannelProvider", [](Ref&) {
        return std::make_shared<DownloadServiceChannel>();
    });

}  // namespace tavirelo::offline
