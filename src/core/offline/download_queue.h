#pragma once

// The one persistent queue of downloads: the offline store's order is the queue's order and each record's
// status says whether it waits, runs, is paused, failed or done. One record runs at a time, when the network
// kind, the Wi-Fi-only rule, the daily window, a hold and its retry wait allow; why nothing may start is
// reported as a QueueWait.
//
//     DownloadQueue queue(kinds, deleteItem, store, [&](const QString& id) { return makeTask(id); }, wifiOnly);
//     co_await queue.start();
//     co_await queue.enqueue(item);

#include "core/offline/download_task.h"
#include "core/offline/download_window.h"
#include "core/offline/network_kind.h"
#include "core/offline/offline_store.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::offline {

enum class QueueWait { none, noNetwork, waitingWifi, waitingWindow };

class DownloadQueue : public QObject {
    Q_OBJECT
public:
    using TaskFactory = std::function<std::unique_ptr<DownloadTask>(const QString& id)>;
    using ItemDeletion = std::function<QCoro::Task<>(QString id)>;

    static constexpr std::chrono::seconds kRetryWait{30};
    static constexpr std::chrono::seconds kLongestWindowTick{900};
    static constexpr std::chrono::seconds kShortestWindowTick{1};

    DownloadQueue(NetworkKindProvider& kinds, ItemDeletion deletion, OfflineStore& store, TaskFactory makeTask,
                  bool wifiOnly, const Clock& clock = SystemClock::instance(),
                  TimerFactory& timers = SystemTimerFactory::instance(), QObject* parent = nullptr);
    ~DownloadQueue() override;

    // Settles the moves an earlier run left unfinished, sets records left `downloading` by it back to `queued`,
    // then follows the network and runs.
    QCoro::Task<> start();
    // A new record joins the end as `queued`; a stored one that is not completed is queued again with its
    // error cleared (the given item is not used); a completed one is left alone.
    QCoro::Task<> enqueue(OfflineItem item);
    // The running record stops as `paused`; a queued one becomes `paused`.
    QCoro::Task<> pause(QString id);
    // A paused or failed record is queued again with its error cleared.
    QCoro::Task<> resume(QString id);
    // Stops the record when it runs, then deletes it with its files.
    QCoro::Task<> cancel(QString id);
    // Moves the record to the front and runs it next (the running one is queued again).
    QCoro::Task<> prioritize(QString id);
    QCoro::Task<> setWifiOnly(bool wifiOnly);
    // An invalid window (a minute outside 0..1439, start equal to end) counts as none.
    QCoro::Task<> setWindow(std::optional<DownloadWindow> window);
    // Stops the running record as `queued` and starts nothing until release(). Waits for the start's settling
    // of cut-short moves, which must not meet a move of the holder's.
    QCoro::Task<> hold();
    QCoro::Task<> release();
    // Replaces the subtitles of completed records, beside the running download; gives how many were replaced.
    QCoro::Task<int> refreshSubtitles(QStringList ids);
    // Stops timers and the network watch, stops the running record as `queued`; nothing runs afterwards.
    QCoro::Task<> dispose();

    QueueWait wait() const { return wait_; }
    std::optional<QString> runningId() const { return task_ ? std::optional(runningId_) : std::nullopt; }
    bool isWifiOnly() const { return wifiOnly_; }
    const std::optional<DownloadWindow>& window() const { return window_; }

signals:
    // A new reason, only when it differs from the last.
    void waitChanged(tavirelo::offline::QueueWait wait);
    // The start has settled the moves a kill cut short.
    void movesSettled();
    // The hold is over; a start waiting for it settles the moves a kill cut short.
    void holdReleased();

private:
    bool allowed(NetworkKind kind) const;
    bool insideWindow() const;
    void setWait(QueueWait wait);
    QCoro::Task<> pump();
    QCoro::Task<> pumpOnce();
    void pumpLater();
    QCoro::Task<> runOne(DownloadTask* task, QString id);
    // Registers the status the running record gets, asks its task to stop; the future ends with the run.
    QFuture<void> stopRunning(OfflineStatus status);
    QCoro::Task<> setStatus(QString id, OfflineStatus status, bool clearError = false);
    // `changes` is copied before the first suspension.
    QCoro::Task<> setChanges(QString id, const OfflineItemChanges& changes);
    void armRetryTimer();
    void armWindowTimer();
    QCoro::Task<> onWindowTick();
    void onKind(NetworkKind kind);

    NetworkKindProvider& kinds_;
    ItemDeletion deletion_;
    OfflineStore& store_;
    TaskFactory makeTask_;
    bool wifiOnly_;
    const Clock& clock_;
    TimerFactory& timers_;
    std::optional<DownloadWindow> window_;
    Timer* windowTimer_ = nullptr;
    Timer* retryTimer_ = nullptr;
    QMetaObject::Connection kindWatch_;

    std::unique_ptr<DownloadTask> task_;
    QString runningId_;
    std::shared_ptr<QPromise<void>> runEnded_;
    QHash<QString, QDateTime> retryTimes_;
    QHash<QString, OfflineStatus> stopStatuses_;

    QueueWait wait_ = QueueWait::none;
    bool pumping_ = false;
    bool pumpAgain_ = false;
    bool disposed_ = false;
    bool held_ = false;
    int settlingStarts_ = 0;
    // The queue is deleted once disposed and its run has ended; a pass waiting for the network kind or the
    // records may still be suspended then, and so may the store and the network kind of the disposed scope.
    LifeGuard life_;
};

}  // namespace tavirelo::offline

Q_DECLARE_METATYPE(tavirelo::offline::QueueWait)
