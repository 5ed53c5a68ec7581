/*
 * Carries out the screens' download commands by combining the store, which holds the records, the
 * manager, which deletes records with their files, and the queue, which runs the downloads.
 * Whatever touches the running download goes through the queue, while plain record edits go
 * through changeRecord to the store. Changes flow back by two paths: the store's changed signal
 * leads to a fresh snapshot of all records, and the hub's progress reports are gathered by the
 * notifier and published in batches.
 */
#include "data/downloads/downloads_service.h"

#include "core/config/app_config_provider.h"
#include "core/offline/episode_writer.h"
#include "core/offline/folder_move.h"
#include "core/offline/record_helpers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/worker_thread.h"

#include <QtCore/QDir>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::downloads {

using offline::OfflineItemChanges;
using offline::OfflineStatus;

namespace {

// The two states that the account rules turn into paused; records in other states are left as they
// are.
bool waitsOrRuns(const OfflineItem& item) {
    return item.status == OfflineStatus::queued || item.status == OfflineStatus::downloading;
}

// The sink is tested after the wait because its watcher may have gone during the read. Only a
// failed first read becomes an error, as there is no earlier snapshot to fall back on.
QCoro::Task<> emitSnapshot(offline::OfflineStore* store, const Clock* clock, StreamSink<OfflineSnapshot> sink,
                           bool first) {
    try {
        const QList<OfflineItem> items = co_await store->all();
        if (sink.isActive()) sink.add(OfflineSnapshot{items, clock->nowUtc()});
    } catch (...) {
        // later failures keep the last snapshot
        if (first && sink.isActive()) sink.addError(std::current_exception());
    }
}

}  // namespace

QJsonObject buildMeta(const Episode& episode, const MovieDetail& title, const EpisodeSource& source,
                      const QString& accountId, const QString& variant) {
    // The userId stored here marks the owner for the account rules. For the duration, a source
    // with 0 and an episode with 1420 seconds store 1420.
    return QJsonObject{
        {u"userId"_s, accountId},
        {u"movieId"_s, title.card.id},
        {u"movieAlias"_s, title.card.alias},
        {u"movieTitle"_s, title.card.title},
        {u"poster"_s, title.card.poster},
        {u"episodeTitle"_s, episode.title.isEmpty() ? episode.alias : episode.title},
        {u"thumb"_s, episode.thumb},
        {offline::kDurationSecKey, source.durationSec > 0 ? source.durationSec : episode.durationSec()},
        {u"variant"_s, variant},
        {u"skipIntroSec"_s, episode.skipIntroSec},
    };
}

// The store, manager, queue and clock are kept by reference and must outlive the service. The
// channel is shared and may be null.
DownloadsService::DownloadsService(offline::OfflineStore& store, offline::OfflineManager& manager,
                                   offline::DownloadQueue& queue,
                                   std::shared_ptr<offline::DownloadServiceChannel> channel, const Clock& clock)
    : store_(store), manager_(manager), queue_(queue), channel_(std::move(channel)), clock_(clock) {}

// Picks are queued strictly in turn, so when one fails the earlier ones stay queued and the later
// ones are not tried.
QCoro::Task<int> DownloadsService::enqueue(QString folder, MovieDetail title, QList<DownloadPick> picks,
                                           QString accountId, bool allowCellular) {
    if (accountId.isEmpty()) throw DownloadsStateError(u"Chưa biết tài khoản"_s);
    for (const DownloadPick& pick : picks) {
        OfflineItem item;
        item.episodeId = pick.episode.id;
        item.sourceId = pick.source.id;
        item.dirPath = folder;
        item.createdAt = clock_.nowUtc();
        item.status = OfflineStatus::queued;
        item.meta = buildMeta(pick.episode, title, pick.source, accountId, pick.variant);
        item.sizeBytes = pick.source.sizeBytes;
        // Looked up before queueing, because another account's record must be gone, files
        // included, before this one takes its id. A record without an owner, or of the same
        // account, is left for the queue to deal with.
        const std::optional<OfflineItem> stored = co_await store_.get(item.id());
        if (stored) {
            const QString owner = offline::ownerOf(*stored);
            if (!owner.isEmpty() && owner != accountId) co_await manager_.deleteItem(item.id());
        }
        co_await queue_.enqueue(item);
    }
    // The rule belongs to the whole queue, not to these picks, so it is changed once after the
    // loop.
    if (allowCellular && queue_.isWifiOnly()) co_await queue_.setWifiOnly(false);
    co_return int(picks.size());
}

