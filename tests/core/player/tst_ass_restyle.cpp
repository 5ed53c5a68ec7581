// The player's rewrites of a script: the app style line and its geometry for the script's size, which lines
// move onto it, the layout lines, the time shift, a second rewrite, line endings, and the info-only filter.

#include "ass_fixtures.h"
#include "core/player/ass_dialogue.h"
#include "core/player/ass_restyle.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

namespace {

const QStringList v4PlusNames = assFormatNames(QStringLiteral(
    "Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
    "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
    "Encoding"));

// This ends with a line break, so tests can append Dialogue lines directly. Used alone it is an
// events section with no events.
const QString events = QStringLiteral(
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");

QStringList linesStartingWith(const QString& script, const QString& prefix) {
    // Going through assLines removes the line endings, and the order of the script is kept.
    // Comparing the result with a full list therefore checks the number, order and text of the
    // lines at once.
    QStringList found;
    for (const QString& line : assLines(script))
        if (line.startsWith(prefix)) found.append(line);
    return found;
}

// The app style's fields as written for the V4+ format.
QStringList appStyleFields(const QString& script) {
    // The comma in the prefix makes the style name match exactly. Cutting the seven characters of
    // "Style: " leaves the name as field 0. If there is not exactly one app style the list is
    // empty, and the callers' size checks fail before they index into it.
    const QStringList lines = linesStartingWith(script, QStringLiteral("Style: TAVIRELO,"));
    return lines.size() == 1 ? lines.first().mid(7).split(QLatin1Char(',')) : QStringList();
}

}  // namespace

// The tests compare the text that the rewrites return, mostly by picking out lines by prefix, so
// changes in spacing or number format show up as failures.
class TestAssRestyle : public QObject {
    Q_OBJECT

private slots:
    void theDefaultStyleOnAFullHdScript() {
        const QString rewritten = rewriteAss(test::kEpisodeAss, SubtitleStyle());
        // These are the values for a height of 1080: size 72, outline 3 and bottom margin 119. The
        // smaller scripts tested further down scale them by their own height.
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("Style: TAVIRELO")),
                 QStringList{QStringLiteral("Style: TAVIRELO,UVN La Xanh,72,&H00FFFFFF,&H00FFFFFF,&H00000000,&H80000000,"
                                            "-1,0,0,0,100,100,0,0,1,3,0,2,10,10,119,1")});
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("PlayRes")),
                 (QStringList{"PlayResX: 1920", "PlayResY: 1080"}));
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("LayoutRes")),
                 (QStringList{"LayoutResX: 1920", "LayoutResY: 1080"}));
        // The layout lines close the script info, before its empty line.
        QVERIFY(rewritten.contains(QStringLiteral("PlayResY: 1080\nLayoutResX: 1920\nLayoutResY: 1080\n\n[V4+ Styles]")));
        // The app style comes right after the Format line, the script's own styles stay.
        QVERIFY(rewritten.contains(QStringLiteral("Encoding\nStyle: TAVIRELO,")));
        // The app style is added to the script's four styles and replaces none of them, because
        // lines that are not dialogue still refer to them.
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("Style: ")).size(), 5);

        // Only the two plain Default lines move. The line raised by {\an8} keeps Default, and the
        // sign, song and note lines keep their own styles.
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("Dialogue: ")),
                 (QStringList{"Dialogue: 0,0:00:01.50,0:00:03.20,TAVIRELO,,0,0,0,,Sư huynh, đợi đã!",
                              "Dialogue: 0,0:00:04.00,0:00:06.00,TAVIRELO,,0,0,0,,Ta đi trước một bước.",
                              "Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\\an8}Ở trên cao",
                              "Dialogue: 0,0:00:05.00,0:00:09.00,Sign,,0,0,0,,Thiên Kiếm Tông",
                              "Dialogue: 0,0:00:10.00,0:00:12.00,OP Romaji,,0,0,0,,{\\k20}Ha{\\k30}ru",
                              "Dialogue: 0,0:00:12.00,0:00:14.00,Chú thích,,0,0,0,,Linh thạch: đá chứa linh khí"}));
        // A Comment is not moved even when its style is the main one.
        QCOMPARE(linesStartingWith(rewritten, QStringLiteral("Comment: ")),
                 QStringList{QStringLiteral("Comment: 0,0:00:15.00,0:00:16.00,Default,,0,0,0,,ghi chú của người dịch")});
    }

    void geometryFollowsTheScriptSize_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<QStringList>("layout");      // PlayRes and LayoutRes lines, in order
        QTest::addColumn<QList<int>>("columns");      // positions of the app style's fields below
        QTest::addColumn<QStringList>("values");
        // Positions count from 0 in the 23 V4+ fields: 2 is the font size, 16 the outline, and 19
        // to 21 the left, right and vertical margins.
        const QList<int> sizeOutlineMargins{2, 16, 19, 20, 21};
        // At a height of 288 the size is 72 × 288 / 1080 = 19.2, written as 19. The outline is 3 ×
        // 288 / 1080 = 0.8 and keeps two decimals, since rounding it to a whole number would
        // change it visibly. The side margins stay at 10 for every size.
        QTest::newRow("no size: 384 × 288")
            << QString() << SubtitleStyle() << QStringList{"PlayResX: 384", "PlayResY: 288", "LayoutResX: 384", "LayoutResY: 288"}
            << sizeOutlineMargins << QStringList{"19", "0.80", "10", "10", "32"};
        // The missing width follows from 16:9: 720 × 16 / 9 = 1280. Its line is added after the
        // existing one, so PlayResY comes first here, while the layout lines are always X then Y.
        QTest::newRow("height only")
            << "PlayResY: 720\n" << SubtitleStyle() << QStringList{"PlayResY: 720", "PlayResX: 1280", "LayoutResX: 1280", "LayoutResY: 720"}
            << sizeOutlineMargins << QStringList{"48", "2", "10", "10", "79"};
        // The other way round, the height is 1280 × 9 / 16 = 720, which gives the same geometry as
        // the row above.
        QTest::newRow("width only")
            << "PlayResX: 1280\n" << SubtitleStyle() << QStringList{"PlayResX: 1280", "PlayResY: 720", "LayoutResX: 1280", "LayoutResY: 720"}
            << sizeOutlineMargins << QStringList{"48", "2", "10", "10", "79"};
        // A position of 10 moves the text by 10 % of the width, 192 of 1920. Centred text moves by
        // half the difference of its side margins, so the left one grows by twice that: 10 + 2 ×
        // 192 = 394.
        QTest::newRow("shifted right")
            << "PlayResX: 1920\nPlayResY: 1080\n" << SubtitleStyle().copyWith({.positionX = 10})
            << QStringList{"PlayResX: 1920", "PlayResY: 1080", "LayoutResX: 1920", "LayoutResY: 1080"}
            << QList<int>{19, 20} << QStringList{"394", "10"};
        QTest::newRow("shifted left")
            << "PlayResX: 1920\nPlayResY: 1080\n" << SubtitleStyle().copyWith({.positionX = -10})
            << QStringList{"PlayResX: 1920", "PlayResY: 1080", "LayoutResX: 1920", "LayoutResY: 1080"}
            << QList<int>{19, 20} << QStringList{"10", "394"};
        // With a visible background the border style becomes 3, an opaque box, which is painted in
        // the outline colour. Field 5 therefore carries the box's colour, and its leading 80 is
        // the half transparency: in this format 00 is opaque and FF invisible.
        SubtitleStyle boxed;
        boxed.backgroundOpacity = 0.5;
        QTest::newRow("a half-opaque box")
            << "PlayResX: 1920\nPlayResY: 1080\n" << boxed
            << QStringList{"PlayResX: 1920", "PlayResY: 1080", "LayoutResX: 1920", "LayoutResY: 1080"}
            << QList<int>{5, 15, 16} << QStringList{"&H80000000", "3", "4"};
        // A comma inside the name would start a new field and push every later value one column
        // along, so it is replaced by a blank.
        QTest::newRow("a font family with commas")
            << "PlayResX: 1920\nPlayResY: 1080\n" << SubtitleStyle().copyWith({.fontFamily = QStringLiteral("Be,Vietnam")})
            << QStringList{"PlayResX: 1920", "PlayResY: 1080", "LayoutResX: 1920", "LayoutResY: 1080"}
            << QList<int>{1} << QStringList{"Be Vietnam"};
        // A line break would end the Style line and let the rest of the name be read as a script
        // line of its own. Line breaks and tabs become blanks.
        QTest::newRow("a font family with a line break")
            << "PlayResX: 1920\nPlayResY: 1080\n" << SubtitleStyle().copyWith({.fontFamily = QStringLiteral("Be\nDialogue: 0\tx")})
            << QStringList{"PlayResX: 1920", "PlayResY: 1080", "LayoutResX: 1920", "LayoutResY: 1080"}
            << QList<int>{1} << QStringList{"Be Dialogue: 0 x"};
    }
    void geometryFollowsTheScriptSize() {
        QFETCH(QString, info);
        QFETCH(SubtitleStyle, style);
        QFETCH(QStringList, layout);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, values);
        // The script has no styles section, so the rewrite adds one with the full V4+ Format. That
        // is why exactly 23 fields can be expected below.
        const QString rewritten = rewriteAss(QStringLiteral("[Script Info]\n") + info + QStringLiteral("\n") + events, style);
        // PlayRes lines are collected before LayoutRes lines, and the expected lists follow that
        // grouping. Within each group the script's order counts.
        QStringList layoutLines = linesStartingWith(rewritten, QStringLiteral("PlayRes"));
        layoutLines += linesStartingWith(rewritten, QStringLiteral("LayoutRes"));
        QCOMPARE(layoutLines, layout);
        const QStringList fields = appStyleFields(rewritten);
        // This check must come before the indexing: appStyleFields returns an empty list when the
        // app style is missing or doubled.
        QCOMPARE(fields.size(), 23);
        QStringList picked;
        for (const int column : columns) picked.append(fields[column]);
        QCOMPARE(picked, values);
    }

    // A downloaded script may name any size: the geometry stays within bounds whatever it says.
    void hostileScriptSizesStayBounded_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("layout");  // LayoutRes lines
        // The height is held at 100000. The width derived from it would be about 177778, so it is
        // limited as well.
        QTest::newRow("a height of 1e300") << "PlayResY: 1e300\n" << QStringList{"LayoutResX: 100000", "LayoutResY: 100000"};
        // The width is limited before the height is derived from it: 100000 × 9 / 16 = 56250.
        // Deriving first would have left both at the upper bound.
        QTest::newRow("a width of 1e300") << "PlayResX: 1e300\n" << QStringList{"LayoutResX: 100000", "LayoutResY: 56250"};
        // 4e19 does not fit a 64-bit integer, and converting such a double is undefined in C++, so
        // the limit has to be applied while the value is still a double.
        QTest::newRow("both beyond 64 bits") << "PlayResX: 4e19\nPlayResY: 4e19\n"
                                              << QStringList{"LayoutResX: 100000", "LayoutResY: 100000"};
        // The lower bound is 1, not 0, so a script size is never zero or negative.
        QTest::newRow("negative") << "PlayResX: -1e300\nPlayResY: -5\n" << QStringList{"LayoutResX: 1", "LayoutResY: 1"};
        QTest::newRow("zero") << "PlayResX: 0\nPlayResY: 0\n" << QStringList{"LayoutResX: 1", "LayoutResY: 1"};
        // Qt's number parsing accepts "nan" and "inf", so a successful conversion is not enough.
        // Values that are not finite count as missing and give the default size.
        QTest::newRow("not numbers") << "PlayResX: nan\nPlayResY: inf\n" << QStringList{"LayoutResX: 384", "LayoutResY: 288"};
    }
    void hostileScriptSizesStayBounded() {
        QFETCH(QString, info);
        SubtitleStyle style;
        // A shift brings the script's width into the side margins; without it they would stay at
        // 10 and the test would not cover them.
        style.positionX = 10;
        const QString rewritten = rewriteAss(QStringLiteral("[Script Info]\n") + info + QStringLiteral("\n") + events, style);
        // QTEST fetches the "layout" column itself, which is why there is no QFETCH for it.
        QTEST(linesStartingWith(rewritten, QStringLiteral("LayoutRes")), "layout");
        const QStringList fields = appStyleFields(rewritten);
        QCOMPARE(fields.size(), 23);
        // The conversion fails on a fraction, an exponent or "nan", so it also checks that these
        // fields are written as plain whole numbers. The limit of 1000000 leaves ample room: a
        // shift of 10 % at a width of 100000 adds 20000 to one margin.
        for (const int column : {2, 19, 20, 21}) {  // font size and margins
            bool ok = false;
            const qint64 value = fields[column].toLongLong(&ok);
            QVERIFY2(ok && value >= 0 && value <= 1000000, qPrintable(fields.join(u',')));
        }
    }

    void colours() {
        // The script format stores alpha, blue, green, red. Red FF, green 80 and blue 00 are
        // therefore written in reverse after the alpha of 00.
        QCOMPARE(assColor(QStringLiteral("#FF8000")), QStringLiteral("&H000080FF"));
        // The # is optional and three digits are doubled, so "0f0" becomes 00FF00. The alpha of
        // 300 is held at 255, which is FF.
        QCOMPARE(assColor(QStringLiteral("0f0"), 300), QStringLiteral("&HFF00FF00"));
        // Text that is no hex colour gives white, and a negative alpha is held at 0.
        QCOMPARE(assColor(QStringLiteral("đỏ"), -4), QStringLiteral("&H00FFFFFF"));
    }

    void olderStyleSectionsGetTheirOwnFields() {
        // The app style must follow the Format line of the section it joins, since a reader
        // matches values to names by position. An older field such as TertiaryColour gets a value
        // of its own, and the unknown "Wobble" gets 0 so that the number of fields still fits.
        const QString script = QStringLiteral(
            "[Script Info]\nPlayResY: 1080\n\n[V4 Styles]\nFormat: Name, Fontname, TertiaryColour, AlphaLevel, Wobble\n\n") + events;
        QCOMPARE(linesStartingWith(rewriteAss(script, SubtitleStyle()), QStringLiteral("Style: ")),
                 QStringList{QStringLiteral("Style: TAVIRELO,UVN La Xanh,&H00000000,0,0")});
    }

    void aSecondRewriteKeepsOneAppStyleAndOneLayout() {
        // The second rewrite uses another font size so that the test can tell a replaced app style
        // from a kept one. At a height of 1080 the size of 90 is written unscaled.
        const SubtitleStyle style = SubtitleStyle().copyWith({.fontSize = 90});
        const QString once = rewriteAss(test::kEpisodeAss, SubtitleStyle());
        const QString twice = rewriteAss(once, style);
        QCOMPARE(linesStartingWith(twice, QStringLiteral("Style: TAVIRELO")).size(), 1);
        QCOMPARE(appStyleFields(twice).value(2), QStringLiteral("90"));
        // The layout lines of the first rewrite must be replaced too, or each change of style in
        // the player would add another pair.
        QCOMPARE(linesStartingWith(twice, QStringLiteral("LayoutResX")).size(), 1);
        QCOMPARE(linesStartingWith(twice, QStringLiteral("LayoutResY")).size(), 1);
        // Lines that already sit on the app style stay there, and with no time offset their times
        // do not change either.
        QCOMPARE(linesStartingWith(twice, QStringLiteral("Dialogue: ")), linesStartingWith(once, QStringLiteral("Dialogue: ")));
    }

    void lineEndingsAndTheByteOrderMarkStay() {
        QString script = test::kEpisodeAss;
        // The line breaks are converted before the mark is put in front. The rewrites must then
        // use the script's own ending for the lines they add.
        script.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        script.prepend(QChar(0xFEFF));
        // The filter is given a shift so that it has to build its event lines anew; with a shift
        // of 0 it would copy them as they are.
        for (const QString& result : {rewriteAss(script, SubtitleStyle()), filterInfoOnlyAss(script, 0.2)}) {
            QVERIFY(result.startsWith(QStringLiteral("\uFEFF[Script Info]\r\n")));
            QCOMPARE(result.count(QStringLiteral("\uFEFF")), 1);
            // Equal counts mean that no line ends in a bare line feed, the lines added by the
            // rewrite included.
            QCOMPARE(result.count(QLatin1Char('\n')), result.count(QStringLiteral("\r\n")));
        }
    }

    void timesShiftByTheOffset() {
        // The four lines cover a start that falls below zero, a header without a blank and a
        // one-digit fraction, an end time that cannot be read ("sai"), and a line with nine fields
        // where the Format names ten.
        const QString script = events + QStringLiteral(
            "Dialogue: 0,0:00:00.30,0:00:02.00,Sign,,0,0,0,,chữ\n"
            "Dialogue:0,0:00:03.00,0:00:04.5,Default,,0,0,0,,câu\n"
            "Dialogue: 0,0:00:03.00,sai,Default,,0,0,0,,giữ nguyên\n"
            "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0\n");
        // The offset is subtracted, so a positive one shows the lines earlier.
        const QStringList dialogue = linesStartingWith(rewriteAss(script, SubtitleStyle().copyWith({.timeOffsetSec = 0.5})),
                                                       QStringLiteral("Dialogue:"));
        // The first start would be 0.30 - 0.50 and is held at zero, while its end moves from 2.00
        // to 1.50. The second line is written in the standard form. The last two stay wholly as
        // they were: they are neither shifted nor moved to the app style, although one has a
        // readable start and both use Default.
        QCOMPARE(dialogue, (QStringList{"Dialogue: 0,0:00:00.00,0:00:01.50,Sign,,0,0,0,,chữ",
                                        "Dialogue: 0,0:00:02.50,0:00:04.00,TAVIRELO,,0,0,0,,câu",
                                        "Dialogue: 0,0:00:03.00,sai,Default,,0,0,0,,giữ nguyên",
                                        "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0"}));
        // A negative offset shows the lines later.
        QCOMPARE(linesStartingWith(rewriteAss(script, SubtitleStyle().copyWith({.timeOffsetSec = -1})),
                                   QStringLiteral("Dialogue: 0,0:00:01")),
                 QStringList{QStringLiteral("Dialogue: 0,0:00:01.30,0:00:03.00,Sign,,0,0,0,,chữ")});
    }

    void anEmptyScriptGetsEveryBlock() {
        // The info block comes with the default size of 384 × 288 and the styles block with the
        // full V4+ Format, but no events section is made. Size 19, outline 0.80 and margin 32 are
        // the values for a height of 288. The text ends without a line break.
        QCOMPARE(rewriteAss(QString(), SubtitleStyle()),
                 QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\nLayoutResX: 384\n"
                                "LayoutResY: 288\n\n\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                                "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, "
                                "ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                                "MarginV, Encoding\nStyle: TAVIRELO,UVN La Xanh,19,&H00FFFFFF,&H00FFFFFF,&H00000000,"
                                "&H80000000,-1,0,0,0,100,100,0,0,1,0.80,0,2,10,10,32,1"));
    }

    // Events without styles get a styles section before them; a styles section without a Format line gets
    // the app style in the V4+ form when it ends.
    void missingSectionsAreAdded() {
        // No blank line separates the info from the events here, so the layout lines are written
        // as the next section begins, and the new styles section goes between the two.
        const QString noStyles = rewriteAss(QStringLiteral("[Script Info]\nTitle: x\n") + events, SubtitleStyle());
        QVERIFY(noStyles.contains(QStringLiteral("LayoutResY: 288\n[V4+ Styles]\nFormat: Name, ")));
        QVERIFY(noStyles.contains(QStringLiteral(",32,1\n\n[Events]\n")));
        // This script also lacks its info section, which has to be put in front of everything
        // else.
        const QString noFormat = rewriteAss(QStringLiteral("[V4+ Styles]\nStyle: Default,Arial\n\n") + events, SubtitleStyle());
        QVERIFY(noFormat.startsWith(QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: 384\n")));
        // Without a Format line there is no fixed place for the app style, so it waits for the end
        // of the section and lands after the blank line. The next check makes sure it is not added
        // a second time there.
        QVERIFY(noFormat.contains(QStringLiteral("Style: Default,Arial\n\nStyle: TAVIRELO,")));
        QCOMPARE(linesStartingWith(noFormat, QStringLiteral("Style: TAVIRELO")).size(), 1);
    }

    void infoOnlyKeepsWhatIsNotDialogue() {
        // This is the counterpart of the restyling: the two lines that rewriteAss moves to the app
        // style are exactly the ones dropped here, so both must judge dialogue in the same way.
        const QString filtered = filterInfoOnlyAss(test::kEpisodeAss, 0);
        QCOMPARE(linesStartingWith(filtered, QStringLiteral("Dialogue: ")),
                 (QStringList{"Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\\an8}Ở trên cao",
                              "Dialogue: 0,0:00:05.00,0:00:09.00,Sign,,0,0,0,,Thiên Kiếm Tông",
                              "Dialogue: 0,0:00:10.00,0:00:12.00,OP Romaji,,0,0,0,,{\\k20}Ha{\\k30}ru",
                              "Dialogue: 0,0:00:12.00,0:00:14.00,Chú thích,,0,0,0,,Linh thạch: đá chứa linh khí"}));
        // The filter leaves the look of the script alone, so neither the app style nor layout
        // lines may appear.
        QVERIFY(!filtered.contains(QStringLiteral("TAVIRELO")));
        QVERIFY(!filtered.contains(QStringLiteral("LayoutRes")));
        QVERIFY(filtered.contains(QStringLiteral("Comment: 0,0:00:15.00")));
        // With no shift, kept lines stay exactly as written; a 9-field line is kept by both rewrites.
        const QString odd = events + QStringLiteral("Dialogue:0,0:00:01.00,0:00:02.00,OP,,0,0,0,,x\n"
                                                    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0\n");
        // The missing blank after "Dialogue:" would be lost if the line were built anew, so
        // equality shows that it is copied. The second line uses Default but is too short to be
        // judged, so it is kept.
        QCOMPARE(filterInfoOnlyAss(odd, 0), odd);
        // With a shift, 1.00 - 0.10 gives 0.90 and the line is written anew, now with the blank.
        // The short line keeps its times.
        QCOMPARE(linesStartingWith(filterInfoOnlyAss(odd, 0.1), QStringLiteral("Dialogue:")),
                 (QStringList{"Dialogue: 0,0:00:00.90,0:00:01.90,OP,,0,0,0,,x",
                              "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0"}));
        // The offset is clamped and rounded like the style's.
        QCOMPARE(linesStartingWith(filterInfoOnlyAss(odd, 7.456), QStringLiteral("Dialogue: 0,0:00:00.00")).size(), 1);
    }

    void styleLinesForAnyFieldList() {
        // The field names are passed in lower case. The known fields italic and shadow are 0 by
        // default, and "colour", which is not a field of the format, falls back to 0 as well.
        QCOMPARE(buildAssStyleLine(SubtitleStyle(), {"name", "italic", "shadow", "colour"}, 1920, 1080),
                 QStringLiteral("Style: TAVIRELO,0,0,0"));
        // 16 × 10 / 1080 is about 0.15 and would round to 0, so the size is held at 1 or more. The
        // line has no style name because the field list does not ask for one.
        QCOMPARE(buildAssStyleLine(SubtitleStyle().copyWith({.fontSize = 16}), {"fontsize"}, 10, 10),
                 QStringLiteral("Style: 1"));
        // Whole sizes are written without decimals and others with two, so 1440.5 becomes 1440.50.
        QCOMPARE(assLayoutLines(true, true, 1440.5, 1080), (QStringList{"LayoutResX: 1440.50", "LayoutResY: 1080"}));
    }
};

QTEST_GUILESS_MAIN(TestAssRestyle)
#include "tst_ass_restyle.moc"
