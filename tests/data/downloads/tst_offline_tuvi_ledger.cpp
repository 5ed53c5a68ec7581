// The offline watch-time ledger against the stand-in: what is stored, what is sent in which batch, and what a
// failed send keeps for the next flush.
#include "data/downloads/offline_tuvi_ledger.h"
#include "stand_in_api.h"
#include "task_wait.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kPath = QStringLiteral("/api/v1/tuvi/offline");
const QString kUser = QString::fromLatin1(DevServer::vipUserId);

// A missing value, text that is not JSON and JSON that is not an object all come out as an empty
// object. Where the difference matters, a test has to look at stored() instead.
QJsonObject objectOf(const std::optional<QString>& text) {
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

}  // namespace

// A ledger writes to a real SQLite file and sends to a local server, and the tests look at both
// ends: record() for what is still owed and batches() or the last request body for what was sent.
// One server and sign-in serve the whole run, while the database, the ledger, the faults and the
// recorded requests are made fresh before each test. Faults are added to fail or slow down a send.
class TestOfflineTuviLedger : public QObject {
    Q_OBJECT

    test::StandInApi stand_;
    // Declared before the database and the ledger so that it outlives them: members are destroyed
    // in reverse order, and the file must be closed before its folder is removed.
    QTemporaryDir home_;
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<OfflineTuviLedger> ledger_;
    // The ledger gets a function that reads this field, not a copy, so a test can change the
    // account after the ledger is built.
    QString current_;

    QString key() const { return OfflineTuviLedger::storageKeyFor(kUser); }
    std::optional<QString> stored(const QString& key) { return waitForTask(db_->getValue(key)); }
    QJsonObject record() { return objectOf(stored(key())); }
    // Writes a record past the ledger, for states that its own methods would not leave behind.
    void store(const QJsonObject& record) {
        waitForTask(db_->setValue(key(), QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))));
    }
    // What the server has accepted; a request answered with a fault does not show up here, though
    // it does count as a request.
    QJsonArray batches() { return stand_.server.admin("GET", QStringLiteral("/__admin/tuvi")).json().value("batches").toArray(); }

