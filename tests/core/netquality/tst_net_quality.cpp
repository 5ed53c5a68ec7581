// The network traffic light on scripted statistics: the raw rules at their edges, the hysteresis, the stall
// memory, the hint, and the advice and formatters the views show.

#include "core/netquality/net_quality.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace tavirelo::netquality;
using tavirelo::player::PlayerStats;
using namespace Qt::StringLiterals;

// QTest stores the enum columns of the data tables through the meta-type system. The macro
// specialises a Qt template, so it stands outside every namespace.
Q_DECLARE_METATYPE(tavirelo::netquality::NetLevel)
Q_DECLARE_METATYPE(tavirelo::netquality::NetKind)

namespace {

const QDateTime kStart(QDate(2026, 12, 14), QTime(20, 0));

// A sample with a full buffer and ample throughput for 5000 kbps, changed by the caller.
PlayerStats healthy() { return {.kbps = 9000, .bufferedSec = 45, .stallCount = 0, .waitMs = 0}; }
PlayerStats withBuffer(double seconds) {
    PlayerStats stats = healthy();
    stats.bufferedSec = seconds;
    return stats;
}

// Feeds samples one second apart and keeps the clock.
struct Feed {
    NetworkQualityTracker tracker{5000};
    QDateTime now = kStart;

    // The clock moves before the sample is added: by default the first sample lies at kStart plus
    // 1 s, and 0 puts it on kStart itself. Tracker and clock keep their state between calls.
    NetQualityReading at(const PlayerStats& stats, int afterSec = 1) {
        now = now.addSecs(afterSec);
        return tracker.add(stats, now);
    }
    QList<NetLevel> levels(const QList<PlayerStats>& samples) {
        QList<NetLevel> seen;
        for (const PlayerStats& stats : samples) seen.append(at(stats).level);
        return seen;
    }
};

}  // namespace

class TestNetQuality : public QObject {
    Q_OBJECT

private slots:
    // Each edge belongs to the better side: 10 s is already orange, 30 s already green. The 9000
    // kbps of the first rows leaves only the buffer to lower the level; the rows at 45 s leave
    // that to throughput.
    void rawLevelAtTheEdges_data() {
        QTest::addColumn<double>("buffered");
        QTest::addColumn<double>("kbps");
        QTest::addColumn<double>("bitrate");
        QTest::addColumn<NetLevel>("level");
        QTest::newRow("buffer 9.9 s") << 9.9 << 9000.0 << 5000.0 << NetLevel::red;
        QTest::newRow("buffer exactly 10 s") << 10.0 << 9000.0 << 5000.0 << NetLevel::orange;
        QTest::newRow("buffer 29.9 s") << 29.9 << 9000.0 << 5000.0 << NetLevel::orange;
        QTest::newRow("buffer exactly 30 s") << 30.0 << 9000.0 << 5000.0 << NetLevel::green;
        // NaN is below neither buffer limit, so an unknown buffer does not lower the level by
        // itself.
        QTest::newRow("NaN buffer") << std::nan("") << 9000.0 << 5000.0 << NetLevel::green;
        QTest::newRow("throughput under the bitrate") << 45.0 << 4000.0 << 5000.0 << NetLevel::red;
        QTest::newRow("throughput under 1.5 x") << 45.0 << 7000.0 << 5000.0 << NetLevel::orange;
        QTest::newRow("exactly 1.5 x") << 45.0 << 7500.0 << 5000.0 << NetLevel::green;
        // 100 kbps would be red at 45 s; here the buffer decides alone.
        QTest::newRow("buffer 60 s skips throughput") << 60.0 << 100.0 << 5000.0 << NetLevel::green;
        // Without a bitrate there is nothing to measure throughput against, so even 0 kbps stays
        // green.
        QTest::newRow("bitrate 0 skips throughput") << 45.0 << 0.0 << 0.0 << NetLevel::green;
        QTest::newRow("infinite kbps counts as 0") << 45.0 << std::numeric_limits<double>::infinity() << 5000.0
                                                   << NetLevel::red;
    }
    void rawLevelAtTheEdges() {
        QFETCH(double, buffered);
        QFETCH(double, kbps);
        QFETCH(double, bitrate);
        QFETCH(NetLevel, level);
        NetworkQualityTracker tracker(bitrate);
        const NetQualityReading reading = tracker.add({.kbps = kbps, .bufferedSec = buffered}, kStart);
        QCOMPARE(reading.level, level);  // the first reading is taken without hysteresis
        QCOMPARE(reading.needKbps, 1.5 * bitrate);
    }

