// The download queue with tasks the test ends, a network the test switches and a virtual clock: one run at a
// time in queue order, retry waits, the status table of pause, resume, cancel and prioritize, hold and
// release, dispose, the network and window rules with their waits, and the network kind source.

#include "core/offline/download_queue.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// A run that lasts until the test ends it, or until the queue stops it.
class FakeTask final : public DownloadTask {
public:
    FakeTask(QString id, OfflineStore& store, QList<FakeTask*>& running) : id_(std::move(id)), store_(store), running_(running) {
        end_.start();
        running_.append(this);
    }
    ~FakeTask() override { running_.removeOne(this); }

    QCoro::Task<DownloadOutcome> run() override {
        const OfflineItemChanges downloading{.status = OfflineStatus::downloading};
        co_await setChanges(downloading);
        QFuture<DownloadOutcome> ended = end_.future();
        const DownloadOutcome outcome = co_await ended;
        if (outcome == DownloadOutcome::retryLater) {
            const OfflineItemChanges queued{.status = OfflineStatus::queued};
            co_await setChanges(queued);
        } else if (outcome == DownloadOutcome::completed) {
            const OfflineItemChanges completed{.status = OfflineStatus::completed};
            co_await setChanges(completed);
        }
        co_return outcome;
    }
    void stop() override { end(DownloadOutcome::stopped); }
    QCoro::Task<bool> refreshSubtitle() override { co_return id_.endsWith(u'a'); }

    void end(DownloadOutcome outcome) {
        if (end_.future().isFinished()) return;
        end_.addResult(outcome);
        end_.finish();
    }
    const QString& taskId() const { return id_; }

private:
    QCoro::Task<> setChanges(const OfflineItemChanges& changes) {
        std::function<OfflineItem(const OfflineItem&)> transform = [changes](const OfflineItem& item) { return item.copyWith(changes); };
        QCoro::Task<std::optional<OfflineItem>> updating = store_.update(id_, std::move(transform));
        co_await std::move(updating);
    }

    QString id_;
    OfflineStore& store_;
    QList<FakeTask*>& running_;
    QPromise<DownloadOutcome> end_;
};

// A run that fails with an error no failure code covers.
class ThrowingTask final : public DownloadTask {
public:
    QCoro::Task<DownloadOutcome> run() override {
        throw Exception(QStringLiteral("lỗi lạ"));
        co_return DownloadOutcome::failed;
    }
};

class FakeKinds final : public NetworkKindProvider {
public:
    // While a gate is set, an answer waits until it finishes.
    QCoro::Task<NetworkKind> current() override {
        if (gate) {
            const QFuture<void> opened = gate->future();
            ++waiting;
            co_await opened;
        }
        co_return kind;
    }
    void report(NetworkKind next) {
        kind = next;
        emit changed(next);
    }
    NetworkKind kind = NetworkKind::wifi;
    std::shared_ptr<QPromise<void>> gate;
    int waiting = 0;
};

class FakeConnectivity final : public netquality::Connectivity {
public:
    QCoro::Task<netquality::ConnectionTypes> checkConnectivity() override { co_return types; }
    netquality::ConnectionTypes types;
};

OfflineItem item(const QString& episode) {
    OfflineItem record;
    record.episodeId = episode;
    record.sourceId = QStringLiteral("1080p");
    record.dirPath = QStringLiteral("/phim");
    record.createdAt = QDateTime::currentDateTimeUtc();
    return record;
}

QString idOf(const QString& episode) { return OfflineItem::makeId(episode, QStringLiteral("1080p")); }

// The local minute of the day of a time.
int minuteOf(const QDateTime& utc) {
    const QTime local = utc.toLocalTime().time();
    return local.hour() * 60 + local.minute();
}

}  // namespace

class TestDownloadQueue : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<OfflineStore> store_;
    std::unique_ptr<VirtualClock> clock_;
    FakeKinds kinds_;
    QList<FakeTask*> running_;
    QStringList started_;
    QStringList deleted_;
    std::unique_ptr<DownloadQueue> queue_;

    void makeQueue(bool wifiOnly = false) {
        queue_ = std::make_unique<DownloadQueue>(
            kinds_, [this](QString id) -> QCoro::Task<> {
                deleted_.append(id);
                co_await store_->remove(id);
            },
            *store_,
            [this](const QString& id) {
                started_.append(id);
                return std::make_unique<FakeTask>(id, *store_, running_);
            },
            wifiOnly, *clock_, *clock_);
        waitForTask(queue_->start());
    }
    OfflineStatus status(const QString& episode) { return waitForTask(store_->get(idOf(episode)))->status; }
    FakeTask* runningTask() { return running_.size() == 1 ? running_.first() : nullptr; }
    void enqueue(const QString& episode) { waitForTask(queue_->enqueue(item(episode))); }
    // Ends the running run and waits until the queue has taken its end.
    void endRunning(DownloadOutcome outcome) {
        FakeTask* task = runningTask();
        QVERIFY(task);
        const QString id = task->taskId();
        task->end(outcome);
        QTRY_VERIFY(!queue_->runningId() || *queue_->runningId() != id);
    }

