// Which lines of a script are its main dialogue: the time and field tools, the style-name words and the
// informational names, position tags, and the election of the main style over realistic scripts.

#include "ass_fixtures.h"
#include "core/player/ass_dialogue.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

namespace {

// A script whose events carry the given number of plain lines of each style, in order.
QString scriptWithLines(const QList<std::pair<QString, int>>& counts, const QString& styles = QString()) {
    // The caller's style lines land directly under the Style Format line, so they must follow its
    // order of Name, Fontname, Alignment. With no styles given, no alignment is declared and only
    // names and line counts can decide an election.
    QString script = QStringLiteral("[V4+ Styles]\nFormat: Name, Fontname, Alignment\n") + styles +
                     QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
    // Lines are grouped by style in list order, so the first pair is also the first style to
    // appear. The tie rows depend on that. The text carries no override block, so no line is left
    // out because of a position tag.
    for (const auto& [style, count] : counts)
        for (int i = 0; i < count; ++i)
            script += QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,%1,,0,0,0,,câu %2\n").arg(style).arg(i);
    return script;
}

// The elected name comes back in lower case, or as nullopt when no style qualifies, so expected
// values are written as "main" even for a style called "Main".
std::optional<QString> electedIn(const QString& script) { return readAssDialogueInfo(assLines(script)).mainStyle; }

}  // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data only fills the table
// for the slot it is named after. That test then runs once per row and reads its columns with
// QFETCH.
class TestAssDialogue : public QObject {
    Q_OBJECT

private slots:
    void timesParse_data() {
        QTest::addColumn<QString>("text");
        // The rows spell out std::optional<qint64> because QtTest needs the exact column type; a
        // bare 150 would be an int. An empty optional means the text must be refused.
        QTest::addColumn<std::optional<qint64>>("centiseconds");
        // A single digit is worth ten centiseconds: 1 × 100 + 5 × 10 = 150. Reading it as a plain
        // number would give 105, the answer for ",05" in the next row.
        QTest::newRow("one fraction digit is tenths") << "0:00:01.5" << std::optional<qint64>(150);
        QTest::newRow("comma, two digits") << "0:00:01,05" << std::optional<qint64>(105);
        // One hour is 360000, two minutes are 12000 and three seconds are 300, which add up to
        // 372300.
        QTest::newRow("no fraction, short fields") << "1:2:3" << std::optional<qint64>(372300);
        // The trailing blank is a no-break space, so trimming only ASCII spaces would fail here.
        QTest::newRow("blanks around") << " 0:00:02.00\u00A0" << std::optional<qint64>(200);
        // Seconds are limited by their number of digits and not by value, so 75 is taken as it
        // stands.
        QTest::newRow("seconds past 59") << "0:00:75.00" << std::optional<qint64>(7500);
        // A third digit makes the whole time invalid; it is neither cut off nor rounded.
        QTest::newRow("three fraction digits") << "0:00:01.500" << std::optional<qint64>();
        QTest::newRow("three-digit minutes") << "0:100:00.00" << std::optional<qint64>();
        QTest::newRow("negative") << "-0:00:01.00" << std::optional<qint64>();
        QTest::newRow("no hours") << "00:01.00" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
    }
    void timesParse() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, centiseconds);
        QCOMPARE(parseAssTime(text), centiseconds);
    }

    void timesFormat_data() {
        QTest::addColumn<qint64>("centiseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded fields") << qint64(372300) << "1:02:03.00";
        QTest::newRow("fraction") << qint64(150) << "0:00:01.50";
        // The written form has no sign, and the parser refuses one, so a time below zero is held
        // at zero.
        QTest::newRow("negative is zero") << qint64(-5) << "0:00:00.00";
        // 100 × 360000 + 5 is a hundred hours and five centiseconds. Hours grow as needed while
        // the other fields stay two digits wide.
        QTest::newRow("hours unpadded past 99") << qint64(100 * 360000 + 5) << "100:00:00.05";
    }
    void timesFormat() {
        QFETCH(qint64, centiseconds);
        QFETCH(QString, text);
        QCOMPARE(formatAssTime(centiseconds), text);
    }

    void fieldsKeepTheTextsCommas() {
        // The limit of ten stops the splitting at the ninth comma, so the comma in "Hi, there"
        // stays in the last field.
        const QStringList fields = splitAssFields(QStringLiteral("0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, there"), 10);
        QCOMPARE(fields.size(), 10);
        QCOMPARE(fields.last(), QStringLiteral("Hi, there"));
        // A short line is not padded up to the limit, so the size of the result tells a caller
        // that fields are missing.
        QCOMPARE(splitAssFields(QStringLiteral("0,0:00:01.00,Default"), 10).size(), 3);
    }

    void alignments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("alignment");
        // Leading zeros go, so that "02" and "2" compare equal as text. The next row shows that
        // one zero must remain when there is nothing else.
        QTest::newRow("leading zero and blanks") << " 02 " << std::optional<QString>("2");
        QTest::newRow("all zeros") << "00" << std::optional<QString>("0");
        QTest::newRow("letters") << "2a" << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
        QTest::newRow("sign") << "-2" << std::optional<QString>();
    }
    void alignments() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, alignment);
        QCOMPARE(normalizeAssAlignment(text), alignment);
    }

    void positionTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("placed");
        QTest::newRow("top centre") << "{\\an8}Ở trên" << true;
        // Bottom centre alone does not count as being placed, so such a line can still be
        // dialogue.
        QTest::newRow("bottom centre alone") << "{\\an2}Ở dưới" << false;
        QTest::newRow("italic") << "{\\i1}nghiêng" << false;
        QTest::newRow("pos") << "{\\pos(10,20)}chữ" << true;
        QTest::newRow("move with a blank") << "{\\move (1,2,3,4)}chữ" << true;
        QTest::newRow("org") << "{\\fs20\\org(0,0)}chữ" << true;
        // Every override block is searched, not only one at the start of the text, and a blank
        // before the digit is accepted.
        QTest::newRow("later block") << "chữ{\\i1}và{\\an 7}" << true;
        QTest::newRow("outside a block") << "\\pos(1,2) an8" << false;
        // An \an2 does not end the search: the \an9 after it in the same block still marks the
        // line as placed.
        QTest::newRow("bottom centre then top") << "{\\an2\\an9}chữ" << true;
    }
    void positionTags() {
        QFETCH(QString, text);
        QFETCH(bool, placed);
        QCOMPARE(hasAssPositionTag(text), placed);
    }

    void styleWords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("case change") << "SignsTop" << QStringList{"signs", "top"};
        QTest::newRow("digits") << "EP12Title" << QStringList{"ep", "12", "title"};
        // In a run of capitals the last one belongs to the lower-case letters after it, which
        // gives "k" and "title" and not "kt" and "itle".
        QTest::newRow("capitals before a word") << "KTitle" << QStringList{"k", "title"};
        QTest::newRow("Vietnamese marks") << "Chú thích" << QStringList{"chu", "thich"};
        // Here the circumflex is a separate combining character after the e. It must vanish
        // without splitting the word, so composed and decomposed spellings give the same result.
        QTest::newRow("combining marks dropped") << QStringLiteral("Te\u0302n") << QStringList{"ten"};
        QTest::newRow("underscore and capitals") << "OP_ROMAJI" << QStringList{"op", "romaji"};
        QTest::newRow("no words") << " _-" << QStringList{};
    }
    void styleWords() {
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QCOMPARE(assStyleWords(name), words);
    }

    void informationalNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("informational");
        // "OpSong" is caught through its split into "op" and "song", and "Tên" through the loss of
        // its mark. "Endcard" has no case change to split at, yet it still counts.
        for (const char* name : {"OP Romaji", "ED", "Ending", "Song_JP", "Karaoke", "Chú thích", "TT_Default",
                                 "Title 2", "Tên", "Notes", "Endcard", "OpSong"})
            QTest::newRow(name) << QString::fromUtf8(name) << true;
        // "Opacity", "Open", "Edge" and "Tenant" begin with the letters of op, ed and ten, so
        // matching those short words as mere prefixes would wrongly exclude them from the
        // election.
        for (const char* name : {"Default", "Main", "Dialogue", "Top", "Opacity", "Edge", "Tenant", "Open"})
            QTest::newRow(name) << QString::fromUtf8(name) << false;
    }
    void informationalNames() {
        QFETCH(QString, name);
        QFETCH(bool, informational);
        QCOMPARE(isAssNonDialogueStyleName(name), informational);
    }

    void mainStyleElection_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<std::optional<QString>>("mainStyle");
        // Default is preferred only in a tie; here 6 of 10 lines beat its 4.
        QTest::newRow("60 % Main over 40 % Default")
            << scriptWithLines({{"Default", 4}, {"Main", 6}}) << std::optional<QString>("main");
        // Each style has 1 of 4 lines, a share of 25 %, which is too small. The next row has 3 of
        // 10 and passes, so a share of exactly 30 % is accepted.
        QTest::newRow("25 % at most and no Default")
            << scriptWithLines({{"Main", 1}, {"Alt", 1}, {"Third", 1}, {"Fourth", 1}}) << std::optional<QString>();
        QTest::newRow("30 % is enough")
            << scriptWithLines({{"Main", 3}, {"A", 2}, {"B", 2}, {"C", 2}, {"D", 1}}) << std::optional<QString>("main");
        // Both styles have 3 of 6 lines. Default wins although Main appears first, and its name is
        // matched without regard to case.
        QTest::newRow("Default wins a tie, named as written")
            << scriptWithLines({{"Main", 3}, {"DEFAULT", 3}}) << std::optional<QString>("default");
        QTest::newRow("the first to appear wins a tie")
            << scriptWithLines({{"Alt", 2}, {"Main", 2}}) << std::optional<QString>("alt");
        QTest::newRow("a song style is never elected")
            << scriptWithLines({{"Song", 3}, {"Main", 2}}) << std::optional<QString>("main");
        // Alignment 8 takes the nine Top lines out of the total as well. Main is then 1 of 1;
        // measured against all ten lines it would have 10 % and lose.
        QTest::newRow("lines of a top-aligned style are not counted")
            << scriptWithLines({{"Top", 9}, {"Main", 1}}, QStringLiteral("Style: Top,Arial,8\nStyle: Main,Arial,2\n"))
            << std::optional<QString>("main");
        QTest::newRow("no events") << QStringLiteral("[Events]\n") << std::optional<QString>();
    }
    void mainStyleElection() {
        QFETCH(QString, script);
        QFETCH(std::optional<QString>, mainStyle);
        QCOMPARE(electedIn(script), mainStyle);
    }

    // The episode: the sign's style is top-aligned, a Default line lifted by {\an8} is not dialogue.
    void anEpisodesLinesAreSorted() {
        const AssDialogueInfo info = readAssDialogueInfo(assLines(test::kEpisodeAss));
        QCOMPARE(info.mainStyle, std::optional<QString>("default"));
        // The map's keys are lower-case style names, so a lookup with the name as written in the
        // script would find nothing.
        QCOMPARE(info.alignByStyle.value(QStringLiteral("sign")), std::optional<QString>("8"));
        QCOMPARE(info.alignByStyle.value(QStringLiteral("op romaji")), std::optional<QString>("2"));
        // The blanks around the style name are ignored, and an italic tag does not move the line.
        QVERIFY(info.isMainDialogue(QStringLiteral(" Default "), QStringLiteral("{\\i1}Sư huynh")));
        QVERIFY(!info.isMainDialogue(QStringLiteral("Default"), QStringLiteral("{\\an8}Ở trên cao")));
        QVERIFY(!info.isMainDialogue(QStringLiteral("Sign"), QStringLiteral("Thiên Kiếm Tông")));
        QVERIFY(!info.isMainDialogue(QStringLiteral("OP Romaji"), QStringLiteral("Haru")));
        // The text has no position tag, so the answer comes from the style's own alignment of 8.
        QVERIFY(!info.unpositioned(QStringLiteral("sign"), QStringLiteral("Thiên Kiếm Tông")));
    }

    void aLeadingByteOrderMarkAndCrLfAreRead() {
        // The byte order mark has to go first, or "[Events]" would not be recognised as a section.
        // The last line counts even without a line break after it.
        const QStringList lines = assLines(QStringLiteral("\uFEFF[Events]\r\nDialogue: x\nlast"));
        QCOMPARE(lines, (QStringList{"[Events]", "Dialogue: x", "last"}));
        QCOMPARE(assSectionName(QStringLiteral(" [V4+ Styles] ")), std::optional<QString>("v4+ styles"));
        QCOMPARE(assSectionName(QStringLiteral("[]")), std::nullopt);
    }
};

// These tests need no window system, so a core application is enough. The .moc include that
// follows is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAssDialogue)
#include "tst_ass_dialogue.moc"