    void theLightWorsensAfterTwoAndImprovesAfterThree() {
        Feed feed;
        const PlayerStats orange = withBuffer(20);
        const PlayerStats red = withBuffer(5);
        QCOMPARE(feed.levels({healthy(), orange, orange}),
                 (QList<NetLevel>{NetLevel::green, NetLevel::green, NetLevel::orange}));
        Feed fromRed;
        QCOMPARE(fromRed.levels({red, healthy(), healthy(), healthy()}),
                 (QList<NetLevel>{NetLevel::red, NetLevel::red, NetLevel::red, NetLevel::green}));
        Feed partway;  // orange then red from green: only as far as the whole streak agrees
        // At the third sample orange and red agree on orange at least, so orange shows and the
        // streak ends. The fourth sample is then red number one and the fifth number two. Carrying
        // the third over would show red one sample early.
        QCOMPARE(partway.levels({healthy(), orange, red, red, red}),
                 (QList<NetLevel>{NetLevel::green, NetLevel::green, NetLevel::orange, NetLevel::orange, NetLevel::red}));
    }

    void aChangeOfDirectionDropsTheStreak() {
        Feed feed;
        const PlayerStats orange = withBuffer(20);
        // At orange: one worse reading, then better ones count from one again.
        QCOMPARE(feed.levels({healthy(), orange, orange, withBuffer(5), healthy(), healthy(), healthy()}),
                 (QList<NetLevel>{NetLevel::green, NetLevel::green, NetLevel::orange, NetLevel::orange,
                                  NetLevel::orange, NetLevel::orange, NetLevel::green}));
        Feed fromGreen;  // raw orange, raw green, raw orange: the second orange starts a new streak
        // If the green in between did not clear the count, orange would show at the fourth sample
        // instead of the fifth.
        QCOMPARE(fromGreen.levels({healthy(), orange, healthy(), orange, orange}),
                 (QList<NetLevel>{NetLevel::green, NetLevel::green, NetLevel::green, NetLevel::green, NetLevel::orange}));
    }

    void setBitrateRestartsTheWindowAndTheStreakOnly() {
        Feed feed;
        feed.at(healthy());
        feed.at(withBuffer(20));  // one orange reading pending
        feed.tracker.setBitrate(2000);
        // Green also proves that the shown level survives the change: a tracker starting from
        // nothing would take this reading without hysteresis and show orange.
        QCOMPARE(feed.at(withBuffer(20)).level, NetLevel::green);  // the streak starts again
        const NetQualityReading reading = feed.at({.kbps = 3000, .bufferedSec = 45});
        // (9000 + 3000) / 2 = 6000; with the two earlier samples of 9000 still in the window it
        // would be 7500.
        QCOMPARE(reading.avgKbps, 6000.0);  // the two samples since the change; the old ones are gone
        QCOMPARE(reading.needKbps, 3000.0);
    }

