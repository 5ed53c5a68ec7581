// The downloads bootstrap following the signed-in account: nothing starts while signed out; the first account
// starts the queue with the Wi-Fi rule and the saved window; another account pauses the first one's
// downloads; sign-out pauses every waiting download.
#include "core/offline/download_settings.h"
#include "core/settings/app_settings_store.h"
#include "data/downloads/downloads_bootstrap.h"
#include "download_engine_scope.h"
#include "task_wait.h"
#include "test_user.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

// Settings that fail to load, as an unreadable database would, until the test lets them.
class FailingSettings final : public settings::AppSettingsController {
public:
    using AppSettingsController::AppSettingsController;
    // This is a plain function, not a coroutine: it returns the base class's task as it is. While
    // the flag is up the exception therefore leaves the call itself, before any task exists.
    QCoro::Task<settings::AppSettings> build(Ref& ref) override {
        if (failing) throw Exception(QStringLiteral("không đọc được cài đặt"));
        return AppSettingsController::build(ref);
    }
    // Static because the provider makes the instance itself through the override's factory; the
    // test can clear the flag without holding that instance, and an instance built after an
    // invalidation sees the same value.
    static inline bool failing = true;
};

const QString kAlice = QStringLiteral("u-alice");
const QString kBob = QStringLiteral("u-bob");

// Takes the owner before the status, the other way round from engineRecord. The stored record's id
// is the episode id plus "_1080p", which statusOf relies on.
OfflineItem owned(const QString& episodeId, const QString& owner, OfflineStatus status) {
    return test::engineRecord(episodeId, status, owner);
}

}  // namespace

// Each test puts records in the store, listens to the bootstrap provider, then drives the account
// through session() and reads the outcome back from the store or the queue. The bootstrap does its
// work asynchronously, so changes it should make are polled for, while changes it must not make
// are checked after the event loop has had time to run.
class TestDownloadsBootstrap : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DownloadEngineScope> engine_;
    // Keeps the bootstrap provider listened to for the length of a test. It belongs to the scope
    // inside engine_, so it has to be closed before that engine goes.
    ProviderSubscription bootstrap_;

    test::TestUser* session() { return engine_->scope.notifier(test::testUserProvider); }
    // The record must be in the store already, as the result of get is dereferenced without a
    // check.
    OfflineStatus statusOf(const QString& episodeId) {
        return waitForTask(engine_->store().get(episodeId + QStringLiteral("_1080p")))->status;
    }

