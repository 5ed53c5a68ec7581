#pragma once

// The one way screens change downloads: queueing picked episodes with their display data and owner,
// deleting, downloading again, pausing, resuming, cancelling, prioritising, saving the watch position, the
// daily window, moving files to another folder and the account rules; beside it, the views of the download
// state that screens watch: the snapshot of all records, the queue's reason to wait, the latest progress of
// each download and the service's switches for downloads.
//
//     DownloadsService* downloads = scope.read(downloadsServiceProvider);
//     co_await downloads->enqueue(folder, detail, picks, user->id);

#include "core/offline/download_engine.h"
#include "data/catalog/episode.h"
#include "data/catalog/movie_detail.h"
#include "toolkit/async/clock.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <functional>
#include <optional>

namespace tavirelo::downloads {

using offline::DownloadProgress;
using offline::OfflineItem;
using offline::QueueWait;

// A downloads call made in a state that does not allow it ("Chưa biết tài khoản").
class DownloadsStateError : public Exception {
public:
    using Exception::Exception;
};

// One episode source chosen in a download sheet; `variant` is the label shown there (empty without one).
struct DownloadPick {
    Episode episode;
    EpisodeSource source;
    QString variant;
};

struct MoveSummary {
    int moved = 0;
    QStringList failed;       // their files are back in the old folder, unless also in notRestored
    QStringList notRestored;  // a file could not be put back: the record names the folder holding its video
};

// The owner, the display data and the duration a download keeps: "userId", "movieId", "movieAlias",
// "movieTitle", "poster", "episodeTitle" (the alias when the title is empty), "thumb", "durationSec" (the
// source's when above 0, else the episode's), "variant" and "skipIntroSec".
QJsonObject buildMeta(const Episode& episode, const MovieDetail& title, const EpisodeSource& source,
                      const QString& accountId, const QString& variant);

class DownloadsService {
public:
    DownloadsService(offline::OfflineStore& store, offline::OfflineManager& manager, offline::DownloadQueue& queue,
                     std::shared_ptr<offline::DownloadServiceChannel> channel, const Clock& clock);

    // Queues one record a pick, one after another, after deleting another account's record of the same id;
    // gives the number of picks. `allowCellular` lifts the queue's Wi-Fi-only rule until the settings apply
    // it again. Fails with DownloadsStateError "Chưa biết tài khoản" without an account.
    QCoro::Task<int> enqueue(QString folder, MovieDetail title, QList<DownloadPick> picks, QString accountId,
                             bool allowCellular = false);
    // Deletes the record with its files and queues it again from the start, in `dirPath` when given, without
    // its watch position.
    QCoro::Task<> redownload(OfflineItem item, std::optional<QString> dirPath = std::nullopt);
    // Cancels the running download, or deletes the record with its files.
    QCoro::Task<> deleteItem(QString id);
    // Removes another account's download from this device: paused first when it runs.
    QCoro::Task<> deleteLocal(QString id);
    QCoro::Task<> cancel(QString id);
    QCoro::Task<> pause(QString id);
    QCoro::Task<> resume(QString id);
    QCoro::Task<> prioritize(QString id);
    // "positionSec", and "watchedDurationSec" when the duration is above 0; a missing record stays missing.
    QCoro::Task<> saveWatchPosition(QString id, double durationSec, double positionSec);
    QCoro::Task<> setDownloadWindow(std::optional<offline::DownloadWindow> window);
    // Moves the records outside `target` (plain text comparison) there with the queue held (the running download
    // stopped as queued, none started) until the move ends, however it ends; `onProgress` hears (done, total).
    // No free-space check: callers make it.
    QCoro::Task<MoveSummary> moveItems(QList<OfflineItem> records, QString target,
                                       std::function<void(int done, int total)> onProgress = {});
    // Pauses the queued and running downloads of other accounts; gives how many. None for an empty id.
    QCoro::Task<int> pauseOtherAccounts(QString accountId);
    // Pauses every queued and running download at sign-out.
    QCoro::Task<> pauseAllForSignOut();

private:
    QCoro::Task<> changeRecord(QString id, std::function<OfflineItem(const OfflineItem&)> transform);
    QCoro::Task<> setPaused(QString id);

    offline::OfflineStore& store_;
    offline::OfflineManager& manager_;
    offline::DownloadQueue& queue_;
    std::shared_ptr<offline::DownloadServiceChannel> channel_;
    const Clock& clock_;
};

inline const auto downloadsServiceProvider = Provider<DownloadsService*>("downloadsServiceProvider", [](Ref& ref) {
    return std::make_unique<DownloadsService>(*ref.watch(offline::offlineStoreProvider), *ref.watch(offline::offlineManagerProvider),
                                              *ref.watch(offline::downloadQueueProvider),
                                              ref.watch(offline::downloadServiceChannelProvider), *ref.watch(clockProvider));
});

// Every record in store order, with the time it was read.
struct OfflineSnapshot {
    QList<OfflineItem> items;
    QDateTime now;
    bool operator==(const OfflineSnapshot&) const = default;
};

// Once on watch, then 250 ms after the last store change of a burst.
inline constexpr std::chrono::milliseconds kSnapshotDelay{250};
void streamSnapshots(Ref& ref, StreamSink<OfflineSnapshot> sink);
inline const auto offlineSnapshotProvider = StreamProvider<OfflineSnapshot>("offlineSnapshotProvider", streamSnapshots, AutoDispose);

// The queue's current reason to wait, then each new one.
inline const auto queueWaitProvider = StreamProvider<QueueWait>("queueWaitProvider", [](Ref& ref, StreamSink<QueueWait> sink) {
    offline::DownloadQueue* queue = ref.watch(offline::downloadQueueProvider);
    sink.add(queue->wait());
    QObject::connect(queue, &offline::DownloadQueue::waitChanged, sink.context(), [sink](QueueWait wait) { sink.add(wait); });
});

// The latest progress of each download that reported since the notifier was built, published at most once
// every 250 ms.
using ProgressById = QHash<QString, DownloadProgress>;
class DownloadProgressNotifier : public Notifier<ProgressById> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPublishDelay{250};
    using Notifier::Notifier;
    ProgressById build(Ref& ref) override;

private:
    ProgressById working_;
    Timer* publish_ = nullptr;
};
inline const auto downloadProgressProvider = NotifierProvider<DownloadProgressNotifier>("downloadProgressProvider", AutoDispose);

// The service's switches for downloads.
struct DownloadsFeatures {
    bool offlineEnabled = true;    // on while no configuration is loaded
    bool paymentsEnabled = false;  // off while no configuration is loaded
    bool operator==(const DownloadsFeatures&) const = default;
};
DownloadsFeatures buildDownloadsFeatures(Ref& ref);
inline const auto downloadsFeaturesProvider = Provider<DownloadsFeatures>("downloadsFeaturesProvider", buildDownloadsFeatures);

}  // namespace tavirelo::downloads