    // Two separate limits, both inclusive: a stall holds the raw level at orange through 120 s,
    // while the hint remembers stalls through 300 s.
    void stallsAreRememberedForFiveMinutes_data() {
        QTest::addColumn<int>("laterSec");
        QTest::addColumn<NetLevel>("raw");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("120 s: still orange") << 120 << NetLevel::orange << true;
        QTest::newRow("121 s: no longer orange") << 121 << NetLevel::green << true;
        QTest::newRow("300 s: still remembered") << 300 << NetLevel::green << true;
        QTest::newRow("301 s: forgotten") << 301 << NetLevel::green << false;
    }
    void stallsAreRememberedForFiveMinutes() {
        QFETCH(int, laterSec);
        QFETCH(NetLevel, raw);
        QFETCH(bool, remembered);
        NetworkQualityTracker tracker(5000);
        PlayerStats stats = healthy();
        stats.stallCount = 4;
        tracker.add(stats, kStart);
        stats.stallCount = 6;  // two stalls in one sample
        QVERIFY(tracker.add(stats, kStart).showHint);
        // A fresh tracker with only the remembered stalls shows the raw level of the later sample.
        const NetQualityReading later = tracker.add(stats, kStart.addSecs(laterSec));
        QCOMPARE(later.showHint, remembered);
        QCOMPARE(later.stallCount, 6);
        // The raw level is not visible directly, so hysteresis reveals it. The step from 4 to 5 is
        // the first worse reading; the later sample turns the light orange only if it is the
        // second one in a row, and a raw green breaks the streak.
        NetworkQualityTracker probe(5000);
        stats.stallCount = 4;
        probe.add(stats, kStart);
        stats.stallCount = 5;
        probe.add(stats, kStart);
        QCOMPARE(probe.add(stats, kStart.addSecs(laterSec)).level == NetLevel::orange, raw == NetLevel::orange);
    }

    // The drop from 3 to 0 is no stall. The 3 stalls and 5000 ms of the first sample do not count
    // either: had they worsened the first level, green would need three better readings and could
    // not show at the second sample.
    void smallerCountersAreANewBaseline() {
        Feed feed;
        feed.at({.kbps = 9000, .bufferedSec = 45, .stallCount = 3, .waitMs = 5000});
        const NetQualityReading reading = feed.at({.kbps = 9000, .bufferedSec = 45, .stallCount = 0, .waitMs = 0});
        QCOMPARE(reading.level, NetLevel::green);
        QVERIFY(!reading.showHint);
    }

    // The first waitMs is a baseline; growth by 300 and then 500 ms makes the two red readings the
    // light needs. At 90 s neither the buffer nor the throughput could cause them.
    void waitingIsRedEvenWithAFullBuffer() {
        Feed feed;
        feed.at({.kbps = 9000, .bufferedSec = 90, .waitMs = 100});
        feed.at({.kbps = 9000, .bufferedSec = 90, .waitMs = 400});
        QCOMPARE(feed.at({.kbps = 9000, .bufferedSec = 90, .waitMs = 900}).level, NetLevel::red);
    }

    // The samples lie at 0, 9 and 10 s. Red shows from the first one, so the phase counts from
    // kStart, and without any stalls the hint comes from its length alone.
    void theHintFollowsTenSecondsOfRed() {
        Feed feed;
        const NetQualityReading first = feed.at(withBuffer(5), 0);
        QCOMPARE(first.level, NetLevel::red);
        QVERIFY(!first.showHint);
        QVERIFY(!feed.at(withBuffer(5), 9).showHint);
        QVERIFY(feed.at(withBuffer(5), 1).showHint);
    }

