// The mirror remembered per network: what is read back and for how long, what a remember keeps of the other
// networks, unreadable text, failures, and two remembers in quick succession over a slow store and over the
// database.

#include "core/player/mirror_memory.h"
#include "fake_network_source.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace tavirelo;
using namespace tavirelo::player;
using netquality::NetKind;
using test::waitForTask;

namespace {

// Ages in these tests are in milliseconds, as are the stored times: 23 * hour is 82,800,000.
constexpr qint64 hour = 3'600'000;

// The stored text in memory, each read and write taking `delay` on the virtual clock.
struct SlowStore {
    // Held by reference: the test class owns the clock, and a read or write with a delay finishes
    // once a test has advanced it that far.
    VirtualClock& clock;
    std::optional<QString> text;
    NetKind kind = NetKind::wifi;
    std::chrono::milliseconds delay{0};
    bool fails = false;
    int writes = 0;

    // The three callables keep this object's address, so it must outlive the MirrorMemory built
    // from them and must not move. In return a test can change kind or fails afterwards and the
    // next call sees it.
    MirrorMemory::Store store() {
        MirrorMemory::Store store;
        store.read = [this] { return read(); };
        store.write = [this](QString value) { return write(std::move(value)); };
        store.networkKind = [this] { return network(); };
        return store;
    }
    QCoro::Task<std::optional<QString>> read() {
        // Without a delay the sleep is skipped altogether, so such a task completes without the
        // virtual clock being advanced.
        if (delay.count() > 0)
            co_await sleep(clock, delay);
        if (fails)
            throw std::runtime_error("the disk is gone");
        co_return std::optional<QString>(text);  // a copy: GCC 12 moves a member named in co_return
    }
    QCoro::Task<> write(QString value) {
        if (delay.count() > 0)
            co_await sleep(clock, delay);
        // The check comes after the sleep and before the text is touched, so a failed write leaves
        // the old text in place and writes counts successful ones.
        if (fails)
            throw std::runtime_error("the disk is gone");
        text = value;
        ++writes;
    }
    // Answers without a delay, with the kind set at the moment of the call.
    QCoro::Task<NetKind> network() { co_return kind; }

    // Missing or unparsable text becomes an empty object, so a comparison fails cleanly instead of
    // needing its own check.
    QJsonObject stored() const { return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object(); }
};

QString choicesText(const QJsonObject& choices) {
    return QString::fromUtf8(QJsonDocument(choices).toJson(QJsonDocument::Compact));
}

QJsonObject choice(const QString& id, qint64 atMs) {
    return {{"id", id}, {"at", atMs}};
}

}  // namespace

class TestMirrorMemory : public QObject {
    Q_OBJECT
    VirtualClock clock;

    // The clock is shared by the whole class and one test advances it, so stored times are built
    // relative to this value and not to a fixed date.
    qint64 now() const { return clock.nowUtc().toMSecsSinceEpoch(); }

private slots:
    void onlyWellFormedEntriesAreChoices() {
        // One good entry among five bad ones: an empty id, a time given as text, a numeric id, a
        // value that is no object, and a missing id. The fraction of the good entry's time is cut,
        // not rounded: .9 still gives ...123.
        const QMap<QString, MirrorChoice> choices = readMirrorChoices(QStringLiteral(
            R"({"wifi":{"id":"hcm","at":1700000000123.9},"ethernet":{"id":"","at":1},"cellular":{"id":"hn","at":"1"},)"
            R"("other":{"id":7,"at":1},"x":"hn","y":{"at":5}})"));
        QCOMPARE(choices.keys(), QStringList{"wifi"});
        QCOMPARE(choices.value("wifi"), (MirrorChoice{"hcm", 1700000000123}));
        for (const char* unreadable : {"", "not json", "[1,2]", "null", "{\"wifi\":"})
            QVERIFY2(readMirrorChoices(QString::fromLatin1(unreadable)).isEmpty(), unreadable);
    }

