// The bars' rules: the speed table and its labels, the source line and the seek bar's fractions and targets.

#include "features/player/windows/player_bar_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

QVariantMap track(const QString& id, const QString& label) { return {{u"id"_s, id}, {u"label"_s, label}}; }

// The two tracks are fixed, so trackId picks a1 or a2, and any other id stands for a track that is
// not in the list.
QVariantMap statusOf(const QString& kind, const QString& variant, const QString& output, const QString& trackId) {
    return {{u"request"_s, QVariantMap{{u"kind"_s, kind}, {u"variant"_s, variant}}},
            {u"outputLabel"_s, output},
            {u"audioTracks"_s, QVariantList{track(u"a1"_s, u"Tiếng Việt"_s), track(u"a2"_s, u"2 · English"_s)}},
            {u"audioTrackId"_s, trackId}};
}

}  // namespace

// These are pure functions from values to values, so the tests need neither a window nor an
// engine.
class TestPlayerBarRules : public QObject {
    Q_OBJECT

private slots:
    void speedsHaveTheirLabels() {
        QStringList labels;
        // The lists are compared in order, so this pins the order of the table as well as the
        // decimal comma of the labels.
        for (double speed : playerSpeeds()) labels.append(playerSpeedLabel(speed));
        QCOMPARE(labels, (QStringList{u"1x"_s, u"1,25x"_s, u"1,5x"_s, u"2x"_s}));
    }

    void speedValueIsOneOfTheTable_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("shown");
        // 0.75 and 3 are not in the table, and both are shown as 1 rather than as the nearest
        // speed.
        QTest::newRow("0.75 set elsewhere") << 0.75 << 1.0;
        QTest::newRow("1.25") << 1.25 << 1.25;
        QTest::newRow("2") << 2.0 << 2.0;
        QTest::newRow("3") << 3.0 << 1.0;
    }
    void speedValueIsOneOfTheTable() {
        QFETCH(double, rate);
        QFETCH(double, shown);
        QCOMPARE(playerSpeedValue(rate), shown);
    }

    void sourceLine_data() {
        QTest::addColumn<QVariantMap>("status");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("line");
        // The status has an output and a track, yet neither appears: being offline replaces the
        // whole line.
        QTest::newRow("offline") << statusOf(u"hls"_s, u""_s, u"HDR"_s, u"a1"_s) << true
                                 << u"Bản đã tải · phát offline"_s;
        // The 1080p variant is left out for HLS, while a file shows its own. The last dot belongs
        // to the label "2 · English", not to the joining.
        QTest::newRow("hls, output, second track")
            << statusOf(u"hls"_s, u"1080p"_s, u"HDR10 → SDR"_s, u"a2"_s) << false
            << u"HLS · phụ đề chỉnh được · HDR10 → SDR · 2 · English"_s;
        QTest::newRow("file with its variant") << statusOf(u"file"_s, u"4K"_s, u""_s, u"a1"_s) << false
                                               << u"MKV 4K · Tiếng Việt"_s;
        // The id zz matches no track, so that part is dropped together with its separator, as the
        // empty variant and output are.
        QTest::newRow("file without variant, unknown track") << statusOf(u"file"_s, u""_s, u""_s, u"zz"_s) << false
                                                             << u"MKV"_s;
    }
    void sourceLine() {
        QFETCH(QVariantMap, status);
        QFETCH(bool, offline);
        QFETCH(QString, line);
        QCOMPARE(playerSourceLine(status, offline), line);
    }

    void seekView_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("bufferedTo");
        QTest::addColumn<QVariant>("drag");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("buffered");
        QTest::addColumn<double>("time");
        // 30 / 120 gives the fraction 0.25 and 60 / 120 the buffered part 0.5.
        QTest::newRow("playing") << 30.0 << 120.0 << 60.0 << QVariant() << 0.25 << 0.5 << 30.0;
        // Only the fractions are limited to 1; the time stays at 130, past the duration of 120.
        QTest::newRow("past the end is clamped") << 130.0 << 120.0 << 200.0 << QVariant() << 1.0 << 1.0 << 130.0;
        // The time follows the drag, 0.75 * 120 = 90, but the buffered part still comes from the
        // status.
        QTest::newRow("a drag wins") << 30.0 << 120.0 << 60.0 << QVariant(0.75) << 0.75 << 0.5 << 90.0;
        // A zero duration gives zero fractions instead of a division by zero, and the time is
        // still the position.
        QTest::newRow("no duration: empty") << 30.0 << 0.0 << 60.0 << QVariant() << 0.0 << 0.0 << 30.0;
    }
    void seekView() {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, bufferedTo);
        QFETCH(QVariant, drag);
        QFETCH(double, fraction);
        QFETCH(double, buffered);
        QFETCH(double, time);
        // The full name is needed because this test method hides the function of the same name. An
        // invalid variant in the drag column means that no drag is going on.
        const SeekView view = tavirelo::player::seekView(
            position, duration, bufferedTo, drag.isValid() ? std::optional(drag.toDouble()) : std::nullopt);
        QCOMPARE(view.fraction, fraction);
        QCOMPARE(view.buffered, buffered);
        QCOMPARE(view.timeSec, time);
    }

    void seekTargetNeedsADuration() {
        // Half of 1440 is 720. With no duration there is no target at all, which differs from a
        // target of 0.
        QCOMPARE(seekTargetSec(0.5, 1440), std::optional(720.0));
        QCOMPARE(seekTargetSec(0.5, 0), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPlayerBarRules)
#include "tst_player_bar_rules.moc"