    // When canLighter is false, an orange or red level gives 3 hints instead of 4, and the tip
    // adds why the quality cannot be lowered.
    void adviceByLevelAndKind_data() {
        QTest::addColumn<NetLevel>("level");
        QTest::addColumn<NetKind>("kind");
        QTest::addColumn<bool>("canLighter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("hints");
        QTest::newRow("green") << NetLevel::green << NetKind::wifi << false << u"Mạng ổn định"_s
                               << u"Mạng đủ cho bản 4K."_s << 0;
        QTest::newRow("orange, only 4K") << NetLevel::orange << NetKind::wifi << false << u"Mạng chập chờn với bản 4K"_s
                                         << u"Mẹo: chuyển sang Wi-Fi 5 GHz hoặc đến gần bộ phát. Phim chỉ có bản 4K "
                                            u"nên không hạ chất lượng được."_s
                                         << 3;
        QTest::newRow("red, ethernet") << NetLevel::red << NetKind::ethernet << true << u"Mạng không đủ cho bản 4K"_s
                                       << u"Mẹo: kiểm tra dây mạng và bộ chia mạng."_s << 4;
        QTest::newRow("red, cellular") << NetLevel::red << NetKind::cellular << true << u"Mạng không đủ cho bản 4K"_s
                                       << u"Mẹo: chuyển sang Wi-Fi khi có thể, hoặc tải tập về lúc có Wi-Fi."_s << 4;
        QTest::newRow("orange, other") << NetLevel::orange << NetKind::other << true << u"Mạng chập chờn với bản 4K"_s
                                       << u"Mẹo: chuyển sang Wi-Fi 5 GHz, đến gần bộ phát hoặc cắm dây mạng."_s << 4;
    }
    void adviceByLevelAndKind() {
        QFETCH(NetLevel, level);
        QFETCH(NetKind, kind);
        QFETCH(bool, canLighter);
        QFETCH(QString, title);
        QFETCH(QString, tip);
        QFETCH(int, hints);
        const NetAdvice advice = buildNetAdvice(level, u"4K"_s, kind, canLighter, true);
        QCOMPARE(advice.title, title);
        QCOMPARE(advice.tip, tip);
        QCOMPARE(advice.hints.size(), hints);
        // A failed QCOMPARE leaves the function, so checking the size first keeps first() and
        // last() away from an empty list.
        if (hints > 0) {
            QCOMPARE(advice.hints.first().label, u"Tạm dừng 2 phút để đệm trước"_s);
            QCOMPARE(advice.hints.last().kind, NetHintKind::speedTest);
        }
        if (hints == 3) QCOMPARE(advice.hints[1].kind, NetHintKind::download);
    }

    // The limit of 10 applies before rounding: 9.96 is below it, keeps one decimal and becomes
    // 10,0, while 10 gets none. Negative and NaN input gives a plain 0, unlike 0.04, which gives
    // 0,0.
    void formatMbps_data() {
        QTest::addColumn<double>("mbps");
        QTest::addColumn<QString>("text");
        QTest::newRow("9.96") << 9.96 << u"10,0"_s;
        QTest::newRow("10") << 10.0 << u"10"_s;
        QTest::newRow("10.5") << 10.5 << u"11"_s;
        QTest::newRow("26") << 26.0 << u"26"_s;
        QTest::newRow("5.26") << 5.26 << u"5,3"_s;
        QTest::newRow("0.04") << 0.04 << u"0,0"_s;
        QTest::newRow("negative") << -3.0 << u"0"_s;
        QTest::newRow("NaN") << std::nan("") << u"0"_s;
    }
    void formatMbps() {
        QFETCH(double, mbps);
        QFETCH(QString, text);
        // The qualified name is needed: inside the class, formatMbps alone finds this slot, which
        // takes no argument.
        QCOMPARE(tavirelo::netquality::formatMbps(mbps), text);
    }

    void levelAndKindLabels() {
        QCOMPARE(netLevelLabel(NetLevel::green), u"Ổn định"_s);
        QCOMPARE(netLevelBars(NetLevel::orange), 2);
        QCOMPARE(netLevelLabel(NetLevel::red), u"Không đủ"_s);
        QCOMPARE(netKindLabel(NetKind::ethernet), u"Dây mạng"_s);
        QCOMPARE(netKindLabel(NetKind::none), u"Không có mạng"_s);
    }
};

QTEST_GUILESS_MAIN(TestNetQuality)
#include "tst_net_quality.moc"
