// The subtitle panel and the preview over a real style controller and database file: what the panel
// offers for each episode kind, the steppers at their limits, the reset, the font list, the swatches, the
// modes, and what the preview draws for a mode, a box and an episode that keeps its own subtitles.

#include "subtitle_stand.h"
#include "visible_item.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The two flags are written into the QML as literals, so they are fixed from the first frame.
// closes counts the closed signal, as the panel itself keeps no trace of it.
QByteArray panel(bool canStyle, bool infoOnlyAvailable) {
    return QByteArray(R"(
import QtQuick
import Tavirelo
SubtitleSettingsPanel {
    property int closes: 0
    width: 420
    canStyle: %1
    infoOnlyAvailable: %2
    onClosed: closes++
}
)").replace("%1", canStyle ? "true" : "false").replace("%2", infoOnlyAvailable ? "true" : "false");
}

// The size matters to the expected numbers: the text's bottom is a share of this height of 1080.
QByteArray preview(bool canStyle, bool infoOnlyAvailable) {
    return QByteArray(R"(
import QtQuick
import Tavirelo
SubtitlePreviewOverlay {
    width: 1920
    height: 1080
    canStyle: %1
    infoOnlyAvailable: %2
}
)").replace("%1", canStyle ? "true" : "false").replace("%2", infoOnlyAvailable ? "true" : "false");
}

// A shown item by name, through the visual tree (a Repeater's items are not its QObject children).
QQuickItem* shownItem(test::SnippetView& view, const QString& name) { return test::findVisibleItem(view.root(), name); }

// Presses a kit button (or a plain button of the panel) the way its click does.
void press(QQuickItem* button) {
    // QFAIL leaves press() only. The test is marked as failed but goes on, so its later checks may
    // fail as well.
    if (!button) QFAIL("no such button");
    // Goes through the item's own activate() when it has one and otherwise through clicked. No
    // mouse event is sent, so a test does not depend on where the button lies or whether it is
    // scrolled into view.
    if (button->metaObject()->indexOfMethod("activate()") >= 0) QMetaObject::invokeMethod(button, "activate");
    else QMetaObject::invokeMethod(button, "clicked");
}

// The row must be a stepper that is shown, with its value text visible inside it.
QString valueOf(QQuickItem* row) { return test::findVisibleItem(row, u"stepper-value"_s)->property("text").toString(); }

}  // namespace

// Each test stores a style, loads the QML over it, waits until the panel has read it, then finds
// items by name and presses them. A press travels through the controller to the database and back
// to the panel, each at its own time, so results are polled with QTRY and the plain checks follow
// once something has been waited for.
class TestSubtitlePanel : public QObject {
    Q_OBJECT

