// The subtitle editor's pure parts: value texts, setting and stepping a number (unclamped, in hundredths),
// the modes offered and shown, the font choices and the swatches' spoken labels.

#include "features/subtitle/subtitle_editor.h"

#include <QtTest/QtTest>

using namespace tavirelo::subtitle;
using namespace Qt::StringLiterals;

// Lets the data tables carry these enums through addColumn() and QFETCH. The macro belongs at
// global scope, hence the full names.
Q_DECLARE_METATYPE(tavirelo::subtitle::SubtitleField)
Q_DECLARE_METATYPE(tavirelo::player::SubtitleMode)

class TestSubtitleEditor : public QObject {
    Q_OBJECT

private slots:
    // Texts use a decimal comma. Moves across and time offsets show a plus sign when positive,
    // while height shows none.
    void valueTexts_data() {
        QTest::addColumn<SubtitleField>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("size 72") << SubtitleField::fontSize << 72.0 << "72 px";
        // Pixels are shown whole and a half goes up, so 72.5 reads 73.
        QTest::newRow("size 72.5 rounds") << SubtitleField::fontSize << 72.5 << "73 px";
        QTest::newRow("outline 3") << SubtitleField::outlineWidth << 3.0 << "3";
        QTest::newRow("outline 0.5") << SubtitleField::outlineWidth << 0.5 << "0,5";
        QTest::newRow("across +5") << SubtitleField::positionX << 5.0 << "+5%";
        QTest::newRow("across 0") << SubtitleField::positionX << 0.0 << "0%";
        QTest::newRow("across -40") << SubtitleField::positionX << -40.0 << "-40%";
        QTest::newRow("height 4.5") << SubtitleField::positionY << 4.5 << "4,5%";
        QTest::newRow("height 11") << SubtitleField::positionY << 11.0 << "11%";
        QTest::newRow("offset 0") << SubtitleField::timeOffset << 0.0 << "0,0 s";
        // Zero has no sign, even when the value itself is a negative zero.
        QTest::newRow("offset minus zero") << SubtitleField::timeOffset << -0.0 << "0,0 s";
        // The offset shows one decimal at least and a second only when needed: 0.05 gives 0,05 but
        // 0.1 gives 0,1.
        QTest::newRow("offset 0.05") << SubtitleField::timeOffset << 0.05 << "+0,05 s";
        QTest::newRow("offset 0.1") << SubtitleField::timeOffset << 0.1 << "+0,1 s";
        // The sum is slightly above 0.3 in binary and must still read as 0,3.
        QTest::newRow("offset 0.3 from steps") << SubtitleField::timeOffset << 0.1 + 0.2 << "+0,3 s";
        QTest::newRow("offset -0.25") << SubtitleField::timeOffset << -0.25 << "-0,25 s";
        QTest::newRow("offset -1") << SubtitleField::timeOffset << -1.0 << "-1,0 s";
    }
    void valueTexts() {
        QFETCH(SubtitleField, field);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatSubtitleField(field, value), text);
    }

    // Steps land on hundredths and are not clamped here: the controller clamps what it is given.
    void stepping_data() {
        // An index into the desktop table, whose order tablesInOrder() pins down; reordering the
        // table changes which field a row steps.
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("result");
        // The step is 2, so 100 becomes 102 although the controller would stop at 100.
        QTest::newRow("size past 100") << 0 << 100.0 << 1 << 102.0;
        QTest::newRow("outline down") << 1 << 3.0 << -1 << 2.5;
        QTest::newRow("across past -40") << 2 << -40.0 << -1 << -41.0;
        QTest::newRow("height up") << 3 << 11.0 << 1 << 11.5;
        QTest::newRow("offset 0.1 + 0.05") << 4 << 0.1 << 1 << 0.15;
        QTest::newRow("offset past -1") << 4 << -1.0 << -1 << -1.05;
    }
    void stepping() {
        QFETCH(int, row);
        QFETCH(double, start);
        QFETCH(int, direction);
        QFETCH(double, result);
        const SubtitleStepperSpec& stepper = subtitleStepperSpecs(SubtitleEditorForm::desktop).at(row);
        const SubtitleStyle stepped = stepSubtitleField(setSubtitleField(SubtitleStyle(), stepper.field, start), stepper, direction);
        // QCOMPARE allows doubles a tiny relative difference, so 0.1 + 0.05 need not equal 0.15 to
        // the last bit.
        QCOMPARE(subtitleFieldValue(stepped, stepper.field), result);
    }

    void setRoundsToHundredthsOnly() {
        // 0.125 is 12.5 hundredths and becomes 13. Halves go away from zero, so -0.005 below
        // becomes -0.01, not 0.
        const SubtitleStyle style = setSubtitleField(SubtitleStyle(), SubtitleField::positionY, 0.125);
        QCOMPARE(style.positionY, 0.13);
        // 250 is far past the controller's limit and is kept, since setting only rounds.
        QCOMPARE(setSubtitleField(style, SubtitleField::fontSize, 250).fontSize, 250.0);
        QCOMPARE(setSubtitleField(style, SubtitleField::timeOffset, -0.005).timeOffsetSec, -0.01);
    }

    void tablesInOrder() {
        QStringList desktop, compact;
        for (const auto& stepper : subtitleStepperSpecs(SubtitleEditorForm::desktop)) desktop << subtitleFieldName(stepper.field);
        for (const auto& stepper : subtitleStepperSpecs(SubtitleEditorForm::compact)) compact << subtitleFieldName(stepper.field);
        QCOMPARE(desktop, (QStringList{u"fontSize"_s, u"outlineWidth"_s, u"positionX"_s, u"positionY"_s, u"timeOffset"_s}));
        // Both forms share one order, so an index means the same field in either. They differ in
        // detail: the compact offset steps by 0.1 where the desktop one steps by 0.05, and the
        // compact form has no quick picks.
        QCOMPARE(compact, desktop);
        QCOMPARE(subtitleStepperSpecs(SubtitleEditorForm::compact).at(4).step, 0.1);
        for (const auto& stepper : subtitleStepperSpecs(SubtitleEditorForm::compact)) QVERIFY(stepper.quickPicks.isEmpty());
        QCOMPARE(subtitleStepperSpecs(SubtitleEditorForm::desktop).at(3).quickPicks.at(0).value, 4.5);
        QCOMPARE(subtitleOutlineSwatches().at(1).spokenLabel, u"Viền xám đậm"_s);
        QCOMPARE(subtitleTextSwatches().at(2).spokenLabel, u"Vàng kim"_s);
    }

    void fontChoicesKeepAnUnlistedFamily() {
        // A listed family leaves the list as it is. An unlisted one is appended, which makes eight
        // with the style's own family last, so the editor can show it as selected.
        QCOMPARE(subtitleFontChoices(u"Arial"_s), subtitleFonts());
        const QStringList choices = subtitleFontChoices(u"Comic Neue"_s);
        QCOMPARE(choices.size(), 8);
        QCOMPARE(choices.last(), u"Comic Neue"_s);
    }

    void modes_data() {
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("infoOnly");
        QTest::addColumn<bool>("available");
        QTest::addColumn<SubtitleMode>("mode");
        QTest::newRow("shown, all lines") << true << false << true << SubtitleMode::full;
        QTest::newRow("shown, info only") << true << true << true << SubtitleMode::infoOnly;
        // The stored wish for info only counts only where such a file exists; otherwise the viewer
        // gets all lines.
        QTest::newRow("info only without a file reads full") << true << true << false << SubtitleMode::full;
        // Hidden wins over info only.
        QTest::newRow("hidden info only") << false << true << true << SubtitleMode::off;
        QTest::newRow("hidden") << false << false << false << SubtitleMode::off;
    }
    void modes() {
        QFETCH(bool, show);
        QFETCH(bool, infoOnly);
        QFETCH(bool, available);
        QFETCH(SubtitleMode, mode);
        SubtitleStyle style;
        style.show = show;
        style.infoOnly = infoOnly;
        QCOMPARE(currentSubtitleMode(style, available), mode);
        // Without an info file that mode is not offered, which leaves two.
        QCOMPARE(offeredSubtitleModes(available).size(), available ? 3 : 2);
        // Names must lead back to the mode they came from.
        QCOMPARE(subtitleModeNamed(subtitleModeName(mode)), mode);
    }
};

QTEST_GUILESS_MAIN(TestSubtitleEditor)
#include "tst_subtitle_editor.moc"
