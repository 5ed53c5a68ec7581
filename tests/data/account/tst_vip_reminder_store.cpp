// Which VIP reminders were shown, kept in the local table: capacity, untouched duplicates, odd values.

#include "data/account/vip_reminder_store.h"
#include "core/db/app_database.h"
#include "task_wait.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using tavirelo::test::waitForTask;

namespace {

// Stage, key and banner are all set, so whether this reminder shows depends only on the keys
// already stored.
VipReminder reminderWithKey(const QString& key) {
    VipReminder reminder;
    reminder.stage = VipReminderStage::d1;
    reminder.key = key;
    reminder.showBanner = true;
    return reminder;
}

// Reads the table directly instead of through the store, because shownKeys gives a set and would
// hide the order. With no value stored the empty text does not parse and the list is empty.
QStringList storedKeys(db::AppDatabase& database) {
    const std::optional<QString> stored = waitForTask(database.getValue(VipReminderStore::kKey));
    QStringList keys;
    for (const QJsonValue& key : QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).array()) keys.append(key.toString());
    return keys;
}

}  // namespace

// The directory is shared by the whole class, but init opens a new database file for each test, so
// no test sees keys marked by another.
class TestVipReminderStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> database_;

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // The file is named after the running test function, which keeps the stored values of the
        // tests apart.
        const QString file = dir_.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()));
        // The path is captured by value because the function may be called after init has
        // returned.
        database_ = std::make_unique<db::AppDatabase>([file] { return file; });
    }
    void cleanup() { database_.reset(); }

    void shownOnceThenRemembered() {
        VipReminderStore store(*database_);
        const VipReminder reminder = reminderWithKey(QStringLiteral("vip-65f1-d1"));
        // Asking does not mark anything; the answer changes only after markShown below.
        QVERIFY(waitForTask(store.shouldShow(reminder)));
        waitForTask(store.markShown(*reminder.key));
        QVERIFY(!waitForTask(store.shouldShow(reminder)));
        QCOMPARE(waitForTask(store.shownKeys()), QSet<QString>{QStringLiteral("vip-65f1-d1")});
        QCOMPARE(waitForTask(database_->getValue(VipReminderStore::kKey)), std::optional<QString>(QStringLiteral("[\"vip-65f1-d1\"]")));
    }

    void the51stKeyDropsTheOldest() {
        VipReminderStore store(*database_);
        // 51 keys go into room for 50, so vip-1, the first one marked, drops out and the list runs
        // from vip-2 to vip-51.
        for (int i = 1; i <= 51; ++i) waitForTask(store.markShown(QStringLiteral("vip-%1").arg(i)));
        const QStringList keys = storedKeys(*database_);
        QCOMPARE(keys.size(), 50);
        QCOMPARE(keys.first(), QStringLiteral("vip-2"));
        QCOMPARE(keys.last(), QStringLiteral("vip-51"));
        // A dropped key is forgotten entirely, so its reminder would show again.
        QVERIFY(waitForTask(store.shouldShow(reminderWithKey(QStringLiteral("vip-1")))));
    }

    void aKnownKeyWritesNothing() {
        VipReminderStore store(*database_);
        const QString handWritten = QStringLiteral("[ \"vip-a\", 7, \"vip-b\" ]");  // a write would make it compact
        waitForTask(database_->setValue(VipReminderStore::kKey, handWritten));
        // The key is found although the list also holds the number 7. The unchanged text below
        // shows that the entry was neither removed nor the list reordered.
        waitForTask(store.markShown(QStringLiteral("vip-b")));
        QCOMPARE(waitForTask(database_->getValue(VipReminderStore::kKey)), std::optional<QString>(handWritten));
    }

    void aValueThatIsNoListReadsAsEmptyUntilTheNextMark() {
        VipReminderStore store(*database_);
        // Text that is no JSON, a map holding a list, and a bare text that looks like a key.
        // Reading any of them gives no keys and leaves the stored value as it was.
        for (const char* odd : {"không phải JSON", "{\"keys\": [\"vip-a\"]}", "\"vip-a\""}) {
            waitForTask(database_->setValue(VipReminderStore::kKey, QString::fromUtf8(odd)));
            QVERIFY(waitForTask(store.shownKeys()).isEmpty());
            QCOMPARE(waitForTask(database_->getValue(VipReminderStore::kKey)), std::optional<QString>(QString::fromUtf8(odd)));
        }
        // The value left by the loop is the bare text "vip-a". It does not count as a known key,
        // so the mark replaces it with a proper list.
        waitForTask(store.markShown(QStringLiteral("vip-a")));
        QCOMPARE(storedKeys(*database_), QStringList{QStringLiteral("vip-a")});
    }

    void marksStartedTogetherAreAllKept() {
        VipReminderStore store(*database_);
        // Both tasks exist before either is waited for. If each read the empty list and then wrote
        // its own, the later write would lose the other key; the marks must run one after the
        // other, in the order they were started.
        QCoro::Task<> first = store.markShown(QStringLiteral("vip-x"));
        QCoro::Task<> second = store.markShown(QStringLiteral("vip-y"));
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        QCOMPARE(storedKeys(*database_), (QStringList{QStringLiteral("vip-x"), QStringLiteral("vip-y")}));
    }
};

QTEST_GUILESS_MAIN(TestVipReminderStore)
#include "tst_vip_reminder_store.moc"