    void aChoiceIsRecentWithinItsAge_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<qint64>("maxAgeMs");
        QTest::addColumn<bool>("recent");
        QTest::newRow("9 minutes, reused by the probe") << qint64(540'000) << qint64(600'000) << true;
        QTest::newRow("11 minutes, probed again") << qint64(660'000) << qint64(600'000) << false;
        // The limit itself still counts: an age equal to the maximum is recent.
        QTest::newRow("exactly 10 minutes") << qint64(600'000) << qint64(600'000) << true;
        QTest::newRow("23 hours, preferred") << 23 * hour << 24 * hour << true;
        QTest::newRow("25 hours, forgotten") << 25 * hour << 24 * hour << false;
        // A negative age would pass a plain comparison with the maximum; a time ahead of the clock
        // is refused instead.
        QTest::newRow("from the future") << qint64(-1000) << 24 * hour << false;
    }
    void aChoiceIsRecentWithinItsAge() {
        QFETCH(qint64, ageMs);
        QFETCH(qint64, maxAgeMs);
        QFETCH(bool, recent);
        SlowStore slow{clock};
        // The fresh Ethernet entry is a decoy. The store reports Wi-Fi, so a lookup that ignored
        // the network would answer hn where hcm or nothing is expected.
        slow.text = choicesText({{"wifi", choice("hcm", now() - ageMs)}, {"ethernet", choice("hn", now())}});
        MirrorMemory memory(slow.store(), clock);
        const std::optional<QString> found = waitForTask(memory.recent(std::chrono::milliseconds(maxAgeMs)));
        QCOMPARE(found, recent ? std::optional(QStringLiteral("hcm")) : std::nullopt);
        // The rows with a 24-hour maximum also pin down preferred, which must give the same answer
        // as recent with that age.
        if (maxAgeMs == 24 * hour)
            QCOMPARE(waitForTask(memory.preferred()), found);
    }

    void rememberKeepsTheOtherNetworksOfTheLastDay() {
        SlowStore slow{clock};
        // Wi-Fi is overwritten, Ethernet at 23 hours stays, and three go: cellular at 25 hours, an
        // entry one minute in the future, and one that is no object.
        slow.text = choicesText({{"wifi", choice("hn", now() - 1000)},
                                 {"ethernet", choice("hn", now() - 23 * hour)},
                                 {"cellular", choice("hcm", now() - 25 * hour)},
                                 {"other", choice("hcm", now() + 60'000)},
                                 {"junk", "hn"}});
        MirrorMemory memory(slow.store(), clock);
        waitForTask(memory.remember(QStringLiteral("hcm")));
        // The whole object is compared, so an entry that should have been dropped fails the test
        // as well.
        QCOMPARE(slow.stored(), QJsonObject({{"wifi", choice("hcm", now())}, {"ethernet", choice("hn", now() - 23 * hour)}}));
        QCOMPARE(waitForTask(memory.preferred()), std::optional(QStringLiteral("hcm")));
    }

    void unreadableTextIsReplaced() {
        SlowStore slow{clock};
        // Damaged text counts as no choices: the lookup finds nothing and the next remember writes
        // a fresh object over it.
        slow.text = QStringLiteral("{not json");
        MirrorMemory memory(slow.store(), clock);
        QCOMPARE(waitForTask(memory.preferred()), std::nullopt);
        waitForTask(memory.remember(QStringLiteral("hn")));
        QCOMPARE(slow.stored(), QJsonObject({{"wifi", choice("hn", now())}}));
    }

    void withoutANetworkOrAnIdNothingIsStored() {
        SlowStore slow{clock};
        slow.kind = NetKind::none;
        // The entry is filed under none itself, so an empty answer shows that this kind is
        // refused, not that its entry was missing.
        slow.text = choicesText({{"none", choice("hn", now())}});
        MirrorMemory memory(slow.store(), clock);
        waitForTask(memory.remember(QStringLiteral("hcm")));
        QCOMPARE(waitForTask(memory.preferred()), std::nullopt);
        // With a real network the empty id is the one reason left for not storing.
        slow.kind = NetKind::cellular;
        waitForTask(memory.remember(QString()));
        QCOMPARE(slow.writes, 0);
    }

    void failuresAreSwallowed() {
        SlowStore slow{clock};
        // The stored entry is valid and recent, so the empty answer below can come only from the
        // failing read.
        slow.text = choicesText({{"wifi", choice("hn", now())}});
        slow.fails = true;
        MirrorMemory memory(slow.store(), clock);
        QCOMPARE(waitForTask(memory.preferred()), std::nullopt);
        waitForTask(memory.remember(QStringLiteral("hcm")));
        QCOMPARE(slow.writes, 0);
    }

    // The probe remembers on Wi-Fi, the machine moves to Ethernet, a switch remembers there: both stay, and
    // a third remember on Ethernet lands last even though it began while the others waited.
    void rememberingInQuickSuccessionKeepsEveryChoice() {
        SlowStore slow{clock};
        // A remember reads and then writes, 50 ms each, so three run one after another need 300
        // ms; the 600 ms advanced below leave room.
        slow.delay = std::chrono::milliseconds(50);
        MirrorMemory memory(slow.store(), clock);
        QCoro::Task<> probe = memory.remember(QStringLiteral("hcm"));
        // The first remember is still waiting on its read here. Its choice must land under Wi-Fi
        // all the same, so the network has to be taken when the call begins, not when the write is
        // due.
        slow.kind = NetKind::ethernet;
        QCoro::Task<> firstSwitch = memory.remember(QStringLiteral("hn"));
        QCoro::Task<> secondSwitch = memory.remember(QStringLiteral("dn"));
        clock.advance(std::chrono::milliseconds(600));
        waitForTask(std::move(probe));
        waitForTask(std::move(firstSwitch));
        waitForTask(std::move(secondSwitch));
        QCOMPARE(slow.writes, 3);
        const qint64 written = slow.stored()["wifi"].toObject()["at"].toInteger();
        // The third remember waits for two others of 100 ms each, hence a time 200 ms after the
        // first's. Overlapping runs would lose an entry or give another gap.
        QCOMPARE(slow.stored(), QJsonObject({{"wifi", choice("hcm", written)}, {"ethernet", choice("dn", written + 200)}}));
    }

    void theDatabaseKeepsBothChoices() {
        QTemporaryDir folder;
        // Declared after the folder and before the memory, so the memory is destroyed first, then
        // the database, and the folder is removed last.
        db::AppDatabase database([&folder] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }, clock);
        test::FakeNetworkSource network;
        const std::unique_ptr<MirrorMemory> memory = MirrorMemory::db(database, network, clock);
        QCoro::Task<> probe = memory->remember(QStringLiteral("hcm"));
        network.info = {NetKind::ethernet, false};
        QCoro::Task<> switched = memory->remember(QStringLiteral("hn"));
        waitForTask(std::move(probe));
        waitForTask(std::move(switched));
        // The raw value is read past the memory, because the memory answers for the current
        // network alone and could not show both entries.
        const QMap<QString, MirrorChoice> stored =
            readMirrorChoices(waitForTask(database.getValue(MirrorMemory::kKey)).value_or(QString()));
        QCOMPARE(stored.value("wifi").id, QStringLiteral("hcm"));
        QCOMPARE(stored.value("ethernet").id, QStringLiteral("hn"));
        QCOMPARE(waitForTask(memory->recent(std::chrono::minutes(10))), std::optional(QStringLiteral("hn")));
    }
};

QTEST_GUILESS_MAIN(TestMirrorMemory)
#include "tst_mirror_memory.moc"
