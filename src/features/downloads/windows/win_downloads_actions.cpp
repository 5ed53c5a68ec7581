/*
 * Serves the Windows downloads page by passing its requests to the downloads service, the download
 * queue and the offline manager, which are looked up in the scope at the call. Bulk pausing and
 * moving are composed here from single queue calls, and a move pauses first and resumes
 * afterwards. The record list is never patched: a change signal from the store leads to a fresh
 * read of everything. Engine failures reach the caller, except in that list read, which has no
 * caller and puts them into the stream.
 */
#include "features/downloads/windows/win_downloads_actions.h"

#include "core/offline/download_engine.h"
#include "core/offline/offline_manager.h"
#include "data/downloads/downloads_service.h"
#include "toolkit/async/detached.h"

#include <memory>

namespace tavirelo::downloads::win {

using offline::OfflineStatus;

namespace {

// Run detached, so nobody awaits it: an exception has to become a stream error here or the page
// would never hear of it.
QCoro::Task<> readAll(offline::OfflineStore* store, StreamSink<QList<OfflineItem>> sink) {
    try {
        const QList<OfflineItem> items = co_await store->all();
        sink.add(items);
    } catch (...) {
        sink.addError(std::current_exception());
    }
}

// The playback stays alive until its close has run.
QCoro::Task<> closePlayback(std::shared_ptr<offline::OfflinePlayback> playback) { co_await playback->close(); }

}  // namespace

void streamWinOfflineItems(Ref& ref, StreamSink<QList<OfflineItem>> sink) {
    offline::OfflineStore* store = ref.watch(offline::offlineStoreProvider);
    runDetached(readAll(store, sink));
    // The sink's context object bounds the connection: Qt drops the lambda when that object is
    // destroyed. The signal's own record is ignored because the list is read whole.
    QObject::connect(store, &offline::OfflineStore::changed, sink.context(), [store, sink] { runDetached(readAll(store, sink)); });
}

// `ref` is used only before the first suspension, and the shared pointer in the coroutine frame
// keeps the source alive until its query ends.
QCoro::Task<std::optional<offline::DiskSpace>> readWinDiskSpace(Ref& ref, QString folder) {
    const std::shared_ptr<const offline::DiskSpaceSource> source = ref.watch(offline::windowsDiskSpaceProvider);
    co_return co_await source->query(std::move(folder));
}

QCoro::Task<> CoreWinDownloadsActions::remove(QString id) {
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    co_await service->deleteItem(id);
}

QCoro::Task<> CoreWinDownloadsActions::removeLocal(QString id) {
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    co_await service->deleteLocal(id);
}

QCoro::Task<WinOfflineSession> CoreWinDownloadsActions::open(OfflineItem record) {
    offline::OfflineManager* manager = scope_->read(offline::offlineManagerProvider);
    // Shared because the session's `close` function is copyable: copies of the session refer to
    // the same playback, which lives as long as one of those functions does.
    auto playback = std::make_shared<offline::OfflinePlayback>(co_await manager->openForPlayback(record.id()));
    co_return WinOfflineSession{playback->videoUrl(), playback->subtitleUrl(), playback->dialogSubtitleUrl(),
                                playback->infoSubtitleUrl(), [playback] { return closePlayback(playback); }};
}

QCoro::Task<> CoreWinDownloadsActions::savePosition(QString id, double positionSec, double durationSec) {
    // Written as a negation so that NaN is turned away too; `positionSec <= 0` would let it
    // through.
    if (!(positionSec > 0)) co_return;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    co_await service->saveWatchPosition(id, durationSec, positionSec);
}

QCoro::Task<> CoreWinDownloadsActions::prioritize(QString id) {
    co_await scope_->read(offline::downloadQueueProvider)->prioritize(id);
}

QCoro::Task<> CoreWinDownloadsActions::resume(QString id) {
    co_await scope_->read(offline::downloadQueueProvider)->resume(id);
}

QCoro::Task<> CoreWinDownloadsActions::pause(QString id) {
    co_await scope_->read(offline::downloadQueueProvider)->pause(id);
}

// Pauses the waiting records before the running one, so that none of them is left to start when
// the running one stops. With A running and B and C queued, the order is B, C, A. A failed pause
// ends the run and reaches the caller.
QCoro::Task<> CoreWinDownloadsActions::pauseAll(QList<OfflineItem> records) {
    offline::DownloadQueue* queue = scope_->read(offline::downloadQueueProvider);
    // The list may still call a record queued that the queue has since started; it is left for the
    // second step. An empty optional differs from every id, so with nothing running no queued
    // record is passed over.
    const std::optional<QString> runningAtStart = queue->runningId();
    for (const OfflineItem& record : records)
        if (record.status == OfflineStatus::queued && record.id() != runningAtStart) co_await queue->pause(record.id());
    // Asked again because the queue may have gone on to another record during the awaits above.
    const std::optional<QString> running = queue->runningId();
    if (running) co_await queue->pause(*running);
    for (const OfflineItem& record : records)
        if (record.status == OfflineStatus::downloading && record.id() != running) co_await queue->pause(record.id());
}

QCoro::Task<> CoreWinDownloadsActions::resumeAll(QList<OfflineItem> records) {
    QStringList paused;
    for (const OfflineItem& record : records)
        if (record.status == OfflineStatus::paused) paused.append(record.id());
    co_await resumeEach(paused);
}

// Each resume is awaited before the next, so the queue gets the ids in list order; a failure ends
// the loop.
QCoro::Task<> CoreWinDownloadsActions::resumeEach(QStringList ids) {
    offline::DownloadQueue* queue = scope_->read(offline::downloadQueueProvider);
    for (const QString& id : ids) co_await queue->resume(id);
}

QCoro::Task<MoveReport> CoreWinDownloadsActions::moveAll(QString folder, QList<OfflineItem> records) {
    // Taken from the caller's list, which still shows the statuses from before the pause. The
    // store's records, read later, would no longer tell which downloads to resume.
    QStringList active;
    for (const OfflineItem& record : records)
        if (isActive(record)) active.append(record.id());
    std::optional<MoveReport> report;
    std::exception_ptr failure;
    // A pause that fails half-way is resumed as well: every download that was active goes on.
    try {
        co_await pauseAll(records);
        offline::OfflineStore* store = scope_->read(offline::offlineStoreProvider);
        const std::shared_ptr<const offline::FreeSpaceProvider> space = scope_->read(offline::freeSpaceProvider);
        const std::optional<QString> running = scope_->read(offline::downloadQueueProvider)->runningId();
        // Read after the pauses, so the move works on the records as they are now. The caller's
        // list only decides what is paused and resumed.
        QList<OfflineItem> fresh = co_await store->all();
        QCoro::Task<MoveReport> moving = offline::moveOfflineItems(*space, std::move(fresh), running, *store, folder);
        report = co_await std::move(moving);
    } catch (...) {
        // C++ allows no `co_await` inside a catch handler, so the failure is kept until the
        // resumes below have run.
        failure = std::current_exception();
    }
    co_await resumeEach(active);
    // Past this line the move has ended normally, so `report` is set and can be dereferenced.
    if (failure) std::rethrow_exception(failure);
    co_return *report;
}

}  // namespace tavirelo::downloads::win