private slots:
    void init() {
        // The signed-in account is taken from the test user, and watched rather than read, so a
        // signIn or signOut on session() reaches whatever depends on the account.
        engine_ = std::make_unique<test::DownloadEngineScope>(std::vector<ProviderOverride>{
            auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(test::testUserProvider); })});
        engine_->network.kind = NetworkKind::none;  // records wait; no download starts
    }
    void cleanup() {
        // Close first: the subscription points into the scope that the next line destroys.
        bootstrap_.close();
        engine_.reset();
    }

    void theFirstAccountStartsTheQueueWithTheWifiRuleAndTheWindow() {
        // A record still marked downloading, as a run that ended in the middle would leave it.
        // Only the start of the queue turns it back to queued, which makes its status the sign
        // that the queue has started.
        waitForTask(engine_->store().put(owned(QStringLiteral("a1"), kAlice, OfflineStatus::downloading)));
        DownloadQueue* queue = engine_->scope.read(downloadQueueProvider);
        // The queue begins with the Wi-Fi rule on, so finding it off later shows that the saved
        // setting was applied.
        QVERIFY(queue->isWifiOnly());
        // The settings have to finish loading before the notifier changes them; the same order is
        // kept for the download settings below.
        waitForTask(engine_->scope.future(settings::appSettingsProvider));
        waitForTask(engine_->scope.notifier(settings::appSettingsProvider)->set(settings::settingKeys::wifiOnlyDownloads, false));
        // Minutes of the day, 1320 to 360: the end is smaller than the start because the window
        // runs past midnight.
        const DownloadWindow night{22 * 60, 6 * 60};
        waitForTask(engine_->scope.future(downloadSettingsProvider));
        waitForTask(engine_->scope.notifier(downloadSettingsProvider)->setNightWindow(night));

        bootstrap_ = engine_->scope.listen(downloadsBootstrapProvider, [](DownloadsBootstrap*) {});
        // Nothing should happen here, so there is no condition to wait for; twenty turns give an
        // early start the chance to show itself.
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
        QCOMPARE(statusOf(QStringLiteral("a1")), OfflineStatus::downloading);  // signed out: not started
        // Both settings are saved by now, yet the queue still has its initial rule and no window:
        // saving alone does not reach it.
        QVERIFY(queue->isWifiOnly() && !queue->window());

        session()->signIn(kAlice);
        QTRY_COMPARE(statusOf(QStringLiteral("a1")), OfflineStatus::queued);  // started: left downloading → queued
        // The window may arrive after the records were requeued, so it is polled for before it is
        // dereferenced.
        QTRY_VERIFY(queue->window().has_value());
        QCOMPARE(*queue->window(), night);
        QVERIFY(!queue->isWifiOnly());
        QVERIFY(engine_->scope.read(downloadsBootstrapProvider)->started());
    }

    void aSettingsFailureLeavesTheQueueForTheNextAccountChange() {
        // Replaces the engine made by init before anything listens to it. A new scope knows
        // nothing of the earlier overrides, so the one for the account is repeated beside the
        // failing settings.
        engine_ = std::make_unique<test::DownloadEngineScope>(std::vector<ProviderOverride>{
            auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(test::testUserProvider); }),
            settings::appSettingsProvider.overrideWith([] { return new FailingSettings(); })});
        engine_->network.kind = NetworkKind::none;
        waitForTask(engine_->store().put(owned(QStringLiteral("a1"), kAlice, OfflineStatus::downloading)));
        bootstrap_ = engine_->scope.listen(downloadsBootstrapProvider, [](DownloadsBootstrap*) {});
        session()->signIn(kAlice);
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
        waitForTask(engine_->store().all());  // after the step's own reading of the records
        QTRY_VERIFY(!engine_->scope.read(downloadsBootstrapProvider)->started());
        // Still downloading, not queued: the failed settings kept the queue from starting.
        QCOMPARE(statusOf(QStringLiteral("a1")), OfflineStatus::downloading);

        // The flag goes down before the invalidation, so that the rebuilt settings cannot meet it
        // still raised.
        FailingSettings::failing = false;
        engine_->scope.invalidate(settings::appSettingsProvider);  // the settings load again
        // Another account, because it is a change of account that makes the bootstrap try again.
        session()->signIn(kBob);
        QTRY_COMPARE(statusOf(QStringLiteral("a1")), OfflineStatus::paused);  // Bob's step paused Alice's record
        QTRY_VERIFY(engine_->scope.read(downloadsBootstrapProvider)->started());
    }

    void anotherAccountPausesTheFirstOnesDownloadsAndSignOutPausesAll() {
        for (const OfflineItem& item : {owned(QStringLiteral("a1"), kAlice, OfflineStatus::queued),
                                        owned(QStringLiteral("a2"), kAlice, OfflineStatus::completed),
                                        owned(QStringLiteral("b1"), kBob, OfflineStatus::queued)})
            waitForTask(engine_->store().put(item));
        bootstrap_ = engine_->scope.listen(downloadsBootstrapProvider, [](DownloadsBootstrap*) {});
        // Bob is the first to sign in here, so Alice's queued record is paused by its owner alone,
        // without her having been signed in during this run.
        session()->signIn(kBob);
        QTRY_COMPARE(statusOf(QStringLiteral("a1")), OfflineStatus::paused);
        // A finished download has nothing to pause and keeps its status, here and after the
        // sign-out.
        QCOMPARE(statusOf(QStringLiteral("a2")), OfflineStatus::completed);
        QCOMPARE(statusOf(QStringLiteral("b1")), OfflineStatus::queued);

        session()->signOut();
        // The test runs the cleanup itself and waits for it to end, so the statuses below can be
        // compared at once without polling.
        waitForTask(engine_->scope.read(auth::userDataCleanupProvider)->run());
        QCOMPARE(statusOf(QStringLiteral("b1")), OfflineStatus::paused);
        QCOMPARE(statusOf(QStringLiteral("a2")), OfflineStatus::completed);
    }
};

QTEST_GUILESS_MAIN(TestDownloadsBootstrap)
#include "tst_downloads_bootstrap.moc"
