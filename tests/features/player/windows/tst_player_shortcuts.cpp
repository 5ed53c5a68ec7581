// What the player's keys mean apart from the screen: seeks and their limits, volume steps, subtitle changes
// at their limits and on the keypad, the flash texts (minus sign, decimal comma, hundredths), the hint and
// the arrow keys the focus node keeps.

#include "features/player/windows/player_shortcuts.h"

#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo::player;
using namespace Qt::StringLiterals;

// Feeds key codes to the shortcut functions and compares the results, with no window and no real
// key events. An empty optional means that the key has no such meaning, which the tests keep apart
// from a key that acts but changes nothing at a limit. Subtitle keys take two steps:
// subtitleStyleForShortcut gives the new style, then subtitleShortcutLabel turns the key and that
// style into the flash text. PlayerShortcuts is checked against the same expected values as the
// free functions it shares names or results with. The metatype declarations let the optionals
// serve as table columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Both helpers start from the default style, so an expected result also says that the other fields
// have not moved.
SubtitleStyle withOffset(double offset) { return SubtitleStyle().copyWith({.timeOffsetSec = offset}); }
SubtitleStyle withSize(double size) { return SubtitleStyle().copyWith({.fontSize = size}); }

}  // namespace

class TestPlayerShortcuts : public QObject {
    Q_OBJECT

private slots:
    void seeks_data() {
        QTest::addColumn<int>("key");
        // One column with two uses: the seek step for the arrows, J and L, and the duration of the
        // video for End.
        QTest::addColumn<double>("stepOrDuration");
        QTest::addColumn<std::optional<double>>("delta");
        QTest::addColumn<std::optional<double>>("target");
        const std::optional<double> none;
        // The arrows move by 10 even with a step of 30; J and L follow the step.
        QTest::newRow("← is 10 whatever the step") << int(Qt::Key_Left) << 30.0 << std::optional(-10.0) << none;
        QTest::newRow("→") << int(Qt::Key_Right) << 30.0 << std::optional(10.0) << none;
        QTest::newRow("J the step back") << int(Qt::Key_J) << 30.0 << std::optional(-30.0) << none;
        QTest::newRow("L the step on") << int(Qt::Key_L) << 5.0 << std::optional(5.0) << none;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0.0 << none << std::optional(0.0);
        // End stops one second short of the end: 1500 - 1 = 1499.
        QTest::newRow("End, long") << int(Qt::Key_End) << 1500.0 << none << std::optional(1499.0);
        // 0.5 - 1 would be negative, so the target stays at 0.
        QTest::newRow("End, half a second") << int(Qt::Key_End) << 0.5 << none << std::optional(0.0);
        QTest::newRow("End, one second") << int(Qt::Key_End) << 1.0 << none << std::optional(0.0);
        // Without a usable duration there is no target at all, which differs from a target of 0:
        // the first would leave the position alone, the second would jump to the start. Zero,
        // negative and NaN durations are treated alike.
        QTest::newRow("End, unknown") << int(Qt::Key_End) << 0.0 << none << none;
        QTest::newRow("End, negative") << int(Qt::Key_End) << -3.0 << none << none;
        QTest::newRow("End, not a number") << int(Qt::Key_End) << std::numeric_limits<double>::quiet_NaN() << none << none;
        QTest::newRow("another key") << int(Qt::Key_K) << 10.0 << none << none;
    }
    void seeks() {
        QFETCH(int, key);
        QFETCH(double, stepOrDuration);
        QFETCH(std::optional<double>, delta);
        QFETCH(std::optional<double>, target);
        // Both functions get the same key, so a row also proves that a relative key gives no
        // target and an absolute key gives no delta.
        QCOMPARE(seekDeltaForKey(key, stepOrDuration), delta);
        QCOMPARE(seekTargetForKey(key, stepOrDuration), target);
    }

