// The panels' rules: the network advice with its offered hints, the episode panel's width, where its list
// opens and when a drag closes it.

#include "features/player/windows/player_panel_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;

// Calls the panel rules directly, without a window or QML, and compares the results with worked
// tables. Qt Test runs a slot once per row of the slot with the same name plus _data, and QFETCH
// finds a column by name and type, so the two have to change together. The advice tests reduce a
// NetAdvice to its hint kinds, and the first-row rule is tried both as a free function and through
// PlayerPanelRules.
Q_DECLARE_METATYPE(tavirelo::netquality::NetLevel)

namespace {

// Keeps the order of the hints, so a comparison fails on a changed order as well as on a missing
// or extra kind.
QList<NetHintKind> kindsOf(const NetAdvice& advice) {
    QList<NetHintKind> kinds;
    for (const NetHint& hint : advice.hints) kinds.append(hint.kind);
    return kinds;
}

}  // namespace

class TestPlayerPanelRules : public QObject {
    Q_OBJECT

private slots:
    void adviceOffersOnlyWhatTheScreenCanDo_data() {
        QTest::addColumn<NetLevel>("level");
        QTest::addColumn<bool>("speedTest");
        QTest::addColumn<QList<NetHintKind>>("kinds");
        using K = NetHintKind;
        QTest::newRow("red without speed test") << NetLevel::red << false
                                                << QList{K::pauseToBuffer, K::lighterVariant, K::download};
        QTest::newRow("orange with speed test")
            << NetLevel::orange << true << QList{K::pauseToBuffer, K::lighterVariant, K::download, K::speedTest};
        // Green expects no hints although all three offers are on: an offer alone brings no hint.
        QTest::newRow("green") << NetLevel::green << true << QList<NetHintKind>{};
    }
    void adviceOffersOnlyWhatTheScreenCanDo() {
        QFETCH(NetLevel, level);
        QFETCH(bool, speedTest);
        QFETCH(QList<NetHintKind>, kinds);
        const NetAdvice advice = playerNetAdvice(level, u"1080p"_s, NetKind::wifi, {true, true, speedTest});
        QCOMPARE(kindsOf(advice), kinds);
    }

    void aNamelessVariantIsThisOne() {
        const NetAdvice advice = playerNetAdvice(NetLevel::red, u""_s, NetKind::other, {});
        QCOMPARE(advice.title, u"Mạng không đủ cho bản này"_s);
        // With the offers left at their defaults, pausing to buffer is the one hint that remains,
        // as it depends on none of them.
        QCOMPARE(kindsOf(advice), QList{NetHintKind::pauseToBuffer});
    }

    void panelWidth_data() {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        // 255 is 85% of 300. The same share of 1280 would be 1088, so the wide row gets the cap of
        // 380 instead.
        QTest::newRow("300 wide") << 300.0 << 255.0;
        QTest::newRow("wide window") << 1280.0 << 380.0;
    }
    void panelWidth() {
        QFETCH(double, window);
        QFETCH(double, width);
        QCOMPARE(episodePanelWidth(window), width);
    }

    void firstRowCentresTheCurrentEpisode_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("row");
        // Half of the visible rows go above the current one: 20 - 14 / 2 = 13.
        QTest::newRow("20 of 30 in 800: 14 rows show") << 20 << 800.0 << 13;
        QTest::newRow("the first") << 0 << 800.0 << 0;
        QTest::newRow("not in the list") << -1 << 800.0 << 0;
        // 3 - 7 is below zero, so the result stops at 0.
        QTest::newRow("near the top") << 3 << 800.0 << 0;
        // 29 - 7 = 22, though 30 rows with 14 showing can scroll no further than row 16.
        QTest::newRow("the last, clamped later by the list") << 29 << 800.0 << 22;
    }
    void firstRowCentresTheCurrentEpisode() {
        QFETCH(int, index);
        QFETCH(double, height);
        QFETCH(int, row);
        QCOMPARE(episodeFirstRow(index, 30, height), row);
    }

    void firstRowFindsTheCurrentById() {
        QVariantList episodes;
        for (int i = 0; i < 30; ++i) episodes.append(QVariantMap{{u"id"_s, u"e%1"_s.arg(i)}, {u"title"_s, u"Tập"_s}});
        PlayerPanelRules rules;
        QCOMPARE(rules.episodeFirstRow(episodes, u"e20"_s, 800), 13);
        QCOMPARE(rules.episodeFirstRow(episodes, u"elsewhere"_s, 800), 0);
    }

    void dragCloses_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("closes");
        QTest::newRow("61, slow") << 61.0 << 0.0 << true;
        QTest::newRow("59, slow") << 59.0 << 100.0 << false;
        // Both limits are strict, and passing either one is enough: 61 closes at speed 0, and 401
        // closes at offset 10.
        QTest::newRow("60, 400: both at the line") << 60.0 << 400.0 << false;
        QTest::newRow("short but fast") << 10.0 << 401.0 << true;
        // The speed is signed, so a fast move to the left does not count as closing.
        QTest::newRow("fast to the left") << 10.0 << -900.0 << false;
    }
    void dragCloses() {
        QFETCH(double, offset);
        QFETCH(double, speed);
        QFETCH(bool, closes);
        QCOMPARE(episodeDragCloses(offset, speed), closes);
    }
};

QTEST_GUILESS_MAIN(TestPlayerPanelRules)
#include "tst_player_panel_rules.moc"
