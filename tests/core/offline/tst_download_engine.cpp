// The engine as the program builds it: the download client's user agent against the stand-in,
// the rule of a watched download, and the clean-up of watched downloads when the queue comes up.
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "devserver.h"
#include "download_engine_scope.h"
#include "task_wait.h"

#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

OfflineItem watchedRecord(const QString& episodeId, OfflineStatus status, const QJsonObject& meta) {
    OfflineItem item = test::engineRecord(episodeId, status);
    item.meta = meta;
    return item;
}

const QJsonObject kWatchedToTheEnd{{QStringLiteral("positionSec"), 600}, {QStringLiteral("durationSec"), 620}};

}  // namespace

class TestDownloadEngine : public QObject {
    Q_OBJECT

private slots:
    void theDownloadClientSendsTheAppsUserAgent() {
        test::DevServer server;
        QVERIFY2(server.isRunning(), server.output().constData());
        test::DownloadEngineScope engine;
        const DownloadHttpClient* http = engine.scope.read(offlineDownloadHttpClientProvider);
        const QUrl address(server.httpsBase().toString() + QStringLiteral("/api/v1/home"));
        std::unique_ptr<transfer::RangedTransfer> transfer = http->get(address, 0, {});
        const transfer::TransferHead head = waitForTask(transfer->head());
        QCOMPARE(head.status, 200);
        const QJsonObject headers = server.lastRequest(QStringLiteral("/api/v1/home")).value("headers").toObject();
        QCOMPARE(headers.value("user-agent").toString(), test::testDeviceIdentity().userAgent());
    }

    void watched_data() {
        QTest::addColumn<QJsonObject>("meta");
        QTest::addColumn<bool>("watched");
        QTest::newRow("600 of 620") << kWatchedToTheEnd << true;
        QTest::newRow("9 of 9, under 10 s") << QJsonObject{{"positionSec", 9}, {"durationSec", 9}} << false;
        QTest::newRow("watched duration 0 uses the duration")
            << QJsonObject{{"positionSec", 600}, {"watchedDurationSec", 0}, {"durationSec", 620}} << true;
        QTest::newRow("watched duration first")
            << QJsonObject{{"positionSec", 600}, {"watchedDurationSec", 1400}, {"durationSec", 620}} << false;
        QTest::newRow("no position") << QJsonObject{{"durationSec", 620}} << false;
        QTest::newRow("position as text") << QJsonObject{{"positionSec", "600"}, {"durationSec", 620}} << false;
        QTest::newRow("no duration") << QJsonObject{{"positionSec", 600}} << false;
    }
    void watched() {
        QFETCH(QJsonObject, meta);
        QFETCH(bool, watched);
        QCOMPARE(isOfflineItemWatched(watchedRecord(QStringLiteral("e1"), OfflineStatus::completed, meta)), watched);
    }

    void theCleanUpDeletesOnlyCompletedWatchedDownloads() {
        test::DownloadEngineScope engine;
        OfflineStore& store = engine.store();
        for (const OfflineItem& item : {watchedRecord(QStringLiteral("done"), OfflineStatus::completed, kWatchedToTheEnd),
                                        watchedRecord(QStringLiteral("refused"), OfflineStatus::completed, kWatchedToTheEnd),
                                        watchedRecord(QStringLiteral("paused"), OfflineStatus::paused, kWatchedToTheEnd),
                                        watchedRecord(QStringLiteral("failed"), OfflineStatus::failed, kWatchedToTheEnd),
                                        watchedRecord(QStringLiteral("unseen"), OfflineStatus::completed, {})})
            waitForTask(store.put(item));
        QStringList asked;
        DownloadQueue::ItemDeletion deleteItem = [&store, &asked](QString id) -> QCoro::Task<> {
            asked.append(id);
            if (id.startsWith(QStringLiteral("refused"))) throw Exception(QStringLiteral("ổ đĩa từ chối"));
            co_await store.remove(id);
        };
        QCOMPARE(waitForTask(deleteWatchedDownloads(store, deleteItem)), 1);
        QCOMPARE(asked, (QStringList{QStringLiteral("done_1080p"), QStringLiteral("refused_1080p")}));
    }

    void theQueueCleansUpWatchedDownloadsOnlyWhenAsked_data() {
        QTest::addColumn<bool>("autoDelete");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void theQueueCleansUpWatchedDownloadsOnlyWhenAsked() {
        QFETCH(bool, autoDelete);
        test::DownloadEngineScope engine;
        const OfflineItem item = watchedRecord(QStringLiteral("done"), OfflineStatus::completed, kWatchedToTheEnd);
        waitForTask(engine.store().put(item));
        waitForTask(engine.scope.future(settings::appSettingsProvider));
        waitForTask(engine.scope.notifier(settings::appSettingsProvider)->set(settings::settingKeys::autoDeleteWatched, autoDelete));
        DownloadQueue* queue = engine.scope.read(downloadQueueProvider);
        QVERIFY(queue);
        QTRY_COMPARE(!waitForTask(engine.store().get(item.id())), autoDelete);
        if (autoDelete) return;
        QTest::qWait(50);  // the clean-up ran beside the queue's first moments; it must have left the record
        QVERIFY(waitForTask(engine.store().get(item.id())));
    }
};

QTEST_GUILESS_MAIN(TestDownloadEngine)
#include "tst_download_engine.moc"
