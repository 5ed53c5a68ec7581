/*
 * Assembles the parts that downloads run on and ties the queue's life to the scope that asks for
 * it. Each task the queue makes gets the store, the API, the HTTP client, the free-space source
 * and a progress callback into the hub. Building the queue also sets off a detached clean-up of
 * watched downloads, which deletes through the same callback as the queue. When the scope lets go,
 * the queue is first stopped and waited for, then deleted.
 */
#include "core/offline/download_engine.h"

#include "core/device/device_identity.h"
#include "core/netquality/data_meter_providers.h"
#include "core/network/certificate_pinning.h"
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtCore/QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::offline {
namespace {

// Deletes the watched downloads when the user asked for it; every failure leaves the downloads as they are.
QCoro::Task<> cleanUpWatched(Ref ref, OfflineStore* store, DownloadQueue::ItemDeletion deleteItem) {
    try {
        const settings::AppSettings saved = co_await ref.future(settings::appSettingsProvider);
        if (saved.autoDeleteWatched()) co_await deleteWatchedDownloads(*store, std::move(deleteItem));
    } catch (...) {
    }
}

// The queue goes once its run has ended: the run still writes the record's status after the stop.
QCoro::Task<> disposeQueue(DownloadQueue* queue) {
    co_await queue->dispose();
    // Deferred to the event loop, so queue code still on the stack when the wait ends can return
    // first.
    queue->deleteLater();
}

}  // namespace

std::unique_ptr<DownloadHttpClient> buildDownloadHttpClient(Ref& ref) {
    const device::DeviceIdentity identity = ref.watch(device::deviceIdentityProvider);
    return std::make_unique<DownloadHttpClient>(network::publicTlsConfiguration(), identity.userAgent().toUtf8(),
                                                *ref.watch(timerFactoryProvider));
}

// Takes only the host of the origin, without scheme, port or path. An origin without a host and an
// empty resolver name are both left out, so the list can be empty.
QStringList probeHostsOf(const QString& apiOrigin, const QString& resolverHost) {
    QStringList hosts;
    const QString service = QUrl(apiOrigin).host();
    if (!service.isEmpty()) hosts.append(service);
    if (!resolverHost.isEmpty()) hosts.append(resolverHost);
    return hosts;
}

QCoro::Task<QList<DownloadRecordSize>> StoreDownloadRecords::all() const {
    const QList<OfflineItem> items = co_await store_.all();
    QList<DownloadRecordSize> sizes;
    for (const OfflineItem& item : items)
        sizes.append({item.status == OfflineStatus::completed, item.sizeBytes, item.downloadedBytes, item.dirPath});
    co_return sizes;
}

// Walks a list read once up front and waits for each deletion before the next. With three
// completed, watched downloads and a failure on the second, the third still goes and the result is
// 2.
QCoro::Task<int> deleteWatchedDownloads(OfflineStore& store, DownloadQueue::ItemDeletion deleteItem) {
    const QList<OfflineItem> items = co_await store.all();
    int deleted = 0;
    for (const OfflineItem& item : items) {
        if (item.status != OfflineStatus::completed || !isOfflineItemWatched(item)) continue;
        try {
            co_await deleteItem(item.id());
            ++deleted;
        } catch (...) {
            // left in place; the next start tries again
        }
    }
    co_return deleted;
}

DownloadQueue* buildDownloadQueue(Ref& ref) {
    OfflineStore* store = ref.watch(offlineStoreProvider);
    OfflineManager* manager = ref.watch(offlineManagerProvider);
    const DownloadHttpClient* http = ref.watch(offlineDownloadHttpClientProvider);
    const std::shared_ptr<const FreeSpaceProvider> freeSpace = ref.watch(freeSpaceProvider);
    DownloadProgressHub* hub = ref.watch(downloadProgressHubProvider);
    NetworkKindProvider* kinds = ref.watch(networkKindProvider);
    // Read, not watched: a changed setting must not rebuild the queue and stop its download. Later
    // changes reach the queue through setWifiOnly().
    const bool wifiOnly = ref.read(settings::appSettingsValueProvider).wifiOnlyDownloads();
    // The callback is empty because only the subscription matters: it ties the data meter to this
    // queue's provider.
    ref.listen(netquality::offlineDataMeterProvider, [](const std::shared_ptr<netquality::DownloadDataMeter>&) {});

    // A task can still report while the detached disposal waits for its run, so the hub is held by
    // a pointer that turns null when the hub is destroyed.
    QPointer<DownloadProgressHub> progressHub(hub);
    DownloadQueue::TaskFactory makeTask = [store, manager, http, freeSpace, progressHub](const QString& id) {
        DownloadTaskServices services;
        services.store = store;
        services.api = manager->api();
        services.http = http;
        services.freeSpace = freeSpace;
        services.progress = [progressHub](const DownloadProgress& progress) {
            if (progressHub) emit progressHub->progress(progress);  // dropped once the hub is gone
        };
        return std::make_unique<DownloadTask>(id, std::move(services));
    };
    DownloadQueue::ItemDeletion deleteItem = [manager](QString id) { return manager->deleteItem(std::move(id)); };
    // The queue gets a copy of deleteItem, since the clean-up below still needs it and takes the
    // original.
    auto queue = std::make_unique<DownloadQueue>(*kinds, deleteItem, *store, std::move(makeTask), wifiOnly,
                                                 *ref.watch(clockProvider), *ref.watch(timerFactoryProvider));
    // No smart pointer owns the queue from here on; the dispose hook does, because its deletion
    // has to wait for an asynchronous stop.
    DownloadQueue* running = queue.release();
    ref.onDispose([running] { runDetached(disposeQueue(running)); });
    runDetached(cleanUpWatched(ref, store, std::move(deleteItem)));
    return running;
}

}  // namespace tavirelo::offline