    // Waits for the panel to have read the stored style.
    static bool loaded(test::SnippetView& view) {
        // Gives false when the time runs out, so callers wrap it in QVERIFY. Looking for steppers
        // or notes before this would find nothing and let the checks for absence pass too early.
        return QTest::qWaitFor([&] { return shownItem(view, u"subtitle-panel-desktop"_s) != nullptr; });
    }

private slots:
    // Whatever the mode, an episode that keeps its own subtitles offers only the modes and the note.
    void noEditorWithoutRestyling_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("full") << "{'show':true}";
        QTest::newRow("info only") << "{'show':true,'infoOnly':true}";
        QTest::newRow("off") << "{'show':false}";
    }
    void noEditorWithoutRestyling() {
        QFETCH(QString, stored);
        // Restyling is off but an info file is there, which is why the info-only mode must still
        // be offered.
        test::SubtitleStand stand(panel(false, true), stored, {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        QVERIFY(shownItem(view, u"subtitle-mkv-note"_s));
        QVERIFY(shownItem(view, u"subtitle-mode-infoOnly"_s));
        QVERIFY(!shownItem(view, u"stepper-fontSize"_s));
        QVERIFY(!shownItem(view, u"subtitle-reset"_s));
    }

    // The stored style asks for info only, but the episode has no such file. The panel then
    // selects the full mode, says why, and keeps the editor, since dialogue is what will be shown.
    void infoOnlyWithoutSeparateFileReadsFull() {
        test::SubtitleStand stand(panel(true, false), "{'show':true,'infoOnly':true}", {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        QVERIFY(!shownItem(view, u"subtitle-mode-infoOnly"_s));
        QVERIFY(shownItem(view, u"subtitle-mode-full"_s)->property("selected").toBool());
        QVERIFY(!shownItem(view, u"subtitle-mode-off"_s)->property("selected").toBool());
        QVERIFY(shownItem(view, u"subtitle-info-only-unavailable"_s));
        QVERIFY(!shownItem(view, u"subtitle-mkv-note"_s));
        QVERIFY(shownItem(view, u"stepper-fontSize"_s));
    }

    void modesWriteTheStyle() {
        test::SubtitleStand stand(panel(true, true), std::nullopt, {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        // Checked before the press, so that the note found afterwards is known to come from the
        // change of mode.
        QVERIFY(!shownItem(view, u"subtitle-info-only-note"_s));
        press(shownItem(view, u"subtitle-mode-infoOnly"_s));
        QTRY_VERIFY(shownItem(view, u"subtitle-mode-infoOnly"_s)->property("selected").toBool());
        QVERIFY(shownItem(view, u"subtitle-info-only-note"_s));
        // Restyling is allowed here; the steppers go because info-only mode shows no dialogue to
        // style.
        QVERIFY(!shownItem(view, u"stepper-fontSize"_s));
        press(shownItem(view, u"subtitle-mode-off"_s));
        QTRY_VERIFY(!view.root()->property("style").toMap().value(u"show"_s).toBool());
        // The panel's own style changes first and the file follows. An empty store reads as an
        // empty text, so polling goes on until the write has landed.
        QTRY_VERIFY(stand.stored().value_or(QString()).contains(u"\"show\":false"_s));
    }

    // The buttons ask for the value beyond the limit; the controller keeps the limit.
    void steppers_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The button asks for 100 + 2 = 102 and the controller brings it back to 100. The offset
        // row does the same at the other end: -1 - 0.05 = -1.05 ends at -1.
        QTest::newRow("+ at 100 px") << "{'fontSize':100}" << "stepper-fontSize" << "stepper-plus" << "100 px" << "100 px";
        QTest::newRow("+ at 72 px") << "{}" << "stepper-fontSize" << "stepper-plus" << "72 px" << "74 px";
        QTest::newRow("− at -1 s") << "{'timeOffsetSec':-1}" << "stepper-timeOffset" << "stepper-minus" << "-1,0 s" << "-1,0 s";
        QTest::newRow("− at 0 s") << "{}" << "stepper-timeOffset" << "stepper-minus" << "0,0 s" << "-0,05 s";
        // A quick pick sets its value outright instead of stepping from 11.
        QTest::newRow("pick Thấp") << "{}" << "stepper-positionY" << "stepper-pick" << "11%" << "4,5%";
    }
    void steppers() {
        QFETCH(QString, stored);
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QString, before);
        QFETCH(QString, after);
        test::SubtitleStand stand(panel(true, true), stored, {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        auto* stepper = shownItem(view, row);
        QVERIFY(stepper);
        QCOMPARE(valueOf(stepper), before);
        press(test::findVisibleItem(stepper, button));
        // Where the text should not change, waiting for it would succeed at once, before the press
        // had any effect. Those rows rely on the wait for the stored style below.
        if (before != after) QTRY_COMPARE(valueOf(shownItem(view, row)), after);
        // The controller's write stores the whole style, which the fixtures never are.
        QTRY_VERIFY(stand.stored().value_or(QString()).contains(u"fontFamily"_s));
        // Read again after the write, so a row at its limit is checked once the controller has
        // dealt with the press.
        QCOMPARE(valueOf(shownItem(view, row)), after);
    }

    void resetReturnsToTheDefault() {
        // Three fields away from their defaults, so that a reset of the size alone would not pass.
        test::SubtitleStand stand(panel(true, true), "{'fontSize':40,'color':'#FFE45C','positionX':-12}", {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        QCOMPARE(valueOf(shownItem(view, u"stepper-fontSize"_s)), u"40 px"_s);
        press(shownItem(view, u"subtitle-reset"_s));
        QTRY_COMPARE(valueOf(shownItem(view, u"stepper-fontSize"_s)), u"72 px"_s);
        QCOMPARE(valueOf(shownItem(view, u"stepper-positionX"_s)), u"0%"_s);
        QVERIFY(shownItem(view, u"swatch-#FFFFFF-Màu chữ"_s)->property("selected").toBool());
        QVERIFY(shownItem(view, u"subtitle-mode-full"_s)->property("selected").toBool());
        // Reset removes the stored entry instead of writing the default values into it.
        QTRY_VERIFY(!stand.stored().has_value());
        press(shownItem(view, u"subtitle-done"_s));
        QCOMPARE(view.root()->property("closes").toInt(), 1);
    }

    // The font list depends on the style: a family it does not know is added at the end for as
    // long as it is the chosen one.
    void unlistedFamilyIsTheSelectedEighthEntry() {
        test::SubtitleStand stand(panel(true, true), "{'fontFamily':'Comic Neue'}", {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        QObject* fonts = shownItem(view, u"subtitle-font-dropdown"_s);
        QCOMPARE(fonts->property("count").toInt(), 8);
        // The last of eight entries, counted from zero.
        QCOMPARE(fonts->property("currentIndex").toInt(), 7);
        QCOMPARE(fonts->property("currentText").toString(), u"Comic Neue"_s);
        // Choosing Arial, the second entry, also drops the added family, so the count goes from
        // eight back to seven.
        QMetaObject::invokeMethod(fonts, "activated", Q_ARG(int, 1));
        QTRY_COMPARE(fonts->property("currentText").toString(), u"Arial"_s);
        QCOMPARE(fonts->property("count").toInt(), 7);
    }

    void swatchesFollowTheStyle() {
        test::SubtitleStand stand(panel(true, true), "{'color':'#123456','outlineColor':'#3a3a3a'}", {420, 700});
        auto& view = stand.view();
        QVERIFY(loaded(view));
        // Tries the colours of both rows under the given row's label; a colour that row does not
        // have is simply not found. Returning the list of names also shows up a second selected
        // swatch.
        const auto selectedIn = [&](const QString& row) {
            QStringList names;
            for (const QString color : {u"#FFFFFF"_s, u"#FFE45C"_s, u"#E9C04F"_s, u"#6BD34E"_s, u"#7FD3FF"_s, u"#000000"_s,
                                        u"#3A3A3A"_s, u"#0A2A4A"_s, u"#4A0A0A"_s}) {
                const QString name = u"swatch-"_s + color + row;
                if (QQuickItem* swatch = shownItem(view, name); swatch && swatch->property("selected").toBool()) names << name;
            }
            return names;
        };
        // #123456 is none of the offered colours, so no text swatch may claim it. The outline
        // colour is stored in lower case and must still match its swatch.
        QCOMPARE(selectedIn(u"-Màu chữ"_s), QStringList());
        QCOMPARE(selectedIn(u"-Màu viền"_s), QStringList{u"swatch-#3A3A3A-Màu viền"_s});
        press(shownItem(view, u"swatch-#7FD3FF-Màu chữ"_s));
        QTRY_COMPARE(selectedIn(u"-Màu chữ"_s), QStringList{u"swatch-#7FD3FF-Màu chữ"_s});
    }

    // In info-only mode there is no dialogue to preview where that mode is offered.
    void previewDrawsPerMode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("infoOnlyAvailable");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("full") << "{}" << true << true;
        QTest::newRow("info only, offered") << "{'infoOnly':true}" << true << false;
        // Info only is not offered, so the style counts as full and the sample is drawn, as in the
        // panel.
        QTest::newRow("info only, not offered") << "{'infoOnly':true}" << false << true;
        QTest::newRow("off") << "{'show':false}" << true << false;
    }
    void previewDrawsPerMode() {
        QFETCH(QString, stored);
        QFETCH(bool, infoOnlyAvailable);
        QFETCH(bool, drawn);
        test::SubtitleStand stand(preview(true, infoOnlyAvailable), stored, {1920, 1080});
        auto& view = stand.view();
        // Polled because the default look shows first: in the two undrawn rows a sample may be
        // there until the stored style arrives.
        QTRY_COMPARE(shownItem(view, u"subtitle-preview-sample"_s) != nullptr, drawn);
    }

    // The default height is 11%, and 11% of 1080 is 118.8, so the text ends 118.8 above the lower
    // edge.
    void previewPlacesTheSample_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("canStyle");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<double>("textBottom");
        QTest::addColumn<int>("shadows");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QColor>("color");
        QTest::newRow("default") << "{}" << true << 52 << 1080 - 118.8 << 16 << false << false << QColor(Qt::white);
        // The box replaces the outline, so its row expects no shadows where the default has 16.
        QTest::newRow("a half-opaque box") << "{'backgroundOpacity':0.5}" << true << 52 << 1080 - 118.8 << 0 << true
                                           << false << QColor(Qt::white);
        // An outline of width 0 draws no shadows either, but brings no box.
        QTest::newRow("no outline") << "{'outlineWidth':0,'color':'#FFE45C'}" << true << 52 << 1080 - 118.8 << 0 << false
                                    << false << QColor(0xFF, 0xE4, 0x5C);
        // The stored size, colour and height must all be ignored. A height of 50% would put the
        // text's bottom at 540.
        QTest::newRow("own subtitles: the default look and the note")
            << "{'fontSize':30,'color':'#FFE45C','positionY':50}" << false << 52 << 1080 - 118.8 << 16 << false << true
            << QColor(Qt::white);
    }
    void previewPlacesTheSample() {
        QFETCH(QString, stored);
        QFETCH(bool, canStyle);
        QFETCH(int, pixelSize);
        QFETCH(double, textBottom);
        QFETCH(int, shadows);
        QFETCH(bool, box);
        QFETCH(bool, note);
        QFETCH(QColor, color);
        test::SubtitleStand stand(preview(canStyle, true), stored, {1920, 1080});
        auto& view = stand.view();
        // The stored style arrives after the first frame; until then the default look shows.
        auto* sample = shownItem(view, u"subtitle-preview-sample"_s);
        // In the rows with a changed look the box, the shadow count or the colour differs from the
        // default, so once these three match, the stored style has arrived and the font size can
        // be compared without waiting.
        QTRY_COMPARE(shownItem(view, u"subtitle-preview-box"_s) != nullptr, box);
        QTRY_COMPARE(shownItem(view, u"subtitle-preview-shadows"_s)->property("count").toInt(), shadows);
        QTRY_COMPARE(sample->property("color").value<QColor>(), color);
        QCOMPARE(sample->property("font").value<QFont>().pixelSize(), pixelSize);
        // The column lays itself out at the next frame.
        QTRY_VERIFY(std::abs(view.rectOf(u"subtitle-preview-sample"_s).bottom() - textBottom) < 0.01);
        QCOMPARE(shownItem(view, u"subtitle-preview-note"_s) != nullptr, note);
    }
};

// The views need a GUI application, so the guiless main of the other tests will not do here.
QTEST_MAIN(TestSubtitlePanel)
#include "tst_subtitle_panel.moc"