    void volumeStepsAndFocusKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<int>>("steps");
        QTest::addColumn<bool>("blocksFocus");
        QTest::newRow("↑") << int(Qt::Key_Up) << std::optional(1) << true;
        QTest::newRow("↓") << int(Qt::Key_Down) << std::optional(-1) << true;
        // Left and right have no volume step but still count as blocked, so the two answers cannot
        // be derived from each other.
        QTest::newRow("←") << int(Qt::Key_Left) << std::optional<int>() << true;
        QTest::newRow("→") << int(Qt::Key_Right) << std::optional<int>() << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << std::optional<int>() << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << std::optional<int>() << false;
    }
    void volumeStepsAndFocusKeys() {
        QFETCH(int, key);
        QFETCH(std::optional<int>, steps);
        QFETCH(bool, blocksFocus);
        QCOMPARE(volumeStepsForKey(key), steps);
        QCOMPARE(blocksFocusKey(key), blocksFocus);
        // The object's method has to agree with the free function.
        QCOMPARE(PlayerShortcuts().blocksFocusKey(key), blocksFocus);
    }

    void subtitleKeys_data() {
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<std::optional<SubtitleStyle>>("changed");
        QTest::addColumn<QString>("flash");
        const std::optional<SubtitleStyle> none;
        // One press moves the offset by 0.1.
        QTest::newRow("] from 0") << SubtitleStyle() << int(Qt::Key_BracketRight) << false
                                  << std::optional(withOffset(0.1)) << u"Lệch phụ đề +0,1 giây"_s;
        // The step is added to the offset as it is, without snapping to a tenth, so the text needs
        // two decimals. The minus is U+2212 and not the hyphen on the keyboard.
        QTest::newRow("[ from −0.25") << withOffset(-0.25) << int(Qt::Key_BracketLeft) << false
                                      << std::optional(withOffset(-0.35)) << u"Lệch phụ đề \u22120,35 giây"_s;
        // At the limit of 1 the style comes back unchanged but not empty, so the flash text still
        // appears.
        QTest::newRow("] at the limit") << withOffset(1) << int(Qt::Key_BracketRight) << false
                                        << std::optional(withOffset(1)) << u"Lệch phụ đề +1,0 giây"_s;
        // 0.1 - 0.1 has to equal the default style, and zero is shown without a sign.
        QTest::newRow("[ back to 0") << withOffset(0.1) << int(Qt::Key_BracketLeft) << false
                                     << std::optional(SubtitleStyle()) << u"Lệch phụ đề 0,0 giây"_s;
        // The default size is 72 and one press changes it by 2, so growing gives 74 and shrinking
        // 70. Sizes stay between 16 and 100.
        QTest::newRow("= grows") << SubtitleStyle() << int(Qt::Key_Equal) << false << std::optional(withSize(74))
                                 << u"Cỡ chữ 74"_s;
        QTest::newRow("= at 100") << withSize(100) << int(Qt::Key_Equal) << false << std::optional(withSize(100))
                                  << u"Cỡ chữ 100"_s;
        QTest::newRow("+ grows") << SubtitleStyle() << int(Qt::Key_Plus) << false << std::optional(withSize(74))
                                 << u"Cỡ chữ 74"_s;
        QTest::newRow("keypad + grows") << SubtitleStyle() << int(Qt::Key_Plus) << true << std::optional(withSize(74))
                                        << u"Cỡ chữ 74"_s;
        QTest::newRow("- shrinks") << SubtitleStyle() << int(Qt::Key_Minus) << false << std::optional(withSize(70))
                                   << u"Cỡ chữ 70"_s;
        QTest::newRow("keypad - at 16") << withSize(16) << int(Qt::Key_Minus) << true << std::optional(withSize(16))
                                        << u"Cỡ chữ 16"_s;
        // The keypad's plus and minus act like those of the main keys, but its equals sign does
        // not. The flash column is left empty here because it is not compared when there is no new
        // style.
        QTest::newRow("keypad = is no subtitle key") << SubtitleStyle() << int(Qt::Key_Equal) << true << none << QString();
        QTest::newRow("another key") << SubtitleStyle() << int(Qt::Key_9) << false << none << QString();
    }
    void subtitleKeys() {
        QFETCH(SubtitleStyle, style);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(std::optional<SubtitleStyle>, changed);
        QFETCH(QString, flash);
        const std::optional<SubtitleStyle> result =
            subtitleStyleForShortcut(style, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(result, changed);
        // The text is made from the new style, not the old one. The guard matters because an
        // ignored key leaves nothing to read from the optional.
        if (result) QCOMPARE(subtitleShortcutLabel(key, *result), flash);
    }

    void flashTextsRoundTheOffsetToHundredths_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("number");
        QTest::newRow("a tenth shows one decimal") << 0.3 << u"+0,3"_s;
        QTest::newRow("hundredths show two") << 0.46 << u"+0,46"_s;
        // Rounding comes before the choice of decimals: 0.299 becomes 0.30, whose last digit is
        // dropped.
        QTest::newRow("rounded up to a tenth") << 0.299 << u"+0,3"_s;
        QTest::newRow("a whole second") << -1.0 << u"\u22121,0"_s;
        // -0.004 rounds to zero and must lose its minus sign too.
        QTest::newRow("below a hundredth is 0") << -0.004 << u"0,0"_s;
    }
    void flashTextsRoundTheOffsetToHundredths() {
        QFETCH(double, offset);
        QFETCH(QString, number);
        SubtitleStyle style;
        style.timeOffsetSec = offset;  // as read, before normalising
        // The bracket key selects the offset text; the direction of the key leaves no trace in it,
        // as the positive rows show.
        QCOMPARE(subtitleShortcutLabel(Qt::Key_BracketLeft, style), u"Lệch phụ đề "_s + number + u" giây"_s);
    }

    void theHintNamesTheSeekStep() {
        const QString hint = u"Phím tắt: Space tạm dừng · ← → tua 10 giây · J L tua 30 giây · ↑ ↓ âm lượng · "
                             u"A đổi âm thanh · S bật/tắt phụ đề · M tắt tiếng · N tập kế · P tập trước · "
                             u"Home/End về đầu/cuối · F toàn màn hình · Esc thoát toàn màn hình"_s;
        // The 30 goes to J and L, while the arrows keep their fixed 10, in line with the seek
        // table.
        QCOMPARE(playerShortcutHint(30), hint);
        QCOMPARE(PlayerShortcuts().hint(30), hint);
    }
};

// Nothing here needs a display, so the tests run with a core application.
QTEST_GUILESS_MAIN(TestPlayerShortcuts)
#include "tst_player_shortcuts.moc"