QCoro::Task<> DownloadsService::redownload(OfflineItem item, std::optional<QString> dirPath) {
    // The item is this coroutine's own copy, so its fields can still be read after the stored
    // record is deleted.
    co_await manager_.deleteItem(item.id());
    OfflineItem fresh;
    fresh.episodeId = item.episodeId;
    fresh.sourceId = item.sourceId;
    fresh.dirPath = dirPath.value_or(item.dirPath);
    fresh.createdAt = clock_.nowUtc();
    fresh.status = OfflineStatus::queued;
    fresh.meta = item.meta;
    // These are the two keys saveWatchPosition writes; the owner and display data carry over.
    fresh.meta.remove(offline::kPositionSecKey);
    fresh.meta.remove(offline::kWatchedDurationSecKey);
    fresh.sizeBytes = item.sizeBytes;
    co_await queue_.enqueue(fresh);
}

QCoro::Task<> DownloadsService::deleteItem(QString id) {
    // A running download is left to the queue, so that its files are not deleted underneath it.
    if (queue_.runningId() == id) co_await queue_.cancel(id);
    else co_await manager_.deleteItem(id);
}

QCoro::Task<> DownloadsService::deleteLocal(QString id) {
    const std::optional<OfflineItem> existing = co_await store_.get(id);
    // An id without a record is no error; nothing is paused or deleted.
    if (!existing) co_return;
    // The pause has to finish before the deletion, or the download could still be using the files.
    if (queue_.runningId() == id) co_await queue_.pause(id);
    co_await manager_.deleteItem(id);
}

QCoro::Task<> DownloadsService::cancel(QString id) { co_await queue_.cancel(id); }
QCoro::Task<> DownloadsService::pause(QString id) { co_await queue_.pause(id); }
QCoro::Task<> DownloadsService::resume(QString id) { co_await queue_.resume(id); }
QCoro::Task<> DownloadsService::prioritize(QString id) { co_await queue_.prioritize(id); }

// The transform receives the stored record rather than a caller's older copy, so fields it does
// not touch keep their current values. The update's result is dropped, which is why a missing
// record passes silently.
QCoro::Task<> DownloadsService::changeRecord(QString id, std::function<OfflineItem(const OfflineItem&)> transform) {
    QCoro::Task<std::optional<OfflineItem>> updating = store_.update(id, std::move(transform));
    co_await std::move(updating);
}

// Writes the status only and does not stop a transfer; callers first pause a running download
// through the queue.
QCoro::Task<> DownloadsService::setPaused(QString id) {
    std::function<OfflineItem(const OfflineItem&)> pause = [](const OfflineItem& item) {
        return item.copyWith(OfflineItemChanges{.status = OfflineStatus::paused});
    };
    co_await changeRecord(id, std::move(pause));
}

QCoro::Task<> DownloadsService::saveWatchPosition(QString id, double durationSec, double positionSec) {
    std::function<OfflineItem(const OfflineItem&)> save = [durationSec, positionSec](const OfflineItem& item) {
        QJsonObject meta = item.meta;
        meta.insert(offline::kPositionSecKey, positionSec);
        // Without a positive duration the earlier one stays: saving position 60 of 1400 and then
        // 95 with duration 0 leaves 95 and 1400.
        if (durationSec > 0) meta.insert(offline::kWatchedDurationSecKey, durationSec);
        return item.copyWith(OfflineItemChanges{.meta = meta});
    };
    co_await changeRecord(id, std::move(save));
}

QCoro::Task<> DownloadsService::setDownloadWindow(std::optional<offline::DownloadWindow> window) {
    // The queue comes first; if it fails, the channel is not told. An empty window is passed on to
    // both as well.
    co_await queue_.setWindow(window);
    if (channel_) co_await channel_->setNightWindow(window);
}

