// What a speed-test result means for 4K, and the history of the last five measurements in the database.

#include "core/db/app_database.h"
#include "features/netquality/speed_test_model.h"
#include "features/netquality/speed_verdict.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using test::waitForTask;

// QTest::addColumn and QFETCH carry values through the meta-type system, so both enums must be
// known to it before the data tables use them.
Q_DECLARE_METATYPE(tavirelo::netquality::NetLevel)
Q_DECLARE_METATYPE(tavirelo::netquality::NetKind)

namespace {

// Fills just the average and the per-second values and leaves the rest at its defaults. Without
// seconds, the average alone is left to decide the level.
SpeedTestResult resultOf(double avgMbps, QList<double> seconds = {}) {
    SpeedTestResult result;
    result.avgMbps = avgMbps;
    result.perSecondMbps = seconds;
    return result;
}

}  // namespace

// The verdict tests call plain functions with fixed inputs. The history tests go through a real
// database file, which lives in a temporary directory shared by all tests of the class.
class TestSpeedVerdict : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Its file lies in dir_, which is declared first and therefore removed after the database is
    // gone.
    std::unique_ptr<db::AppDatabase> database_;

private slots:
    void init() {
        database_ = std::make_unique<db::AppDatabase>([this] { return dir_.filePath(u"kv.sqlite"_s); });
        // The file survives from one test to the next, so the stored history is removed here to
        // let each test start empty.
        waitForTask(database_->removeValue(SpeedHistoryStore::kKey));
    }
    void cleanup() { database_.reset(); }

    void verdictFor4K_data() {
        QTest::addColumn<double>("avg");
        QTest::addColumn<QList<double>>("seconds");
        QTest::addColumn<NetKind>("kind");
        QTest::addColumn<NetLevel>("level");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        // The need for 4K is 26 Mbps. An average of 40 is above 39, one and a half times the need,
        // and the slowest second still reaches 26, so the level is green.
        QTest::newRow("40, every second 26+") << 40.0 << QList<double>{41, 26, 44} << NetKind::wifi << NetLevel::green
                                              << u"Xem 4K mượt"_s
                                              << u"Mạng đủ cho mọi tập 4K. Biểu tượng trong trình phát sẽ xanh."_s;
        // The same average of 40, but one second at 20 falls below 26 and pulls the level down to
        // orange. On ethernet the advice is about the cable and the switch.
        QTest::newRow("40, one second at 20") << 40.0 << QList<double>{45, 20, 50} << NetKind::ethernet
                                              << NetLevel::orange << u"Có thể giật ở cảnh động"_s
                                              << u"Tốc độ có lúc tụt thấp hơn mức phim cần. Kiểm tra dây mạng và bộ chia mạng."_s;
        // 30 covers the need of 26 but stays below 39, so it is orange even with no seconds to
        // look at. On cellular the advice is to move to Wi-Fi.
        QTest::newRow("30") << 30.0 << QList<double>{} << NetKind::cellular << NetLevel::orange
                            << u"Có thể giật ở cảnh động"_s
                            << u"Vừa đủ, nhưng chưa chừa chỗ cho cảnh động. Chuyển sang Wi-Fi khi có thể để xem mượt hơn."_s;
        QTest::newRow("25") << 25.0 << QList<double>{} << NetKind::wifi << NetLevel::red
                            << u"Không đủ, nên tải về rồi xem"_s
                            << u"Mạng thấp hơn mức phim cần, phim sẽ dừng để tải liên tục. Tải tập về khi có Wi-Fi, "
                               u"hoặc tạm dừng vài phút cho phim đệm trước."_s;
        // Same level and headline as for 25; what changes is the opening of the detail, which
        // describes a wider gap.
        QTest::newRow("20") << 20.0 << QList<double>{} << NetKind::other << NetLevel::red
                            << u"Không đủ, nên tải về rồi xem"_s
                            << u"Mạng chỉ bằng nửa mức phim cần, phim sẽ dừng để tải liên tục. Tải tập về khi có "
                               u"Wi-Fi, hoặc tạm dừng vài phút cho phim đệm trước."_s;
    }
    void verdictFor4K() {
        QFETCH(double, avg);
        QFETCH(QList<double>, seconds);
        QFETCH(NetKind, kind);
        QFETCH(NetLevel, level);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        const std::optional<SpeedVerdict> verdict = speedVerdict(resultOf(avg, seconds), speedTestRates(), kind);
        QVERIFY(verdict);
        QCOMPARE(verdict->level, level);
        QCOMPARE(verdict->headline, headline);
        QCOMPARE(verdict->detail, detail);
    }

    void aLighterVariantIsOfferedWhenItPlaysSmoothly() {
        const std::optional<SpeedVerdict> verdict =
            speedVerdict(resultOf(12), {{u"4K"_s, 26000}, {u"1080p"_s, 6000}}, NetKind::wifi);
        QVERIFY(verdict->detail.contains(u"Có thể xem bản 1080p cho mượt, hoặc tải tập về khi có Wi-Fi"_s));
        QVERIFY(!speedVerdict(resultOf(12), {}, NetKind::wifi));
    }

    void pageFigures() {
        QCOMPARE(needMbpsOf(speedTestRates()), 26.0);
        QCOMPARE(needMbpsOf({}), 0.0);
        // The gauge is full at 50 Mbps: 30 / 50 gives 0.6, 80 is held at 1.0, and a value that is
        // not a number shows as empty.
        QCOMPARE(gaugeFraction(30), 0.6);
        QCOMPARE(gaugeFraction(80), 1.0);
        QCOMPARE(gaugeFraction(std::nan("")), 0.0);
        QCOMPARE(levelForNeed(30, 26), NetLevel::orange);
        // 39 is exactly 1.5 times 26 and already counts as green, while 25.9 just misses the need
        // and is red.
        QCOMPARE(levelForNeed(39, 26), NetLevel::green);
        QCOMPARE(levelForNeed(25.9, 26), NetLevel::red);
    }

    void historyLabels_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("label");
        QTest::newRow("today") << QDateTime(QDate(2026, 12, 14), QTime(0, 5)) << u"Hôm nay 00:05"_s;
        // Only 12 hours and 25 minutes before the fixed "now" of 14 December 09:30, yet labelled
        // yesterday: the calendar date decides, not the time passed. The year is shown only when
        // it differs from the current one.
        QTest::newRow("yesterday late") << QDateTime(QDate(2026, 12, 13), QTime(21, 5)) << u"Hôm qua 21:05"_s;
        QTest::newRow("this year") << QDateTime(QDate(2026, 3, 3), QTime(8, 0)) << u"03/03 08:00"_s;
        QTest::newRow("earlier year") << QDateTime(QDate(2025, 3, 3), QTime(8, 0)) << u"03/03/2025 08:00"_s;
    }
    void historyLabels() {
        QFETCH(QDateTime, at);
        QFETCH(QString, label);
        QCOMPARE(historyWhenLabel(at, QDateTime(QDate(2026, 12, 14), QTime(9, 30))), label);
    }

    void historyKeepsTheFiveNewest() {
        SpeedHistoryStore store(*database_);
        // The 250 ms are there to prove that milliseconds survive being stored and read back.
        const QDateTime first(QDate(2026, 12, 14), QTime(8, 0, 0, 250));
        QList<SpeedHistoryEntry> kept;
        // Six entries, one minute apart, with speeds from 10 to 15. The sixth pushes out the
        // oldest, so the speeds left are 15 down to 11, newest first.
        for (int i = 0; i < 6; ++i) kept = waitForTask(store.add({first.addSecs(60 * i), 10.0 + i, NetKind::wifi}));
        QCOMPARE(kept.size(), 5);
        const QList<SpeedHistoryEntry> read = waitForTask(store.read());
        QCOMPARE(read.size(), 5);
        QCOMPARE(read.first().mbps, 15.0);
        QCOMPARE(read.first().at, first.addSecs(300));
        QCOMPARE(read.last().mbps, 11.0);
        QVERIFY(read.first().net == NetKind::wifi);
        const QString stored = *waitForTask(database_->getValue(SpeedHistoryStore::kKey));
        QVERIFY(stored.contains(u"\"net\":\"wifi\""_s));
        // Times are written in UTC with milliseconds and a trailing Z, so a stored entry does not
        // depend on the time zone it is read in.
        QVERIFY(stored.contains(first.addSecs(300).toUTC().toString(Qt::ISODateWithMs) ));
        QVERIFY(stored.contains(u"Z\""_s));
    }

    void unreadableHistory_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("entries");
        QTest::addColumn<NetKind>("kind");
        QTest::newRow("not JSON") << u"{oops"_s << 0 << NetKind::other;
        QTest::newRow("not an array") << u"{\"at\":1}"_s << 0 << NetKind::other;
        // An unknown kind does not cost the measurement: the entry is kept and its kind becomes
        // other.
        QTest::newRow("unknown kind") << u"[{\"at\":\"2026-12-14T08:00:00.000Z\",\"mbps\":12,\"net\":\"5g\"}]"_s << 1
                                      << NetKind::other;
        QTest::newRow("bad elements skipped")
            << u"[1,{\"at\":\"never\",\"mbps\":3},{\"at\":\"2026-12-14T08:00:00.000Z\",\"mbps\":\"12\"},"
               u"{\"at\":\"2026-12-14T08:00:00.000Z\",\"mbps\":7.5,\"net\":\"ethernet\"}]"_s
            << 1 << NetKind::ethernet;
    }
    void unreadableHistory() {
        QFETCH(QString, stored);
        QFETCH(int, entries);
        QFETCH(NetKind, kind);
        waitForTask(database_->setValue(SpeedHistoryStore::kKey, stored));
        const QList<SpeedHistoryEntry> read = waitForTask(SpeedHistoryStore(*database_).read());
        QCOMPARE(read.size(), entries);
        // The kind is checked only when there is an entry, since first() must not be called on an
        // empty list.
        if (entries > 0) QVERIFY(read.first().net == kind);
    }
};

QTEST_GUILESS_MAIN(TestSpeedVerdict)
#include "tst_speed_verdict.moc"