private slots:
    void initTestCase() {
        QVERIFY2(stand_.server.isRunning(), qPrintable(stand_.server.errorString()));
        stand_.signIn(kUser);
    }

    void init() {
        // The ledger goes first because it works on the database, and the database before its file
        // is removed.
        ledger_.reset();
        db_.reset();
        const QString file = home_.filePath(QStringLiteral("tavirelo.sqlite"));
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        current_ = kUser;
        ledger_ = std::make_unique<OfflineTuviLedger>(*db_, [this] { return current_; });
        stand_.server.clearFaults();
        stand_.server.admin("DELETE", QStringLiteral("/__admin/tuvi"));
        stand_.server.resetRequests();
    }

    void nothingPlayedStoresNothing() {
        waitForTask(ledger_->addPlayed(0));
        waitForTask(ledger_->addPlayed(-5));
        // No record at all, rather than one with 0 seconds; record() would hide that difference,
        // as it gives an empty object for a missing value.
        QCOMPARE(stored(key()), std::nullopt);
    }

    void lessThanAMinuteSendsNothing() {
        waitForTask(ledger_->addPlayed(59));
        waitForTask(ledger_->flush(stand_.api));
        QCOMPARE(stand_.server.requestCount(kPath), 0);
        // The 59 seconds stay in the record and count towards a later minute.
        QCOMPARE(record(), (QJsonObject{{"seconds", 59}}));
    }

    void wholeMinutesGoInOneBatchAndTheRestStays_data() {
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("sent");
        // 125 is two whole minutes with 5 seconds left over.
        QTest::newRow("two minutes and 5 s") << 125 << 120;
        // Whole minutes alone would allow 99960, but one batch stops at a day, 86400 seconds, and
        // the other 13600 wait in the record.
        QTest::newRow("more than a day") << 100000 << 86400;
    }
    void wholeMinutesGoInOneBatchAndTheRestStays() {
        QFETCH(int, played);
        QFETCH(int, sent);
        waitForTask(ledger_->addPlayed(played));
        waitForTask(ledger_->flush(stand_.api));
        const QJsonObject body = stand_.server.lastRequestBody(kPath, "POST");
        QCOMPARE(body.value("seconds").toInt(), sent);
        // The id is made by the ledger: 32 lowercase hexadecimal digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(body.value("batchId").toString()).hasMatch());
        QCOMPARE(batches().size(), 1);
        // An exact comparison, so it also shows that the pending id and amount are gone once the
        // batch is confirmed.
        QCOMPARE(record(), (QJsonObject{{"seconds", played - sent}}));
    }

    void aFailedSendGoesAgainUnderTheSameIdAndAmount() {
        waitForTask(ledger_->addPlayed(125));
        stand_.server.addFault({{"path", kPath}, {"kind", "status"}, {"status", 503}});
        // The flush ends normally although the server answers 503: the failure shows in the
        // record, not as an exception.
        waitForTask(ledger_->flush(stand_.api));
        const QJsonObject pending = record();
        const QString batchId = pending.value("pendingBatchId").toString();
        // The total is still 125. The pending 120 is a part of it, not an amount on top, and is
        // taken off only after a confirmed send.
        QCOMPARE(pending.value("seconds").toInt(), 125);
        QCOMPARE(pending.value("pendingBatchSec").toInt(), 120);
        QVERIFY(batches().isEmpty());

        waitForTask(ledger_->addPlayed(70));  // more played meanwhile: a later batch
        stand_.server.clearFaults();
        waitForTask(ledger_->flush(stand_.api));
        const QJsonObject body = stand_.server.lastRequestBody(kPath, "POST");
        // The same id and the same 120, although 195 seconds are there by now: a retry must not
        // grow, since the server may know the batch already.
        QCOMPARE(body, (QJsonObject{{"batchId", batchId}, {"seconds", 120}}));
        // 125 + 70 - 120 = 75. That is over a minute, yet it waits for another flush, because one
        // flush sends one batch.
        QCOMPARE(record(), (QJsonObject{{"seconds", 75}}));
    }

    // Seconds added while a batch is on its way are not behind the send, and its confirmation keeps them.
    void secondsPlayedDuringASendAreKept() {
        waitForTask(ledger_->addPlayed(125));
        stand_.server.addFault({{"path", kPath}, {"kind", "delay"}, {"delayMs", 300}});
        QCoro::Task<> flushing = ledger_->flush(stand_.api);
        // The amount of the batch is fixed once the request has reached the server; adding seconds
        // earlier would not test the overlap. The 300 ms delay leaves time for it.
        QTRY_COMPARE(stand_.server.requestCount(kPath), 1);
        waitForTask(ledger_->addPlayed(30));
        QCOMPARE(record().value("seconds").toInt(), 155);
        waitForTask(std::move(flushing));
        // The confirmation subtracts 120 from the 155 stored at that moment. Writing back 125 -
        // 120 would lose the 30 added meanwhile.
        QCOMPARE(record(), (QJsonObject{{"seconds", 35}}));
    }

    // The seconds are written even when the ledger goes at once; a ledger that goes during a send is not
    // touched again, and its batch goes again under the same id.
    void aLedgerThatGoesKeepsItsSecondsAndItsBatch() {
        QCoro::Task<> adding = ledger_->addPlayed(125);
        // The ledger is destroyed while its task is still held, and the task must finish without
        // it.
        ledger_.reset();
        waitForTask(std::move(adding));
        QCOMPARE(record(), (QJsonObject{{"seconds", 125}}));

        ledger_ = std::make_unique<OfflineTuviLedger>(*db_, [this] { return current_; });
        stand_.server.addFault({{"path", kPath}, {"kind", "delay"}, {"delayMs", 300}});
        QCoro::Task<> flushing = ledger_->flush(stand_.api);
        QTRY_COMPARE(stand_.server.requestCount(kPath), 1);
        ledger_.reset();
        waitForTask(std::move(flushing));
        // The pending id and amount were stored before the request went out, so they are there
        // although nobody was left to take the confirmation.
        const QJsonObject pending = record();
        QCOMPARE(pending.value("seconds").toInt(), 125);
        QCOMPARE(pending.value("pendingBatchSec").toInt(), 120);

        ledger_ = std::make_unique<OfflineTuviLedger>(*db_, [this] { return current_; });
        stand_.server.clearFaults();
        waitForTask(ledger_->flush(stand_.api));
        // A new ledger on the same database picks up the stored id, so the server can tell a
        // repeat from a new batch.
        QCOMPARE(stand_.server.lastRequestBody(kPath, "POST").value("batchId"), pending.value("pendingBatchId"));
        QCOMPARE(record(), (QJsonObject{{"seconds", 5}}));
    }

    void aPendingBatchUnderAMinuteIsFormedAnew() {
        // A pending amount of 30 is below the smallest batch. It is dropped with its id, and a new
        // batch is made from the full 150: 120 sent, 30 left.
        store({{"seconds", 150}, {"pendingBatchId", "0123456789abcdef0123456789abcdef"}, {"pendingBatchSec", 30}});
        waitForTask(ledger_->flush(stand_.api));
        const QJsonObject body = stand_.server.lastRequestBody(kPath, "POST");
        QVERIFY(body.value("batchId").toString() != QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(body.value("seconds").toInt(), 120);
        QCOMPARE(record(), (QJsonObject{{"seconds", 30}}));
    }

    void anUnreadableRecordCountsAsNothing() {
        waitForTask(db_->setValue(key(), QStringLiteral("khong phai json")));
        waitForTask(ledger_->addPlayed(30));
        QCOMPARE(record(), (QJsonObject{{"seconds", 30}}));
        // Valid JSON this time, but the seconds are a string. They are not converted and count as
        // 0, so adding 10 gives 10 and not 100.
        store({{"seconds", "90"}});
        waitForTask(ledger_->addPlayed(10));
        QCOMPARE(record(), (QJsonObject{{"seconds", 10}}));
    }

    void theUserPicksTheKey() {
        QCOMPARE(OfflineTuviLedger::storageKeyFor(QStringLiteral(" u1 ")), QStringLiteral("offline.tuvi.u1"));
        // A user given with the call goes before the current one, and is trimmed in the same way
        // as in the key function.
        waitForTask(ledger_->addPlayed(30, QStringLiteral(" u1 ")));
        QCOMPARE(objectOf(stored(QStringLiteral("offline.tuvi.u1"))), (QJsonObject{{"seconds", 30}}));
        // With no user from either side the seconds go under a shared default key.
        current_.clear();
        waitForTask(ledger_->addPlayed(40));
        QCOMPARE(objectOf(stored(QStringLiteral("offline.tuvi.default"))), (QJsonObject{{"seconds", 40}}));
    }
};

// Network replies and the database tasks need an event loop, but no user interface.
QTEST_GUILESS_MAIN(TestOfflineTuviLedger)
#include "tst_offline_tuvi_ledger.moc"