QCoro::Task<MoveSummary> DownloadsService::moveItems(QList<OfflineItem> records, QString target,
                                                     std::function<void(int done, int total)> onProgress) {
    MoveSummary summary;
    QList<OfflineItem> moving;
    for (const OfflineItem& item : records)
        if (item.dirPath != target) moving.append(item);
    // Creating the folder is disk work, so it runs on a worker thread; mkpath also succeeds when
    // the folder already exists. It comes before the hold, so a failure here leaves the queue
    // untouched.
    std::function<bool()> makeFolder = [target] { return QDir().mkpath(target); };
    QCoro::Task<bool> making = runOnWorkerThread<bool>(std::move(makeFolder));
    if (!co_await std::move(making)) throw offline::FileSystemException(offline::kFolderNotCreated, target, std::nullopt);
    // Nothing runs while records move: the running download stops, and no other starts in a record being moved.
    co_await queue_.hold();
    // A catch handler cannot contain co_await, so the failure is kept here, the queue is released,
    // and only then is it thrown again.
    std::exception_ptr failure;
    try {
        const int total = int(moving.size());
        for (int done = 0; done < total; ++done) {
            // Reports the records already dealt with: three records give (0, 3), (1, 3), (2, 3)
            // and, after the loop, (3, 3).
            if (onProgress) onProgress(done, total);
            // Read again because the caller's list may be out of date. A record deleted meanwhile
            // counts neither as moved nor as failed.
            const std::optional<OfflineItem> item = co_await store_.get(moving[done].id());
            if (!item) continue;
            const offline::RecordMove outcome = co_await offline::moveRecord(store_, *item, target);
            if (outcome == offline::RecordMove::moved) ++summary.moved;
            else summary.failed.append(item->id());
            // Such an id is in failed too, so the failures are counted by failed alone.
            if (outcome == offline::RecordMove::notRestored) summary.notRestored.append(item->id());
        }
        if (onProgress) onProgress(total, total);
    } catch (...) {
        failure = std::current_exception();
    }
    // The downloads go on whatever became of the move.
    co_await queue_.release();
    if (failure) std::rethrow_exception(failure);
    co_return summary;
}

QCoro::Task<int> DownloadsService::pauseOtherAccounts(QString accountId) {
    if (accountId.isEmpty()) co_return 0;
    const QList<OfflineItem> items = co_await store_.all();
    int paused = 0;
    for (const OfflineItem& item : items) {
        const QString owner = offline::ownerOf(item);
        if (owner.isEmpty() || owner == accountId || !waitsOrRuns(item)) continue;
        // The running id is asked for at each record, since it can change during the waits. The
        // transfer stops before the status is written, so the record ends as paused.
        if (queue_.runningId() == item.id()) co_await queue_.pause(item.id());
        co_await setPaused(item.id());
        ++paused;
    }
    co_return paused;
}

QCoro::Task<> DownloadsService::pauseAllForSignOut() {
    // Queued records are paused before the running one, so that stopping it leaves no waiting
    // record to start in its place.
    const QList<OfflineItem> before = co_await store_.all();
    for (const OfflineItem& item : before)
        if (item.status == OfflineStatus::queued) co_await setPaused(item.id());
    if (const std::optional<QString> running = queue_.runningId()) co_await queue_.pause(*running);
    // A second read catches records that were queued or started during the waits above.
    const QList<OfflineItem> after = co_await store_.all();
    for (const OfflineItem& item : after)
        if (waitsOrRuns(item)) co_await setPaused(item.id());
}

void streamSnapshots(Ref& ref, StreamSink<OfflineSnapshot> sink) {
    offline::OfflineStore* store = ref.watch(offline::offlineStoreProvider);
    const Clock* clock = ref.watch(clockProvider);
    TimerFactory* timers = ref.watch(timerFactoryProvider);
    runDetached(emitSnapshot(store, clock, sink, true));
    Timer* later = timers->createSingleShot(sink.context(), [store, clock, sink] {
        runDetached(emitSnapshot(store, clock, sink, false));
    });
    // Each change restarts the timer, so changes at 0, 100 and 200 ms lead to one read at 450 ms.
    // The timer is also the connection's context, so the connection ends with it.
    QObject::connect(store, &offline::OfflineStore::changed, later, [later] { later->start(kSnapshotDelay); });
}

// A rebuild starts from nothing: the collected progress is cleared and the old timer dropped, so a
// pending publish does not carry over.
ProgressById DownloadProgressNotifier::build(Ref& ref) {
    working_.clear();
    if (publish_) publish_->dispose();
    publish_ = ref.watch(timerFactoryProvider)->createSingleShot(this, [this] { setState(working_); });
    Timer* publish = publish_;
    offline::DownloadProgressHub* hub = ref.watch(offline::downloadProgressHubProvider);
    connect(hub, &offline::DownloadProgressHub::progress, publish, [this, publish](const DownloadProgress& progress) {
        working_.insert(progress.id, progress);
        // A timer already running is not restarted, so steady reports cannot hold back publishing:
        // reports at 0, 100 and 200 ms appear together at 250 ms, with the latest for each id.
        if (!publish->isActive()) publish->start(kPublishDelay);
    });
    return ProgressById();
}

DownloadsFeatures buildDownloadsFeatures(Ref& ref) {
    // Watched rather than read once, so the switches are worked out again when a configuration
    // arrives or changes.
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    if (!loaded.hasValue()) return DownloadsFeatures();
    const config::ConfigFeatures& features = loaded.value().config.features;
    return DownloadsFeatures{features.offline, features.payments};
}

}  // namespace tavirelo::downloads
