// The reader's look: stored names read back exactly or fall to the first value, the four keys written in
// order, and the colours the theme and text colour give the heading and the paragraphs.

#include "../../data/story/memory_story_prefs.h"
#include "app/app_fonts.h"
#include "features/stories/story_reader_style.h"
#include "task_wait.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using tavirelo::test::MemoryStoryPrefs;
using tavirelo::test::waitForTask;

// Checks how the reader's look is stored and what it gives on screen. StoryReaderStyleX reads and
// writes the style through a store kept in memory, and waitForTask runs those tasks to their end
// before a test goes on. The colour and face tests leave the store out: they build a style with
// copyWith and look at the text styles it yields for a heading and a paragraph. The last test
// loads fonts into the application's font database, which is shared by the whole process. The two
// enums are registered so that they can be table columns.
Q_DECLARE_METATYPE(tavirelo::StoryReaderTheme)
Q_DECLARE_METATYPE(tavirelo::StoryTextColor)

class TestStoryReaderStyle : public QObject {
    Q_OBJECT

private slots:
    void readsStoredNames_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<StoryReaderTheme>("expected");
        QTest::newRow("sepia") << u"sepia"_s << StoryReaderTheme::sepia;
        // Names are matched letter for letter, so "Sepia" is as unknown as "tim" and both give the
        // first theme.
        QTest::newRow("another letter case") << u"Sepia"_s << StoryReaderTheme::toi;
        QTest::newRow("unknown") << u"tim"_s << StoryReaderTheme::toi;
    }
    void readsStoredNames() {
        QFETCH(QString, theme);
        QFETCH(StoryReaderTheme, expected);
        MemoryStoryPrefs prefs;
        // The theme is the one key stored. The other three are absent and must read as their first
        // values, which the comparison below spells out.
        prefs.values.insert(StoryReaderStyleX::kThemeKey, theme);
        // The wrapper is a temporary that lives to the end of this statement, so the task has to
        // finish within it. Keeping the task for later would leave it without its wrapper.
        const StoryReaderStyle style = waitForTask(StoryReaderStyleX(prefs).readerStyle());
        QCOMPARE(style, (StoryReaderStyle{StoryFontFace::macDinh, StoryFontWeight::thuong, expected,
                                          StoryTextColor::theoNen}));
    }

    void writesTheFourNames() {
        MemoryStoryPrefs prefs;
        // The four values all differ from the first ones, so a key that was not written would read
        // back differently at the end.
        const StoryReaderStyle style{StoryFontFace::donCach, StoryFontWeight::dam, StoryReaderTheme::xanh,
                                     StoryTextColor::vang};
        waitForTask(StoryReaderStyleX(prefs).setReaderStyle(style));
        QCOMPARE(prefs.values.value(StoryReaderStyleX::kFaceKey), u"donCach"_s);
        QCOMPARE(prefs.values.value(StoryReaderStyleX::kTextColorKey), u"vang"_s);
        // One write per key, and no second pass.
        QCOMPARE(prefs.writes, 4);
        // A new wrapper reads the style, so the values can come from nowhere but the store.
        QCOMPARE(waitForTask(StoryReaderStyleX(prefs).readerStyle()), style);
    }

    void colours_data() {
        QTest::addColumn<StoryReaderTheme>("theme");
        QTest::addColumn<StoryTextColor>("textColor");
        QTest::addColumn<QColor>("body");
        QTest::addColumn<QColor>("title");
        // Following the theme gives body and heading two different colours, while a text colour of
        // its own, as in the gold row, is used for both.
        QTest::newRow("sepia, after the theme") << StoryReaderTheme::sepia << StoryTextColor::theoNen
                                                << QColor(0x433422) << QColor(0x2B2013);
        QTest::newRow("sepia, gold") << StoryReaderTheme::sepia << StoryTextColor::vang << QColor(0xE8C766)
                                     << QColor(0xE8C766);
        QTest::newRow("dark, after the theme") << StoryReaderTheme::toi << StoryTextColor::theoNen
                                               << QColor(0xB8C1BA) << QColor(0xF4F2ED);
    }
    void colours() {
        QFETCH(StoryReaderTheme, theme);
        QFETCH(StoryTextColor, textColor);
        QFETCH(QColor, body);
        QFETCH(QColor, title);
        // Face and weight are left out here and stay those of a default style. The heading's
        // weight of 800 and the line height of 1.7 must hold whatever the colours are.
        const StoryReaderStyle style = StoryReaderStyle().copyWith({.theme = theme, .textColor = textColor});
        QCOMPARE(style.body(18).color, body);
        QCOMPARE(style.title(22).color, title);
        QCOMPARE(style.title(22).weight, 800);
        QCOMPARE(style.body(18).lineHeight, 1.7);
    }

    // Faces fall back to a family this machine has; the default face is the app's own.
    void facesFallBackToInstalledFamilies() {
        QCOMPARE(installedFamily(StoryFontFace::macDinh), u"BeVietnamPro"_s);
        // Which family is found depends on the machine, so the test asks that the result be one of
        // the face's own candidates and does not fix a name.
        for (StoryFontFace face : {StoryFontFace::serif, StoryFontFace::laXanh, StoryFontFace::donCach})
            QVERIFY(families(face).contains(installedFamily(face)));
        // A chosen weight reaches the paragraph as a number: vua is 500.
        QCOMPARE(StoryReaderStyle().copyWith({.weight = StoryFontWeight::vua}).body(18).weight, 500);
    }

    // The serif face ships with the program, regular and bold, and writes Vietnamese: it no longer depends
    // on what the machine has.
    void theSerifFaceShipsWithTheProgram() {
        // Registers the program's fonts. The family checks further down rest on it.
        QVERIFY(loadAppFonts());
        for (const QString& file : {u"NotoSerif-Regular.ttf"_s, u"NotoSerif-Bold.ttf"_s}) {
            QFile shipped(u":/fonts/serif/"_s + file);
            // A failed check leaves the slot, so the read below does not run on a file that did
            // not open, and the message names the missing file.
            QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(file));
            // Font data that cannot be used gives the id −1, which has no families, so the next
            // line fails. Regular and bold must report the same family name for Qt to pick between
            // them by weight.
            const int id = QFontDatabase::addApplicationFontFromData(shipped.readAll());
            QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{u"Noto Serif"_s});
        }
        QVERIFY(QFontDatabase::writingSystems(u"Noto Serif"_s).contains(QFontDatabase::Vietnamese));
        // Looks for the glyph itself, since a listed writing system does not prove that a given
        // letter is there.
        QVERIFY(QFontMetrics(QFont(u"Noto Serif"_s)).inFont(QChar(0x1EA1)));  // "ạ"
        // Where the machine has Georgia the face may resolve to it, so the shipped family is
        // demanded just on machines without it.
        if (!QFontDatabase::hasFamily(u"Georgia"_s)) QCOMPARE(installedFamily(StoryFontFace::serif), u"Noto Serif"_s);
        QVERIFY(QFile::exists(u":/fonts/serif/OFL.txt"_s));
    }
};

// The font classes need a GUI application object, so the guiless main would not do.
QTEST_MAIN(TestStoryReaderStyle)
#include "tst_story_reader_style.moc"
