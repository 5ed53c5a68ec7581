// Joining the split scripts of an episode: resolutions that must agree as written, the informational
// styles and events moved onto "TT_" styles (resets in the text included), Format orders that differ, and
// scripts that cannot be joined.

#include "ass_fixtures.h"
#include "core/player/ass_dialogue.h"
#include "core/player/ass_merge.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

namespace {

// Both scripts of a comparison can be built here with the same valid events, so that only the info
// lines differ. There is no styles section, which also makes this a dialogue script without
// styles.
QString withInfo(const QString& info, const QString& events = QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\n")) {
    return QStringLiteral("[Script Info]\n") + info +
           QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n") + events;
}

}  // namespace

class TestAssMerge : public QObject {
    Q_OBJECT

private slots:
    void anEpisodesScriptsMerge() {
        // The order of the arguments matters: the dialogue script comes first and the
        // informational one, whose names get the "TT_" prefix, second.
        const std::optional<QString> merged = mergeSplitAss(test::kDialogueAss, test::kInformationalAss);
        QVERIFY(merged);
        // The whole text is compared, blank lines included, and the raw string starts right after
        // its parenthesis so that no line break comes first. Informational events follow the
        // dialogue script's own, comments included. An event keeps the case of its style name, as
        // in "TT_sign", and the reset to Default stays as it is.
        QCOMPARE(*merged, QStringLiteral(R"([Script Info]
Title: Tập 12 - lời thoại
PlayResX: 1920
PlayResY: 1080

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,64,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,40,1
Style: TT_Sign,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,20,20,40,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Sư huynh, đợi đã!
Comment: 0,0:00:15.00,0:00:16.00,Default,,0,0,0,,ghi chú
Dialogue: 0,0:00:05.00,0:00:09.00,TT_sign,,0,0,0,,{\rTT_Sign\fs40}Thiên Kiếm Tông{\rDefault}
Dialogue: 0,0:00:06.00,0:00:07.00,TT_Default,,0,0,0,,Chợ phía Đông
)"));
        // Every informational line now reads as such.
        const AssDialogueInfo info = readAssDialogueInfo(assLines(*merged));
        // Reading the merged text again shows that the prefix works: "TT_Default" is informational
        // by name, so its lines neither win the election nor pass as dialogue.
        QCOMPARE(info.mainStyle, std::optional<QString>("default"));
        QVERIFY(!info.isMainDialogue(QStringLiteral("TT_Default"), QStringLiteral("Chợ phía Đông")));
    }

    void resolutionsCompareAsWritten_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("merges");
        // Keys are matched without regard to case and blanks around the values are dropped; beyond
        // that the values are compared as text.
        QTest::newRow("same") << "PlayResX: 1920\nPlayResY: 1080\n" << "playresx:1920 \nPlayResY:  1080\n" << true;
        // A missing size stands for 384 × 288, so a script that names those numbers agrees with
        // one that names none.
        QTest::newRow("absent and the defaults") << "" << "PlayResX: 384\nPlayResY: 288\n" << true;
        // The two widths are equal as numbers but differ as text, and that is enough to refuse the
        // merge.
        QTest::newRow("1920.0 and 1920") << "PlayResX: 1920.0\nPlayResY: 1080\n" << "PlayResX: 1920\nPlayResY: 1080\n" << false;
        QTest::newRow("different heights") << "PlayResX: 1920\nPlayResY: 1080\n" << "PlayResX: 1920\nPlayResY: 800\n" << false;
        // The 1920 on the second line is ignored, leaving 1280 on both sides. Neither script names
        // a height, so these agree too.
        QTest::newRow("the first of two lines counts") << "PlayResX: 1280\nPlayResX: 1920\n" << "PlayResX: 1280\n" << true;
    }
    void resolutionsCompareAsWritten() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, merges);
        // Both scripts have events, so a refusal can only come from the resolutions.
        QCOMPARE(mergeSplitAss(withInfo(first), withInfo(second)).has_value(), merges);
    }

    void aScriptWithoutEventsCannotMerge() {
        // The width given here equals the default, so the sizes agree and the missing events
        // section is the only reason for refusal. It is tried on either side, then with two empty
        // scripts.
        const QString noEvents = QStringLiteral("[Script Info]\nPlayResX: 384\n[V4+ Styles]\nFormat: Name\nStyle: Default\n");
        QCOMPARE(mergeSplitAss(noEvents, withInfo(QString())), std::nullopt);
        QCOMPARE(mergeSplitAss(withInfo(QString()), noEvents), std::nullopt);
        QCOMPARE(mergeSplitAss(QString(), QString()), std::nullopt);
    }

    // The informational script lists Text before Style and lacks Layer and Name; its style section is V4.
    void informationalFieldsFollowTheDialogueFormat() {
        // The second Dialogue line resets with a blank after the name, the Comment has an empty
        // style, and "Picture" is neither of the two event kinds. Each of these has its own
        // expected result below.
        const QString informational = QStringLiteral(
            "[Script Info]\n; chú thích\n\n[V4 Styles]\nFormat: Fontname, Name\nStyle: Arial, Note\n\n"
            "[Events]\nFormat: Start, End, Text, Style\n"
            "Dialogue: 0:00:01.00,0:00:02.00,{\\rNote}a{\\r}{\\rnote }b,Note\n"
            "Comment: 0:00:03.00,0:00:04.00,ghi,\n"
            "Picture: bỏ qua\n\n[Graphics]\nfilename: x.png\n");
        const QString dialogue = withInfo(QString()) + QStringLiteral("[Aegisub Project Garbage]\nActive Line: 2\n");
        const std::optional<QString> merged = mergeSplitAss(dialogue, informational);
        QVERIFY(merged);
        // The dialogue script has no styles, so the merge makes a V4+ section and takes over the
        // informational Format line. The name to prefix is found through that line, here in the
        // second field.
        QVERIFY(merged->contains(QStringLiteral("[V4+ Styles]\nFormat: Fontname, Name\nStyle: Arial,TT_Note\n\n[Events]\n")));
        // Values are placed by field name in the dialogue script's order. The fields the
        // informational script lacks stay empty, hence the leading comma and the five blanks
        // before the text. A bare {\r} names no style and is unchanged, and the empty style
        // becomes "TT_Default". Matching the end of the script also shows that the Picture line is
        // dropped.
        QVERIFY(merged->endsWith(QStringLiteral(
            "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\n"
            "Dialogue: ,0:00:01.00,0:00:02.00,TT_Note,,,,,,{\\rTT_Note}a{\\r}{\\rTT_note}b\n"
            "Comment: ,0:00:03.00,0:00:04.00,TT_Default,,,,,,ghi\n")));
        // Sections other than info, styles and events are left out, whichever of the two scripts
        // they come from.
        QVERIFY(!merged->contains(QStringLiteral("Graphics")));
        QVERIFY(!merged->contains(QStringLiteral("Active Line")));
    }
};

QTEST_GUILESS_MAIN(TestAssMerge)
#include "tst_ass_merge.moc"
