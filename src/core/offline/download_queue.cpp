/*
 * Runs queued downloads one at a time and looks for the next when a user action, the network, the
 * time window, a timer or the end of a run calls for it. These paths meet in pump(), which lets
 * one pass through at a time; the pass checks hold, window, network and retry times, then starts
 * runOne() detached. A stop is only a request: stopRunning() notes the status the record should
 * get, and its future finishes after runOne() has tried to write that status and has freed the
 * task. Since other calls can interleave at each co_await, shared members are checked again after
 * waits.
 */
#include "core/offline/download_queue.h"

#include "core/offline/folder_move.h"
#include "toolkit/async/detached.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QtCore/QPromise>

namespace tavirelo::offline {

namespace {

const QString kInternal = QStringLiteral("INTERNAL");
const QString kInternalText = QStringLiteral("Có lỗi khi tải.");

void logFailure(std::exception_ptr failure) {
    qWarning().noquote() << "downloads: hàng tải lỗi:" << describeError(failure);
}

}  // namespace

DownloadQueue::DownloadQueue(NetworkKindProvider& kinds, ItemDeletion deletion, OfflineStore& store, TaskFactory makeTask,
                             bool wifiOnly, const Clock& clock, TimerFactory& timers, QObject* parent)
    : QObject(parent), kinds_(kinds), deletion_(std::move(deletion)), store_(store), makeTask_(std::move(makeTask)),
      wifiOnly_(wifiOnly), clock_(clock), timers_(timers) {
    retryTimer_ = timers_.createSingleShot(this, [this] {
        // Drops the waiting times of all records, not just those that are due, so one timer serves
        // them all.
        retryTimes_.clear();
        pumpLater();
    });
    windowTimer_ = timers_.createSingleShot(this, [this] { runDetached(onWindowTick(), logFailure); });
}

DownloadQueue::~DownloadQueue() {
    disposed_ = true;
    if (task_) task_->stop();
}

// A window also implies Wi-Fi or cable: the cellular and other kinds pass only when wifiOnly_ is
// off and no window is set.
bool DownloadQueue::allowed(NetworkKind kind) const {
    switch (kind) {
        case NetworkKind::none: return false;
        case NetworkKind::wifi:
        case NetworkKind::ethernet: return true;
        case NetworkKind::cellular:
        case NetworkKind::other: return !wifiOnly_ && !window_;
    }
    return false;
}

// The window is held against local time, so the UTC clock value is converted first.
bool DownloadQueue::insideWindow() const { return !window_ || window_->contains(clock_.nowUtc().toLocalTime()); }

void DownloadQueue::setWait(QueueWait wait) {
    if (wait == wait_ || disposed_) return;
    wait_ = wait;
    emit waitChanged(wait);
}

QCoro::Task<> DownloadQueue::start() {
    const AliveToken alive = life_.alive();
    // A move under way (it holds the queue) notes its records' target first: settling now would take it for a
    // move a kill cut short.
    while (held_) {
        co_await qCoro(this, &DownloadQueue::holdReleased);
        if (!alive) co_return;
    }
    // A count, not a flag, because calls of start() can overlap; hold() waits until the last of
    // them has settled.
    ++settlingStarts_;
    std::exception_ptr failure;
    try {
        co_await settleInterruptedMoves(store_);
    } catch (...) {
        // Kept until the count is lowered and movesSettled is out; rethrown at once, it would
        // leave a waiting hold() stuck.
        failure = std::current_exception();
    }
    if (!alive) co_return;
    if (--settlingStarts_ == 0) emit movesSettled();
    if (failure) std::rethrow_exception(failure);
    const QList<OfflineItem> items = co_await store_.all();
    for (const OfflineItem& item : items) {
        if (!alive) co_return;
        // A record still marked as downloading was left by a run that ended without a final
        // status. The pass picks queued records only, so it would otherwise never be taken up
        // again.
        if (item.status == OfflineStatus::downloading) co_await setStatus(item.id(), OfflineStatus::queued);
    }
    if (!alive || disposed_) co_return;
    // Connected only now, so a network change cannot set off a pass while the records are still
    // being put in order.
    kindWatch_ = connect(&kinds_, &NetworkKindProvider::changed, this, &DownloadQueue::onKind);
    armWindowTimer();
    co_await pump();
}

// The given item is stored only when its id is new. For a known id the stored record stays, with
// at most its status and error changed, and a completed one is left alone.
QCoro::Task<> DownloadQueue::enqueue(OfflineItem item) {
    const AliveToken alive = life_.alive();
    const std::optional<OfflineItem> stored = co_await store_.get(item.id());
    if (!alive) co_return;
    if (!stored) {
        OfflineItem queued = item;
        queued.status = OfflineStatus::queued;
        // Named first: GCC 12 destroys an aggregate copied inside a co_await expression twice.
        QCoro::Task<> putting = store_.put(queued);
        co_await std::move(putting);
    } else if (stored->status == OfflineStatus::completed) {
        co_return;
    } else {
        co_await setStatus(item.id(), OfflineStatus::queued, true);
    }
    if (alive) co_await pump();
}

QCoro::Task<> DownloadQueue::pause(QString id) {
    if (task_ && runningId_ == id) {
        // The paused status is written by runOne() once the task has ended, so the wait also
        // covers that write.
        QFuture<void> ended = stopRunning(OfflineStatus::paused);
        co_await ended;
        co_return;
    }
    const AliveToken alive = life_.alive();
    const std::optional<OfflineItem> stored = co_await store_.get(id);
    if (alive && stored && stored->status == OfflineStatus::queued) co_await setStatus(id, OfflineStatus::paused);
}

QCoro::Task<> DownloadQueue::resume(QString id) {
    // An explicit resume skips what is left of the retry wait, so the next pass may pick the
    // record at once.
    retryTimes_.remove(id);
    const AliveToken alive = life_.alive();
    const std::optional<OfflineItem> stored = co_await store_.get(id);
    if (!alive) co_return;
    if (stored && (stored->status == OfflineStatus::paused || stored->status == OfflineStatus::failed))
        co_await setStatus(id, OfflineStatus::queued, true);
    if (alive) co_await pump();
}

QCoro::Task<> DownloadQueue::cancel(QString id) {
    const AliveToken alive = life_.alive();
    if (task_ && runningId_ == id) {
        // Paused rather than queued: runOne() asks for a new pass when it ends, and a queued
        // record could be started again while its deletion is under way.
        QFuture<void> ended = stopRunning(OfflineStatus::paused);
        co_await ended;
        if (!alive) co_return;
    }
    co_await deletion_(id);
    if (alive) co_await pump();
}

QCoro::Task<> DownloadQueue::prioritize(QString id) {
    const AliveToken alive = life_.alive();
    const std::optional<OfflineItem> stored = co_await store_.get(id);
    if (!alive || !stored || (task_ && runningId_ == id) || stored->status == OfflineStatus::completed) co_return;
    retryTimes_.remove(id);
    co_await store_.moveToFront(id);
    if (!alive) co_return;
    if (stored->status == OfflineStatus::paused || stored->status == OfflineStatus::failed)
        co_await setStatus(id, OfflineStatus::queued, true);
    if (!alive) co_return;
    // The interrupted download goes back to queued and keeps its place behind the record just
    // moved to the front. The next pass takes the first eligible record in store order, so the
    // moved one wins.
    QFuture<void> ended = stopRunning(OfflineStatus::queued);
    co_await ended;
    if (alive) co_await pump();
}

QCoro::Task<> DownloadQueue::setWifiOnly(bool wifiOnly) {
    wifiOnly_ = wifiOnly;
    const AliveToken alive = life_.alive();
    if (task_) {
        const NetworkKind kind = co_await kinds_.current();
        if (!alive) co_return;
        // The run may have ended while the network kind was being fetched, hence the second look
        // at task_. The stop is not waited for: pump() below returns while the task exists, and
        // runOne() asks for the next pass itself.
        if (task_ && !allowed(kind)) stopRunning(OfflineStatus::queued);
    }
    co_await pump();
}

QCoro::Task<> DownloadQueue::setWindow(std::optional<DownloadWindow> window) {
    // An invalid window counts as none, so it lifts the time limit instead of blocking every
    // download.
    window_ = window && window->isValid() ? window : std::nullopt;
    armWindowTimer();
    const AliveToken alive = life_.alive();
    if (task_) {
        bool stop = !insideWindow();
        if (!stop) {
            const NetworkKind kind = co_await kinds_.current();
            if (!alive) co_return;
            // Setting a window can stop a download even inside its hours, because allowed() then
            // refuses cellular.
            stop = !allowed(kind);
        }
        if (stop) {
            QFuture<void> ended = stopRunning(OfflineStatus::queued);
            co_await ended;
        }
    }
    if (alive) co_await pump();
}

QCoro::Task<> DownloadQueue::hold() {
    if (disposed_) co_return;
    // Set before any wait, so a new start() holds back and a pass already reading the store gives
    // up at its last check. A start() already settling moves is let through first, so that the two
    // do not work on moves at once.
    held_ = true;
    const AliveToken alive = life_.alive();
    while (settlingStarts_ > 0) {
        co_await qCoro(this, &DownloadQueue::movesSettled);
        if (!alive || disposed_) co_return;
    }
    QFuture<void> ended = stopRunning(OfflineStatus::queued);
    co_await ended;
}

QCoro::Task<> DownloadQueue::release() {
    if (!held_) co_return;
    // A flag, not a count: one release ends the hold however often hold() was called.
    held_ = false;
    emit holdReleased();
    if (!disposed_) co_await pump();
}

QCoro::Task<int> DownloadQueue::refreshSubtitles(QStringList ids) {
    const AliveToken alive = life_.alive();
    int refreshed = 0;
    for (const QString& id : ids) {
        if (!alive || disposed_) break;
        // These tasks never become task_, so they run beside the current download and
        // stopRunning() does not reach them.
        const std::unique_ptr<DownloadTask> task = makeTask_(id);
        try {
            // Named first: GCC 12 miscompiles a co_await inside a condition.
            const bool done = co_await task->refreshSubtitle();
            if (done) ++refreshed;
        } catch (...) {
        }
    }
    co_return refreshed;
}

QCoro::Task<> DownloadQueue::dispose() {
    if (disposed_) co_return;
    // Set before the stop, so the pass that runOne() asks for at its end does nothing. The stopped
    // record is left queued for a later start().
    disposed_ = true;
    retryTimer_->stop();
    windowTimer_->stop();
    disconnect(kindWatch_);
    QFuture<void> ended = stopRunning(OfflineStatus::queued);
    co_await ended;
}

QCoro::Task<> DownloadQueue::pump() {
    if (disposed_ || task_) co_return;
    if (pumping_) {
        // Requests during a pass merge: three calls while one pass waits for the store lead to one
        // further pass, which sees whatever they changed.
        pumpAgain_ = true;
        co_return;
    }
    const AliveToken alive = life_.alive();
    pumping_ = true;
    std::exception_ptr failure;
    try {
        co_await pumpOnce();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    // Cleared before the rethrow; otherwise one failed pass would block all later ones.
    pumping_ = false;
    if (failure) std::rethrow_exception(failure);
    if (std::exchange(pumpAgain_, false)) co_await pump();
}

void DownloadQueue::pumpLater() {
    if (!disposed_) runDetached(pump(), logFailure);
}

QCoro::Task<> DownloadQueue::pumpOnce() {
    if (held_) co_return;
    if (!insideWindow()) {
        setWait(QueueWait::waitingWindow);
        co_return;
    }
    const AliveToken alive = life_.alive();
    const NetworkKind kind = co_await kinds_.current();
    if (!alive || disposed_) co_return;
    if (!allowed(kind)) {
        // Any kind that is refused while a network exists reports waitingWifi, also when the
        // window and not the Wi-Fi-only rule refused it.
        setWait(kind == NetworkKind::none ? QueueWait::noNetwork : QueueWait::waitingWifi);
        co_return;
    }
    const QDateTime now = clock_.nowUtc();
    const QList<OfflineItem> items = co_await store_.all();
    // While the pass waited, hold() or dispose() may have run, and starting a task now would break
    // their promise that nothing runs.
    if (!alive || disposed_ || held_ || task_) co_return;
    const OfflineItem* candidate = nullptr;
    bool anyQueued = false;
    for (const OfflineItem& item : items) {
        if (item.status != OfflineStatus::queued) continue;
        anyQueued = true;
        const auto retry = retryTimes_.constFind(item.id());
        // A record still waiting for its retry is passed over, so it does not hold up the queued
        // ones behind it.
        if (retry == retryTimes_.cend() || now > *retry) {
            candidate = &item;
            break;
        }
    }
    setWait(QueueWait::none);
    if (candidate) {
        const QString id = candidate->id();
        // The task, its id and its promise must be in place before runOne() is called: a coroutine
        // begins at once, and a run that ends early would use all three.
        task_ = makeTask_(id);
        runningId_ = id;
        runEnded_ = std::make_shared<QPromise<void>>();
        runEnded_->start();
        runDetached(runOne(task_.get(), id), logFailure);
    } else if (anyQueued) {
        // Every queued record is waiting for a retry, so without the timer nothing might wake the
        // queue again.
        armRetryTimer();
    }
}

QCoro::Task<> DownloadQueue::runOne(DownloadTask* task, QString id) {
    DownloadOutcome outcome = DownloadOutcome::failed;
    bool threw = false;
    try {
        outcome = co_await task->run();
    } catch (...) {
        threw = true;
        qWarning().noquote() << "downloads: tải lỗi:" << describeError(std::current_exception());
    }
    // Kept instead of thrown: the steps below must run, or task_ would stay set and no pass could
    // start another download.
    std::exception_ptr storeFailure;
    try {
        if (threw) {
            const OfflineItemChanges failed{.status = OfflineStatus::failed, .errorCode = kInternal, .errorMessage = kInternalText};
            co_await setChanges(id, failed);
        } else if (outcome == DownloadOutcome::stopped) {
            // A task that stopped with no status noted for it ends as paused, so it does not
            // restart by itself.
            co_await setStatus(id, stopStatuses_.value(id, OfflineStatus::paused));
        }
    } catch (...) {
        storeFailure = std::current_exception();
    }
    if (outcome == DownloadOutcome::retryLater && !threw)
        retryTimes_.insert(id, clock_.nowUtc().addSecs(std::chrono::seconds(kRetryWait).count()));
    stopStatuses_.remove(id);
    // The promise moves to a local and the task is cleared before finish(), so whoever waited
    // finds the queue free and a new run can set its own promise.
    const std::shared_ptr<QPromise<void>> ended = std::move(runEnded_);
    task_.reset();
    runningId_.clear();
    ended->finish();
    if (storeFailure) logFailure(storeFailure);
    pumpLater();
}

QFuture<void> DownloadQueue::stopRunning(OfflineStatus status) {
    if (!task_) return QtFuture::makeReadyFuture();
    // A later stop replaces the status of an earlier one: a download being stopped as queued and
    // then paused by the user ends as paused.
    stopStatuses_.insert(runningId_, status);
    // Taken before stop(), because runOne() moves the promise away when the run ends.
    QFuture<void> ended = runEnded_->future();
    task_->stop();
    return ended;
}

QCoro::Task<> DownloadQueue::setStatus(QString id, OfflineStatus status, bool clearError) {
    QCoro::Task<> setting = setChanges(id, {.status = status, .clearError = clearError});
    co_await std::move(setting);
}

QCoro::Task<> DownloadQueue::setChanges(QString id, const OfflineItemChanges& changes) {
    // Captures a copy, since the changes passed by setStatus() are a temporary that is gone while
    // the store may still be working.
    std::function<OfflineItem(const OfflineItem&)> transform = [changes](const OfflineItem& item) { return item.copyWith(changes); };
    QCoro::Task<std::optional<OfflineItem>> updating = store_.update(id, std::move(transform));
    co_await std::move(updating);
}

void DownloadQueue::armRetryTimer() { retryTimer_->start(kRetryWait); }

void DownloadQueue::armWindowTimer() {
    windowTimer_->stop();
    if (!window_ || disposed_) return;
    const QDateTime now = clock_.nowUtc();
    const std::chrono::milliseconds toBoundary(now.msecsTo(window_->nextBoundary(now.toLocalTime())));
    // The clamp lets a tick miss the boundary: a distant one is reached over several ticks, each
    // arming the next, and one that is due now still waits the shortest tick.
    windowTimer_->start(std::clamp<std::chrono::milliseconds>(toBoundary, kShortestWindowTick, kLongestWindowTick));
}

QCoro::Task<> DownloadQueue::onWindowTick() {
    if (disposed_) co_return;
    armWindowTimer();
    if (task_ && !insideWindow()) {
        QFuture<void> ended = stopRunning(OfflineStatus::queued);
        co_await ended;
    }
    // Each tick also ends all retry waits, whether or not a boundary was crossed.
    retryTimes_.clear();
    co_await pump();
}

void DownloadQueue::onKind(NetworkKind kind) {
    if (disposed_) return;
    if (task_ && !allowed(kind)) {
        // No pass is requested here, because runOne() asks for one when it ends, and that pass
        // sets the wait shown to the user.
        stopRunning(OfflineStatus::queued);
        return;
    }
    retryTimes_.clear();
    pumpLater();
}

}  // namespace tavirelo::offline
