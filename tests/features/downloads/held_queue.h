// The engine's download queue with downloads that run until stopped: a record it starts is marked
// downloading and stays so until the queue pauses, cancels or stops it; a cancel deletes the record's files
// and record as the engine's does.
#pragma once

#include "core/offline/download_engine.h"
#include "core/settings/app_settings_store.h"
#include "held_download_task.h"
#include "task_wait.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::test {

inline ProviderOverride heldQueue() {
    using namespace offline;
    return downloadQueueProvider.overrideWith([](Ref& ref) -> DownloadQueue* {
        OfflineStore* store = ref.watch(offlineStoreProvider);
        OfflineManager* manager = ref.watch(offlineManagerProvider);
        auto* queue = new DownloadQueue(
            *ref.watch(networkKindProvider), [manager](QString id) { return manager->deleteItem(std::move(id)); }, *store,
            [store](const QString& id) { return std::make_unique<HeldDownloadTask>(id, store); },
            ref.read(settings::appSettingsValueProvider).wifiOnlyDownloads(), *ref.watch(clockProvider),
            *ref.watch(timerFactoryProvider));
        ref.onDispose([queue] {
            runDetached([](DownloadQueue* ending) -> QCoro::Task<> {
                co_await ending->dispose();
                ending->deleteLater();
            }(queue));
        });
        return queue;
    });
}

// Stops the queue before its scope goes: a stopped run writes its record's status as it ends, and the store
// goes with the scope while the queue's own disposal is still under way.
inline void stopQueue(ProviderScope& scope) { waitForTask(scope.read(offline::downloadQueueProvider)->dispose()); }

}  // namespace tavirelo::test
