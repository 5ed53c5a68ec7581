// The in-page player's input rules: the quality button's short label, the double tap's direction and flash,
// and the centre button's size at the narrow-frame boundary.

#include "features/player/shared_player/inline_player_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;
using namespace Qt::StringLiterals;

// Checks the player's input rules as plain function calls, with no player, window or event loop
// behind them. Label and tap cases come from `_data` tables, whose rows Qt Test feeds one at a
// time to the slot of the same name. Flash text and button sizes are compared directly.
class TestInlinePlayerRules : public QObject {
    Q_OBJECT

private slots:
    void shortVariantLabel_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("frame rate kept") << u"1080p60"_s << u"1080p · 60 fps · HEVC"_s << u"1080p 60fps"_s;
        QTest::newRow("codec dropped") << u"720p"_s << u"720p · H.264"_s << u"720p"_s;
        QTest::newRow("automatic by label") << u"a1"_s << u"Tự động · 1080p"_s << u"Tự động"_s;
        // The id decides here: the label's head "Tốt nhất" is replaced, and its 60 fps is not
        // appended.
        QTest::newRow("automatic by id") << u"auto"_s << u"Tốt nhất · 1080p · 60 fps"_s << u"Tự động"_s;
        QTest::newRow("upper-case FPS, no space") << u"4k"_s << u"2160p · HDR · 30FPS"_s << u"2160p 30fps"_s;
        QTest::newRow("first matching part wins") << u"x"_s << u"1080p · 50 fps · 60 fps"_s << u"1080p 50fps"_s;
        // A part counts as a frame rate only when nothing else is in it, so "60 fps HDR" adds
        // nothing.
        QTest::newRow("fps inside a longer part") << u"x"_s << u"1080p · 60 fps HDR"_s << u"1080p"_s;
        // The head is shown as it stands, keeping its space, whereas a later part would be
        // rewritten as "60fps".
        QTest::newRow("fps in the head only") << u"x"_s << u"60 fps"_s << u"60 fps"_s;
        QTest::newRow("head trimmed") << u"x"_s << u" 480p  · AV1"_s << u"480p"_s;
    }
    void shortVariantLabel() {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(tavirelo::player::shortVariantLabel({id, label}), shown);
    }

    void doubleTapSeeksByHalves_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("delta");  // 0: no seek
        QTest::newRow("exactly the middle") << 300.0 << 600.0 << 10;
        QTest::newRow("just left of the middle") << 299.99 << 600.0 << -10;
        QTest::newRow("left edge") << 0.0 << 600.0 << -10;
        QTest::newRow("right edge") << 600.0 << 600.0 << 10;
        QTest::newRow("no width") << 0.0 << 0.0 << 0;
        QTest::newRow("negative width") << 10.0 << -5.0 << 0;
    }
    void doubleTapSeeksByHalves() {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(int, delta);
        const std::optional<int> seek = doubleTapSeekDelta(x, width, 10);
        // An empty result becomes 0 to match the table, so a returned seek of 0 would pass as no
        // seek too.
        QCOMPARE(seek.value_or(0), delta);
    }

    void flashTextUsesTheMinusSign() {
        QCOMPARE(seekFlashText(10), u"+10 giây"_s);
        // U+2212 is the true minus sign; an ASCII hyphen would fail the comparison.
        QCOMPARE(seekFlashText(-10), u"\u221210 giây"_s);
        QCOMPARE(seekFlashText(0), u"+0 giây"_s);
    }

    void centreButtonSize() {
        // A fractional width guards the boundary: rounded to 300 first, 299.5 would give 64.
        QCOMPARE(InlinePlayerRules::centreButtonSize(299.5), 44);
        QCOMPARE(InlinePlayerRules::centreButtonSize(300), 64);
        QCOMPARE(InlinePlayerRules::centreButtonSize(0), 44);
    }
};

QTEST_APPLESS_MAIN(TestInlinePlayerRules)
#include "tst_inline_player_rules.moc"