private slots:
    void init() {
        const QString file = dir_.filePath(QStringLiteral("tavirelo.sqlite"));
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        store_ = std::make_unique<OfflineStore>(*db_);
        clock_ = std::make_unique<VirtualClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
        kinds_.kind = NetworkKind::wifi;
        started_.clear();
        deleted_.clear();
    }
    void cleanup() {
        if (queue_) waitForTask(queue_->dispose());
        queue_.reset();
        store_.reset();
        db_.reset();
    }

    void runsOneAtATimeInOrder() {
        makeQueue();
        enqueue("a");
        enqueue("b");
        QTRY_COMPARE(started_, QStringList{idOf("a")});
        QTRY_COMPARE(status("a"), OfflineStatus::downloading);
        QCOMPARE(status("b"), OfflineStatus::queued);
        endRunning(DownloadOutcome::completed);
        QTRY_COMPARE(started_, QStringList({idOf("a"), idOf("b")}));
        QCOMPARE(status("a"), OfflineStatus::completed);
        enqueue("a");  // completed: left alone
        QCOMPARE(status("a"), OfflineStatus::completed);
    }

    void startPutsLeftRunsBack() {
        OfflineItem left = item("a");
        left.status = OfflineStatus::downloading;
        waitForTask(store_->put(left));
        kinds_.kind = NetworkKind::none;
        makeQueue();
        QCOMPARE(status("a"), OfflineStatus::queued);
        QCOMPARE(queue_->wait(), QueueWait::noNetwork);
    }

    // A run to retry later waits 30 s while the next one runs; the retry timer brings it back.
    void retryLaterWaitsWhileNextRuns() {
        makeQueue();
        enqueue("a");
        enqueue("b");
        QTRY_VERIFY(runningTask());
        endRunning(DownloadOutcome::retryLater);
        QTRY_COMPARE(started_, QStringList({idOf("a"), idOf("b")}));
        endRunning(DownloadOutcome::completed);
        QTRY_COMPARE(clock_->nextDueIn(), std::optional(std::chrono::milliseconds(30s)));
        QCOMPARE(started_.size(), 2);
        clock_->advance(30s);
        QTRY_COMPARE(started_, QStringList({idOf("a"), idOf("b"), idOf("a")}));
    }

    void pauseResumeCancel() {
        makeQueue();
        enqueue("a");
        enqueue("b");
        QTRY_VERIFY(runningTask());
        waitForTask(queue_->pause(idOf("b")));  // queued → paused
        QCOMPARE(status("b"), OfflineStatus::paused);
        waitForTask(queue_->pause(idOf("a")));  // running → paused, waited for
        QCOMPARE(status("a"), OfflineStatus::paused);
        QVERIFY(!queue_->runningId());
        QCOMPARE(started_.size(), 1);
        waitForTask(queue_->resume(idOf("b")));
        QTRY_COMPARE(queue_->runningId(), std::optional(idOf("b")));
        waitForTask(queue_->cancel(idOf("b")));
        QCOMPARE(deleted_, QStringList{idOf("b")});
        QVERIFY(!waitForTask(store_->get(idOf("b"))));
        QVERIFY(!queue_->runningId());  // "a" is paused: nothing left to run
    }

    // The prioritised record goes to the front and runs next; the one it interrupts waits as queued.
    void prioritizeInterrupts() {
        makeQueue();
        enqueue("a");
        enqueue("b");
        QTRY_VERIFY(runningTask());
        waitForTask(queue_->pause(idOf("b")));
        waitForTask(queue_->prioritize(idOf("b")));
        QCOMPARE(status("a"), OfflineStatus::queued);
        QTRY_COMPARE(queue_->runningId(), std::optional(idOf("b")));
        const QList<OfflineItem> order = waitForTask(store_->all());
        QCOMPARE(order.first().id(), idOf("b"));
        waitForTask(queue_->prioritize(idOf("b")));  // the running one: nothing changes
        QCOMPARE(queue_->runningId(), std::optional(idOf("b")));
    }

    // While held nothing starts, whatever happens; release schedules again.
    void holdAndRelease() {
        makeQueue();
        enqueue("a");
        QTRY_VERIFY(runningTask());
        waitForTask(queue_->hold());
        QCOMPARE(status("a"), OfflineStatus::queued);
        QVERIFY(!queue_->runningId());
        enqueue("b");
        kinds_.report(NetworkKind::none);
        kinds_.report(NetworkKind::wifi);
        QTest::qWait(20);
        QCOMPARE(started_.size(), 1);
        QCOMPARE(queue_->wait(), QueueWait::none);
        waitForTask(queue_->release());
        QTRY_COMPARE(started_.size(), 2);
    }

    void disposeStopsForGood() {
        makeQueue();
        enqueue("a");
        enqueue("b");
        QTRY_VERIFY(runningTask());
        waitForTask(queue_->dispose());
        QCOMPARE(status("a"), OfflineStatus::queued);
        QTest::qWait(20);
        QCOMPARE(started_.size(), 1);
        queue_.reset();
    }

    // The network and window rules: what runs, what is stopped, and the reason the queue gives.
    void networkRules_data() {
        QTest::addColumn<bool>("wifiOnly");
        QTest::addColumn<int>("window");  // 0 none, 1 containing now, 2 not containing now
        QTest::addColumn<NetworkKind>("kind");
        QTest::addColumn<QueueWait>("wait");
        QTest::newRow("cellular, no rules") << false << 0 << NetworkKind::cellular << QueueWait::none;
        QTest::newRow("cellular, Wi-Fi only") << true << 0 << NetworkKind::cellular << QueueWait::waitingWifi;
        QTest::newRow("other, window") << false << 1 << NetworkKind::other << QueueWait::waitingWifi;
        QTest::newRow("Wi-Fi, window") << false << 1 << NetworkKind::wifi << QueueWait::none;
        QTest::newRow("Wi-Fi, outside the window") << false << 2 << NetworkKind::wifi << QueueWait::waitingWindow;
        QTest::newRow("wired, Wi-Fi only") << true << 0 << NetworkKind::ethernet << QueueWait::none;
        QTest::newRow("no network") << false << 0 << NetworkKind::none << QueueWait::noNetwork;
    }
    // A pass that waits for the network kind while the queue is disposed and deleted, with its store, touches
    // neither once the answer comes.
    void aPassWaitingForTheNetworkTouchesNothingOfADeletedQueue() {
        makeQueue();
        kinds_.gate = std::make_shared<QPromise<void>>();
        kinds_.gate->start();
        QCoro::Task<> enqueuing = queue_->enqueue(item("a"));
        QTRY_COMPARE(kinds_.waiting, 1);
        waitForTask(queue_->dispose());
        queue_.reset();
        store_.reset();
        kinds_.gate->finish();
        waitForTask(std::move(enqueuing));
        QVERIFY(started_.isEmpty());
        kinds_.gate.reset();
        kinds_.waiting = 0;
    }

    void networkRules() {
        QFETCH(bool, wifiOnly);
        QFETCH(int, window);
        QFETCH(NetworkKind, kind);
        QFETCH(QueueWait, wait);
        kinds_.kind = NetworkKind::wifi;
        makeQueue();
        enqueue("a");
        QTRY_VERIFY(runningTask());
        // The rules change while a download runs: one they no longer allow stops as queued.
        kinds_.report(kind);
        waitForTask(queue_->setWifiOnly(wifiOnly));
        const int now = minuteOf(clock_->nowUtc());
        if (window == 1) waitForTask(queue_->setWindow(DownloadWindow{(now + 1380) % 1440, (now + 60) % 1440}));
        if (window == 2) waitForTask(queue_->setWindow(DownloadWindow{(now + 60) % 1440, (now + 120) % 1440}));
        const bool runs = wait == QueueWait::none;
        QTRY_COMPARE(queue_->runningId().has_value(), runs);
        QTRY_COMPARE(status("a"), runs ? OfflineStatus::downloading : OfflineStatus::queued);
        QCOMPARE(queue_->wait(), wait);
        QCOMPARE(started_.size(), 1);
    }

    void invalidWindowClears() {
        makeQueue();
        const int now = minuteOf(clock_->nowUtc());
        waitForTask(queue_->setWindow(DownloadWindow{(now + 60) % 1440, (now + 120) % 1440}));
        QCOMPARE(queue_->wait(), QueueWait::waitingWindow);
        waitForTask(queue_->setWindow(DownloadWindow{300, 300}));
        QVERIFY(!queue_->window());
        QCOMPARE(queue_->wait(), QueueWait::none);
    }

    // The window timer looks ahead at most 15 minutes and at least 1 second.
    void windowTimer_data() {
        QTest::addColumn<QTime>("utc");
        QTest::addColumn<int>("minutesToEnd");
        QTest::addColumn<std::chrono::milliseconds>("timer");
        QTest::newRow("boundary in 20 minutes") << QTime(10, 0) << 20 << std::chrono::milliseconds(15min);
        QTest::newRow("boundary in 5 minutes") << QTime(10, 0) << 5 << std::chrono::milliseconds(5min);
        QTest::newRow("boundary in 300 ms") << QTime(10, 0, 59, 700) << 1 << std::chrono::milliseconds(1s);
    }
    void windowTimer() {
        QFETCH(QTime, utc);
        QFETCH(int, minutesToEnd);
        QFETCH(std::chrono::milliseconds, timer);
        clock_ = std::make_unique<VirtualClock>(QDateTime(QDate(2026, 3, 2), utc, Qt::UTC));
        makeQueue();
        const int now = minuteOf(clock_->nowUtc());
        waitForTask(queue_->setWindow(DownloadWindow{(now + 1380) % 1440, (now + minutesToEnd) % 1440}));
        QCOMPARE(clock_->nextDueIn(), std::optional(timer));
    }

    // The window closing stops the running download as queued; the queue then waits for the window.
    void windowTickStopsTheRun() {
        makeQueue();
        const int now = minuteOf(clock_->nowUtc());
        waitForTask(queue_->setWindow(DownloadWindow{(now + 1380) % 1440, (now + 10) % 1440}));
        enqueue("a");
        QTRY_VERIFY(runningTask());
        clock_->advance(10min);
        QTRY_VERIFY(!queue_->runningId());
        QTRY_COMPARE(status("a"), OfflineStatus::queued);
        QCOMPARE(queue_->wait(), QueueWait::waitingWindow);
    }

    void failingTaskIsRecordedAsInternal() {
        queue_ = std::make_unique<DownloadQueue>(
            kinds_, [](QString) -> QCoro::Task<> { co_return; }, *store_,
            [](const QString&) -> std::unique_ptr<DownloadTask> { return std::make_unique<ThrowingTask>(); }, false, *clock_,
            *clock_);
        waitForTask(queue_->start());
        waitForTask(queue_->enqueue(item("a")));
        QTRY_COMPARE(status("a"), OfflineStatus::failed);
        QCOMPARE(waitForTask(store_->get(idOf("a")))->errorCode, QStringLiteral("INTERNAL"));
    }

    void refreshSubtitlesCounts() {
        makeQueue();
        QCOMPARE(waitForTask(queue_->refreshSubtitles({QStringLiteral("1_a"), QStringLiteral("2_b"), QStringLiteral("3_a")})), 2);
    }

    void networkKindOfReports_data() {
        using T = netquality::ConnectionType;
        QTest::addColumn<netquality::ConnectionTypes>("types");
        QTest::addColumn<bool>("resolves");
        QTest::addColumn<NetworkKind>("kind");
        QTest::newRow("wired beside Wi-Fi") << netquality::ConnectionTypes{T::wifi, T::ethernet} << false << NetworkKind::ethernet;
        QTest::newRow("Wi-Fi beside mobile") << netquality::ConnectionTypes{T::mobile, T::wifi} << false << NetworkKind::wifi;
        QTest::newRow("mobile") << netquality::ConnectionTypes{T::mobile} << false << NetworkKind::cellular;
        QTest::newRow("VPN") << netquality::ConnectionTypes{T::vpn} << false << NetworkKind::other;
        QTest::newRow("nothing, resolving") << netquality::ConnectionTypes{} << true << NetworkKind::ethernet;
        QTest::newRow("none kind, resolving") << netquality::ConnectionTypes{T::none} << true << NetworkKind::ethernet;
        QTest::newRow("nothing, not resolving") << netquality::ConnectionTypes{} << false << NetworkKind::none;
    }
    void networkKindOfReports() {
        QFETCH(netquality::ConnectionTypes, types);
        QFETCH(bool, resolves);
        QFETCH(NetworkKind, kind);
        FakeConnectivity connectivity;
        connectivity.types = types;
        QStringList asked;
        ConnectivityNetworkKind source(connectivity, {QStringLiteral("api.tavirelo.vn"), QStringLiteral("dns.google")},
                                       [&](QString host, std::chrono::milliseconds timeout) -> QCoro::Task<bool> {
                                           asked.append(host);
                                           if (timeout != ConnectivityNetworkKind::kProbeTimeout) throw std::runtime_error("time-out");
                                           co_return resolves && host == u"dns.google";
                                       });
        QCOMPARE(waitForTask(source.current()), kind);
        if (networkKindOf(types) == NetworkKind::none) QCOMPARE(asked, QStringList({"api.tavirelo.vn", "dns.google"}));
        QSignalSpy changes(&source, &NetworkKindProvider::changed);
        emit connectivity.connectivityChanged(types);
        emit connectivity.connectivityChanged(types);
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<NetworkKind>(), kind);
    }
};

QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "tst_download_queue.moc"
