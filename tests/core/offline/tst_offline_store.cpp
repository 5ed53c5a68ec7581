// The download records on a real database file: lenient and strict reading of stored records, the queue
// order of the index (a broken index rebuilt from the records), the change events, serialised writes, and
// the paths derived from a record.

#include "core/offline/offline_store.h"
#include "toolkit/async/errors.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <semaphore>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

// Drives OfflineStore through its own calls while also reading and writing the same database
// directly, so that damaged values can be planted and raw results checked. The records built here
// differ mostly by episode id, and with the fixed source their ids look like "a_1080p"; their
// status is queued unless a test changes it. A stored record lives under its own key, and a
// separate index value holds the ids in queue order, so a listing depends on both. Writes are
// tasks that run one after another, and their change events arrive later through the event loop,
// which tests must run before counting them.
OfflineItem record(const QString& episodeId, const QString& createdAt = QStringLiteral("2026-03-01T10:00:00.000Z")) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = QStringLiteral("1080p");
    item.dirPath = QStringLiteral("D:\\Phim\\Offline");
    item.createdAt = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    item.meta = QJsonObject{{QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung")}};
    return item;
}

// A value of the test table that stands for a key left out of the stored record.
const QString kAbsent = QStringLiteral("<absent>");

QString json(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// Keeps the order of the list, so comparing ids also checks the queue order.
QStringList idsOf(const QList<OfflineItem>& items) {
    QStringList ids;
    for (const OfflineItem& item : items) ids.append(item.id());
    return ids;
}

}  // namespace

class TestOfflineStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<OfflineStore> store_;

    // Goes straight to the database and past the store, which lets a test plant values the store
    // would never write itself.
    void set(const QString& key, const QString& value) { waitForTask(db_->setValue(key, value)); }
    std::optional<QString> get(const QString& key) { return waitForTask(db_->getValue(key)); }
    QStringList all() { return idsOf(waitForTask(store_->all())); }
    void put(const OfflineItem& item) { waitForTask(store_->put(item)); }

private slots:
    void init() {
        const QString file = dir_.filePath(QStringLiteral("tavirelo.sqlite"));
        // Only the database file is removed, as the folder stays for the whole class. The previous
        // test's cleanup has already closed the database, which matters on Windows, where an open
        // file usually cannot be deleted.
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        store_ = std::make_unique<OfflineStore>(*db_);
    }
    void cleanup() {
        store_.reset();
        db_.reset();
    }

    void aRecordSurvivesItsJsonUnchanged() {
        OfflineItem item = record(QStringLiteral("ep-1"));
        item.status = OfflineStatus::completed;
        item.fileName = QStringLiteral("Tập 1.mkv");
        item.sha256 = QString(64, QLatin1Char('a'));
        // Five billion does not fit in 32 bits, so a size narrowed on its way through JSON would
        // come back changed. JSON numbers are doubles here, which hold whole numbers exactly up to
        // 2^53.
        item.sizeBytes = 5'000'000'000;
        item.downloadedBytes = 5'000'000'000;
        item.completedAt = QDateTime::fromString(QStringLiteral("2026-03-01T11:30:00.250Z"), Qt::ISODateWithMs);
        const QJsonObject written = item.toJson();
        QCOMPARE(written.value(u"createdAt").toString(), QStringLiteral("2026-03-01T10:00:00.000Z"));
        // An unset optional leaves its key out of the JSON instead of writing null.
        QVERIFY(!written.contains(u"errorCode"));
        QCOMPARE(OfflineItem::fromJson(written), std::optional<OfflineItem>(item));
        put(item);
        QCOMPARE(waitForTask(store_->get(item.id())), std::optional<OfflineItem>(item));
    }

    // Each row changes one key of a good record. A wrong type in a text or number field makes the
    // whole record unreadable, while an unknown status, a bad date, a fraction or a null size
    // falls back to a usable value. For unreadable rows the last three columns are mere fillers.
    void storedRecordsAreReadLenientlyOrNotAtAll_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<qint64>("sizeBytes");
        const QString created = QStringLiteral("2026-03-01T10:00:00.000Z");
        QTest::newRow("no episodeId") << QJsonObject{{QStringLiteral("episodeId"), kAbsent}} << false
                                      << "" << "" << qint64(0);
        QTest::newRow("numeric episodeId") << QJsonObject{{QStringLiteral("episodeId"), 7}} << false << "" << ""
                                           << qint64(0);
        QTest::newRow("numeric fileName") << QJsonObject{{QStringLiteral("fileName"), 1}} << false << "" << ""
                                          << qint64(0);
        QTest::newRow("text sizeBytes") << QJsonObject{{QStringLiteral("sizeBytes"), QStringLiteral("12")}} << false
                                        << "" << "" << qint64(0);
        // 1e30 is a valid JSON number but far above the largest qint64, about 9.2e18, so
        // converting it would be undefined; the record is refused instead.
        QTest::newRow("size no integer holds") << QJsonObject{{QStringLiteral("sizeBytes"), 1e30}} << false << "" << ""
                                               << qint64(0);
        QTest::newRow("unknown status") << QJsonObject{{QStringLiteral("status"), QStringLiteral("seeding")}} << true
                                        << "failed" << created << qint64(0);
        QTest::newRow("no createdAt") << QJsonObject{{QStringLiteral("createdAt"), kAbsent}} << true
                                      << "queued" << "1970-01-01T00:00:00.000Z" << qint64(0);
        // A date that is missing or cannot be parsed becomes the epoch, so the record stays in the
        // list and can still be ordered by date.
        QTest::newRow("unparseable createdAt") << QJsonObject{{QStringLiteral("createdAt"), QStringLiteral("hôm qua")}}
                                               << true << "queued" << "1970-01-01T00:00:00.000Z" << qint64(0);
        // The fraction is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
        QTest::newRow("fractional size") << QJsonObject{{QStringLiteral("sizeBytes"), 12.7}} << true << "queued"
                                         << created << qint64(12);
        QTest::newRow("null size") << QJsonObject{{QStringLiteral("sizeBytes"), QJsonValue::Null}} << true << "queued"
                                   << created << qint64(0);
    }
    void storedRecordsAreReadLenientlyOrNotAtAll() {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, readable);
        QFETCH(QString, status);
        QFETCH(QString, createdAt);
        QFETCH(qint64, sizeBytes);
        QJsonObject stored = record(QStringLiteral("ep-1")).toJson();
        for (auto change = changes.begin(); change != changes.end(); ++change) {
            // The marker is compared as a JSON string, so numbers and null never match it and are
            // inserted as they are.
            if (change.value() == kAbsent)
                stored.remove(change.key());
            else
                stored.insert(change.key(), change.value());
        }
        // The id comes from the original episode and source, not from the altered JSON, so the
        // record can be looked up even when its episodeId was removed or replaced.
        const QString id = OfflineItem::makeId(QStringLiteral("ep-1"), QStringLiteral("1080p"));
        set(OfflineStore::itemKey(id), json(stored));
        set(OfflineStore::kIndexKey, QStringLiteral("[\"%1\"]").arg(id));
        const std::optional<OfflineItem> read = waitForTask(store_->get(id));
        QCOMPARE(read.has_value(), readable);
        // The index names the id in every row, so an unreadable record must be left out of the
        // listing without making the listing fail.
        QCOMPARE(all(), readable ? QStringList{id} : QStringList());
        // Nothing was read in these rows, so the dereferences below would be undefined.
        if (!readable) return;
        QCOMPARE(offlineStatusName(read->status), status);
        QCOMPARE(read->createdAt.toUTC().toString(Qt::ISODateWithMs), createdAt);
        QCOMPARE(read->sizeBytes, sizeBytes);
    }

    void theIndexKeepsQueueOrderAndSkipsWhatItCannotRead() {
        put(record(QStringLiteral("a")));
        put(record(QStringLiteral("b")));
        set(OfflineStore::kIndexKey, QStringLiteral("[\"a_1080p\", 5, \"b_1080p\", \"missing_1080p\"]"));
        // The planted index also holds a number and an id without a record. Both are passed over,
        // and the two good ids keep their relative order.
        QCOMPARE(all(), (QStringList{QStringLiteral("a_1080p"), QStringLiteral("b_1080p")}));

        OfflineItem changed = record(QStringLiteral("a"));
        changed.status = OfflineStatus::paused;
        put(changed);  // a listed id keeps its place
        QCOMPARE(all(), (QStringList{QStringLiteral("a_1080p"), QStringLiteral("b_1080p")}));
        QCOMPARE(waitForTask(store_->get(QStringLiteral("a_1080p")))->status, OfflineStatus::paused);

        waitForTask(store_->moveToFront(QStringLiteral("b_1080p")));
        QCOMPARE(all(), (QStringList{QStringLiteral("b_1080p"), QStringLiteral("a_1080p")}));
        // Removal takes the id out of the index and deletes the stored record as well; the check
        // of the raw key below proves the second half.
        waitForTask(store_->remove(QStringLiteral("b_1080p")));
        QCOMPARE(all(), QStringList{QStringLiteral("a_1080p")});
        QCOMPARE(get(OfflineStore::itemKey(QStringLiteral("b_1080p"))), std::nullopt);
    }

    // Two ways for an index to be useless: valid JSON that is not an array, and an array cut off
    // in the middle.
    void anUnreadableIndexIsRebuiltFromTheStoredRecords_data() {
        QTest::addColumn<QString>("index");
        QTest::newRow("object") << "{}";
        QTest::newRow("not JSON") << "[\"a_1080p\",";
    }
    void anUnreadableIndexIsRebuiltFromTheStoredRecords() {
        QFETCH(QString, index);
        // The records are stored as late, early, middle, so neither insertion order nor
        // alphabetical order (early, late, middle) matches the expected result; only createdAt
        // gives early, middle, late.
        put(record(QStringLiteral("late"), QStringLiteral("2026-03-03T08:00:00.000Z")));
        put(record(QStringLiteral("early"), QStringLiteral("2026-03-01T08:00:00.000Z")));
        put(record(QStringLiteral("middle"), QStringLiteral("2026-03-02T08:00:00.000Z")));
        set(OfflineStore::itemKey(QStringLiteral("broken_1080p")), QStringLiteral("{\"episodeId\": 1}"));
        set(QStringLiteral("offline.items.other"), json(record(QStringLiteral("stray")).toJson()));
        set(OfflineStore::kIndexKey, index);
        // Two planted values must be missing from this list: "broken_1080p", whose episodeId is a
        // number, and the record under "offline.items.other", which is well formed but whose key
        // is not that of a stored item.
        const QStringList rebuilt{QStringLiteral("early_1080p"), QStringLiteral("middle_1080p"),
                                  QStringLiteral("late_1080p")};
        QCOMPARE(all(), rebuilt);
        // This record's date, 1 March 10:00, falls between early and middle, yet it is expected
        // last: dates order the rebuild only, and a new id is appended afterwards.
        put(record(QStringLiteral("new")));
        QCOMPARE(all(), rebuilt + QStringList{QStringLiteral("new_1080p")});
        // The raw value shows that the put saved the rebuilt order together with the new id, so
        // the index is readable again from here on.
        QCOMPARE(get(OfflineStore::kIndexKey),
                 std::optional<QString>(QStringLiteral("[\"early_1080p\",\"middle_1080p\",\"late_1080p\",\"new_1080p\"]")));
    }

    void writesThatChangeNothingEmitNothing() {
        put(record(QStringLiteral("a")));
        // The event is delivered through the event loop, so it has to be flushed before the spy is
        // attached or it would be counted below.
        QCoreApplication::processEvents();  // the put's own event
        QSignalSpy changes(store_.get(), &OfflineStore::changed);
        const QString indexBefore = *get(OfflineStore::kIndexKey);
        bool transformed = false;
        // An update of an unknown id yields nothing, never calls the function it was given and
        // must not create a record.
        const std::optional<OfflineItem> updated = waitForTask(store_->update(QStringLiteral("nobody_1080p"), [&](const OfflineItem& item) {
            transformed = true;
            return item;
        }));
        QCOMPARE(updated, std::nullopt);
        QVERIFY(!transformed);
        waitForTask(store_->moveToFront(QStringLiteral("nobody_1080p")));
        // Gives an event that was queued by mistake the chance to arrive; without this the count
        // of zero would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(changes.size(), 0);
        QCOMPARE(get(OfflineStore::itemKey(QStringLiteral("nobody_1080p"))), std::nullopt);
        QCOMPARE(*get(OfflineStore::kIndexKey), indexBefore);

        waitForTask(store_->moveToFront(QStringLiteral("a_1080p")));  // already first: same order, one event
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).value<OfflineItem>().id(), QStringLiteral("a_1080p"));
    }

    void writesStartedTogetherRunInOrderAndAnnounceAfterwards() {
        QSignalSpy changes(store_.get(), &OfflineStore::changed);
        const OfflineItem item = record(QStringLiteral("a"));
        // QCoro tasks start running when they are called, so both writes are under way before
        // either is awaited. The update therefore depends on the store running it after the put;
        // run earlier, it would find no record.
        QCoro::Task<> putting = store_->put(item);
        QCoro::Task<std::optional<OfflineItem>> updating =
            store_->update(item.id(), [](const OfflineItem& stored) {
                return stored.copyWith({.status = OfflineStatus::downloading, .downloadedBytes = 512});
            });
        QCOMPARE(changes.size(), 0);  // nothing is announced before its write completes
        waitForTask(std::move(putting));
        const std::optional<OfflineItem> updated = waitForTask(std::move(updating));
        QVERIFY(updated.has_value());  // the update saw the record the put stored
        QCOMPARE(updated->downloadedBytes, 512);
        QTRY_COMPARE(changes.size(), 2);
        // Each event carries the record as its own write left it: the first still says queued,
        // although the update has already completed by now.
        QCOMPARE(changes.at(0).at(0).value<OfflineItem>().status, OfflineStatus::queued);
        QCOMPARE(changes.at(1).at(0).value<OfflineItem>().status, OfflineStatus::downloading);
        QCOMPARE(waitForTask(store_->get(item.id()))->downloadedBytes, 512);
    }

    // Destroys the store while one write is stuck in the database and another waits behind it.
    // Both callers get an exception, but the waiting update still reaches the database, while the
    // new record of the interrupted put does not.
    void anUpdateWaitingWhenTheStoreGoesIsStillWritten() {
        const OfflineItem watched = record(QStringLiteral("a"));
        put(watched);
        // The database's thread is held, so the put surely waits mid-way, holding the writes.
        std::binary_semaphore databaseHeld(0);
        // The function runs on the database's thread and blocks there until the semaphore is
        // released, so no later database work can finish before then.
        QCoro::Task<> holding = db_->updateValue(QStringLiteral("test.hold"), [&databaseHeld](const std::optional<QString>&) {
            databaseHeld.acquire();
            return std::optional<QString>();
        });
        QCoro::Task<> putting = store_->put(record(QStringLiteral("b")));
        QCoro::Task<std::optional<OfflineItem>> updating = store_->update(
            watched.id(), [](const OfflineItem& stored) { return stored.copyWith({.downloadedBytes = 1420}); });
        // The store goes while the thread is still held. Releasing first would let the put finish
        // early and the test would no longer reach the state it is about.
        store_.reset();
        databaseHeld.release();
        // The holding function refers to the local semaphore, so it is awaited before the checks
        // below, which may leave the test early.
        waitForTask(std::move(holding));
        QVERIFY_THROWS_EXCEPTION(Exception, waitForTask(std::move(putting)));
        QVERIFY_THROWS_EXCEPTION(Exception, waitForTask(std::move(updating)));
        // The update's task has already failed for its caller, so awaiting it says nothing about
        // its write; draining the database waits for that work before the value is read.
        waitForTask(db_->drain());
        const std::optional<QString> stored = get(OfflineStore::itemKey(watched.id()));
        QVERIFY(stored.has_value());
        // Parsed by hand from the raw value, since there is no store left to read the record.
        QCOMPARE(QJsonDocument::fromJson(stored->toUtf8()).object().value(u"downloadedBytes").toInteger(), 1420);
        QCOMPARE(get(OfflineStore::itemKey(QStringLiteral("b_1080p"))), std::nullopt);  // abandoned mid-way
    }

    void copyWithKeepsWhatItIsNotGivenAndClearsOnRequest() {
        OfflineItem item = record(QStringLiteral("a"));
        item.errorCode = QStringLiteral("NETWORK");
        item.errorMessage = QStringLiteral("Mất kết nối mạng.");
        item.sha256 = QString(64, QLatin1Char('b'));
        const OfflineItem kept = item.copyWith({.sizeBytes = 10});
        QCOMPARE(kept.errorCode, item.errorCode);
        QCOMPARE(kept.sha256, item.sha256);
        // New values and clear flags are given together on purpose: the flags win. clearError
        // empties both the code and the message, though only a code was passed.
        const OfflineItem cleared =
            item.copyWith({.sha256 = QStringLiteral("c"), .errorCode = QStringLiteral("NO_SPACE"), .clearError = true, .clearSha256 = true});
        QCOMPARE(cleared.errorCode, std::nullopt);
        QCOMPARE(cleared.errorMessage, std::nullopt);
        QCOMPARE(cleared.sha256, std::nullopt);
    }

    // The separator follows the folder's own style and not the platform, so stored paths of either
    // kind work on any system. A separator already at the end is reused: "D:\Phim/x\" gains only
    // the file name.
    void pathsJoinWithTheFolderSeparator_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("backslashes") << "D:\\Phim\\Offline" << "D:\\Phim\\Offline\\tap-1.mkv";
        QTest::newRow("slashes") << "D:/Phim" << "D:/Phim/tap-1.mkv";
        QTest::newRow("both, trailing backslash") << "D:\\Phim/x\\" << "D:\\Phim/x\\tap-1.mkv";
        QTest::newRow("trailing slash") << "/home/an/offline/" << "/home/an/offline/tap-1.mkv";
    }
    void pathsJoinWithTheFolderSeparator() {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        OfflineItem item = record(QStringLiteral("a"));
        item.dirPath = folder;
        // Without a file name there is no path at all, rather than the path of the folder.
        QCOMPARE(item.filePath(), std::nullopt);
        item.fileName = QStringLiteral("tap-1.mkv");
        QCOMPARE(item.filePath(), std::optional<QString>(file));
        QCOMPARE(item.partPath(), std::optional<QString>(file + QStringLiteral(".part")));
    }
};

QTEST_GUILESS_MAIN(TestOfflineStore)
#include "tst_offline_store.moc"
