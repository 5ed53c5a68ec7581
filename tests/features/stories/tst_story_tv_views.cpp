// The TV story pieces (text style, header, chips) and the TV reader's settings panel and audio bar over a
// scripted controller: the values each row steps through with Left, Right and OK, the rows shown with and
// without narration, the timeline's step and what the bar offers without narration.

#include "snippet_view.h"
#include "tv_story_snippets.h"

#include <QtQml/QQmlExpression>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Puts the TV story widgets in a real window, feeds them state and remote keys, and checks what
// they show and what they ask of the controller. A test builds a Stand over one QML snippet,
// writes its inputs as properties of the snippet's root, scripted controller or panel, and sends
// keys to the window. The widgets answer through callbacks that the snippet records in `calls` or
// writes back, and the test reads these with the items' own properties. Keys go to whichever item
// holds the focus, so focus has to be given before a key is sent. Each run of a test starts from a
// fresh Stand, so calls from one data row don't reach the next.
struct Stand {
    test::SnippetView view;

    // Waits for the window here, so a test can give focus and send keys as soon as it has its
    // Stand.
    explicit Stand(const QByteArray& qml, QSizeF size = {1280, 720})
        : view(qml, {.size = size, .overrides = std::vector<ProviderOverride>{}, .rootFillsWindow = true}) {
        QTest::qWaitForWindowExposed(&view.window());
    }

    // Null when the snippet's root has no property of this name: kTvStoryPieces has neither `fake`
    // nor `panel`, so its tests must not use these two.
    QObject* fake() const { return view.root()->property("fake").value<QObject*>(); }
    QObject* panel() const { return view.root()->property("panel").value<QObject*>(); }
    QStringList calls() const { return view.root()->property("calls").toStringList(); }
    // Logs the name it could not find, because the callers use the pointer at once and a null
    // alone would not say which item was missing.
    QQuickItem* item(const QString& name) {
        QQuickItem* found = view.findShown(name);
        if (!found) qWarning() << "not shown:" << name;
        return found;
    }
    // The quiet counterpart of item(), for rows that a test expects to be absent: an item that is
    // not found and one that is found but hidden both count as not visible.
    bool visible(const QString& name) {
        QQuickItem* found = view.findShown(name);
        return found && found->isVisible();
    }
    // Runs in the root's own QML context, so an expression can name the snippet's ids, such as
    // `root`, and the types it imports, such as StoryPieces. An expression that throws gives an
    // invalid QVariant, which toInt() reads as 0 and toBool() as false.
    QVariant evaluate(const QString& expression) {
        QQmlExpression run(qmlContext(view.root()), view.root(), expression);
        return run.evaluate();
    }
    // Focuses the named row and presses the keys on it; returns the values the row showed after each.
    QStringList press(const QString& row, const QList<Qt::Key>& keys) {
        QQuickItem* target = item(row);
        target->forceActiveFocus();
        QStringList shown;
        for (Qt::Key key : keys) {
            QTest::keyClick(&view.window(), key);
            // Read straight after the key with no retry, so a row must update its value while it
            // handles the key. Focus is given once, before the loop, so the row must also keep it
            // from key to key.
            shown.append(target->property("value").toString());
        }
        return shown;
    }
};

}  // namespace

class TestStoryTvViews : public QObject {
    Q_OBJECT

private slots:
    void tvStoryTextRaisesSmallSizes_data() {
        QTest::addColumn<QString>("size");
        // A QVariant, since the expected size is a number in some rows and a string in the last.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("12 → 16") << u"12"_s << QVariant(16);
        QTest::newRow("16") << u"16"_s << QVariant(16);
        QTest::newRow("28") << u"28"_s << QVariant(28);
        // The size is pasted into the expression as source text, so a string needs quotes of its
        // own: this row evaluates tvStoryText("big").size.
        QTest::newRow("not a number passes") << u"\"big\""_s << QVariant(u"big"_s);
    }
    void tvStoryTextRaisesSmallSizes() {
        QFETCH(QString, size);
        QFETCH(QVariant, expected);
        Stand stand(test::kTvStoryPieces);
        // Compared as text, so it does not matter whether QML hands the number back as an int or a
        // double: 12 is raised and must read "16" either way.
        QCOMPARE(stand.evaluate(u"StoryPieces.tvStoryText(%1).size"_s.arg(size)).toString(), expected.toString());
        // Without a fourth argument the weight is 400; the next line shows that a given weight
        // wins.
        QCOMPARE(stand.evaluate(u"StoryPieces.tvStoryText(12).weight"_s).toInt(), 400);
        QCOMPARE(stand.evaluate(u"StoryPieces.tvStoryText(12, \"#ff000000\", 1.5, 700).weight"_s).toInt(), 700);
    }

    // The subtitle and its 16 px gap come only with a subtitle; the back button ends the row either way.
    void aHeaderShowsItsSubtitleOnlyWhenGiven() {
        Stand stand(test::kTvStoryPieces);
        QQuickItem* plain = stand.view.find(u"plain-header"_s);
        QQuickItem* subtitled = stand.view.find(u"subtitled-header"_s);
        // Looks inside one header only, because the parts of both headers carry the same object
        // names and a search of the whole window could return the other header's part.
        auto child = [](QQuickItem* header, const QString& name) { return header->findChild<QQuickItem*>(name); };
        QTRY_VERIFY(child(subtitled, u"tv-story-subtitle"_s)->isVisible());
        QVERIFY(!child(plain, u"tv-story-subtitle"_s)->isVisible());
        QQuickItem* title = child(subtitled, u"tv-story-title"_s);
        QCOMPARE(child(subtitled, u"tv-story-subtitle"_s)->x(), title->x() + title->width() + 16);
        // Both headers are as wide as the root, so equal positions mean the subtitle does not push
        // the back button along.
        QCOMPARE(child(plain, u"tv-story-back"_s)->x(), child(subtitled, u"tv-story-back"_s)->x());
        QCOMPARE(child(plain, u"tv-story-back"_s)->property("label").toString(), u"Quay lại"_s);
    }

    // A chip without an action, or not enabled, cannot be focused, is skipped by the arrows and does nothing;
    // every chip speaks its label when it has no label of its own.
    void onlyAnEnabledChipWithAnActionTakesFocus() {
        Stand stand(test::kTvStoryPieces);
        for (const QString& name : {u"chip-no-action"_s, u"chip-disabled"_s}) {
            QQuickItem* chip = stand.item(name);
            // Forces the focus instead of stepping to the chip, so the check covers a direct
            // request as well as the arrows tested below.
            chip->forceActiveFocus();
            QVERIFY2(!chip->hasActiveFocus(), qPrintable(name));
            QCOMPARE(chip->property("semanticLabel").toString(), chip->property("label").toString());
        }
        QQuickItem* live = stand.item(u"chip-live"_s);
        QCOMPARE(live->property("semanticLabel").toString(), u"Bật"_s);
        stand.item(u"tv-story-back"_s)->forceActiveFocus();
        QVERIFY(stand.evaluate(u"KxFocus.stepFocusWithin(root, true)"_s).toBool());
        QQuickItem* focused = stand.view.window().activeFocusItem();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), u"chip-live"_s);  // past the two that cannot be focused
        QTest::keyClick(&stand.view.window(), Qt::Key_Return);
        QCOMPARE(stand.view.root()->property("taps").toInt(), 1);
    }

    void panelRowsStepThroughTheirValues_data() {
        QTest::addColumn<QString>("row");
        // Left invalid for the rows that start from the value the snippet already has.
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QStringList>("shown");
        using K = QList<Qt::Key>;
        // Six keys from 18 give 20, 22, 24, 26 and 28, and the sixth stays at 28; the second key
        // is OK, which steps up just as Right does.
        QTest::newRow("font up by 2, OK up, stops at 28")
            << u"tv-reader-font"_s << QVariant(18.0) << K{Qt::Key_Right, Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << QStringList{u"20"_s, u"22"_s, u"24"_s, u"26"_s, u"28"_s, u"28"_s};
        QTest::newRow("font stops at 14")
            << u"tv-reader-font"_s << QVariant(16.0) << K{Qt::Key_Left, Qt::Key_Left}
            << QStringList{u"14"_s, u"14"_s};
        // The rates go round at both ends, unlike the font size, which stops: Right from 2 shows
        // 0.75, written with a decimal comma.
        QTest::newRow("rate wraps right") << u"tv-reader-rate"_s << QVariant(2.0) << K{Qt::Key_Right}
                                          << QStringList{u"0,75×"_s};
        QTest::newRow("rate wraps left") << u"tv-reader-rate"_s << QVariant(0.75) << K{Qt::Key_Left}
                                         << QStringList{u"2×"_s};
        // The first Left shows "Tắt" (off), so auto-next starts on; with two choices the second
        // Left brings it back.
        QTest::newRow("auto next flips") << u"tv-reader-autonext"_s << QVariant() << K{Qt::Key_Left, Qt::Key_Left}
                                         << QStringList{u"Tắt"_s, u"Bật"_s};
        QTest::newRow("face") << u"tv-reader-face"_s << QVariant() << K{Qt::Key_Left}
                              << QStringList{u"Đơn cách"_s};
    }
    void panelRowsStepThroughTheirValues() {
        QFETCH(QString, row);
        QFETCH(QVariant, start);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QStringList, shown);
        Stand stand(test::kTvReaderPanelBar);
        // The font size belongs to the panel and the rate to the controller, so each start value
        // is written where its row reads it. The snippet's callbacks store every new value there
        // too, which lets the next key step on from it.
        if (row == u"tv-reader-font"_s) stand.panel()->setProperty("fontSize", start);
        if (row == u"tv-reader-rate"_s) stand.fake()->setProperty("rate", start);
        QCOMPARE(stand.press(row, keys), shown);
    }

    // Off → 15 → 30 → 60 → off on Right, the other way on Left.
    void theSleepRowCyclesItsChoices_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("calls");
        // The calls are listed in key order, Right's first: from off, Right asks for 15 and Left
        // goes round to 60.
        QTest::newRow("off") << 0 << u"Tắt"_s << QStringList{u"sleep 15"_s, u"sleep 60"_s};
        QTest::newRow("15") << 15 << u"15 phút"_s << QStringList{u"sleep 30"_s, u"sleep 0"_s};
        QTest::newRow("30") << 30 << u"30 phút"_s << QStringList{u"sleep 60"_s, u"sleep 15"_s};
        QTest::newRow("60") << 60 << u"60 phút"_s << QStringList{u"sleep 0"_s, u"sleep 30"_s};
    }
    void theSleepRowCyclesItsChoices() {
        QFETCH(int, minutes);
        QFETCH(QString, shown);
        QFETCH(QStringList, calls);
        Stand stand(test::kTvReaderPanelBar);
        stand.fake()->setProperty("sleepMinutes", minutes);
        // The shown text is the same after both keys, because the controller only records the call
        // and keeps its sleepMinutes. Both keys therefore step from the same start: with 15 set,
        // Right asks for 30 and Left for 0.
        QCOMPARE(stand.press(u"tv-reader-sleep"_s, {Qt::Key_Right, Qt::Key_Left}), QStringList({shown, shown}));
        QCOMPARE(stand.calls(), calls);
    }

    void panelRowsFollowTheNarration_data() {
        QTest::addColumn<bool>("hasAudio");
        QTest::addColumn<int>("voices");
        QTest::addColumn<QStringList>("rows");
        const QStringList text{u"font"_s, u"face"_s, u"weight"_s, u"textcolor"_s, u"theme"_s};
        // Two voices are present here, so this row shows that the voice row stays away without
        // narration however many recordings there are.
        QTest::newRow("no narration") << false << 2 << text;
        QTest::newRow("one voice") << true << 1 << text + QStringList{u"rate"_s, u"sleep"_s, u"autonext"_s};
        QTest::newRow("two voices") << true << 2 << text + QStringList{u"rate"_s, u"voice"_s, u"sleep"_s, u"autonext"_s};
    }
    void panelRowsFollowTheNarration() {
        QFETCH(bool, hasAudio);
        QFETCH(int, voices);
        QFETCH(QStringList, rows);
        Stand stand(test::kTvReaderPanelBar);
        stand.view.root()->setProperty("hasAudio", hasAudio);
        // Assigns a new array, since changing a QML array in place sends no change signal and the
        // panel would keep its old rows. The snippet starts with two voices, so that case needs no
        // setup.
        if (voices == 1) stand.evaluate(u"fake.voices = [fake.voices[0]]"_s);
        QStringList shown;
        // The order of the result comes from this list, so the comparison tells which rows are
        // shown, not how they are placed.
        for (const QString& row : {u"font"_s, u"face"_s, u"weight"_s, u"textcolor"_s, u"theme"_s, u"rate"_s, u"voice"_s,
                                   u"sleep"_s, u"autonext"_s})
            if (stand.visible(u"tv-reader-"_s + row)) shown.append(row);
        QCOMPARE(shown, rows);
    }

    // A voice step goes to the next recording's key, round to the first.
    void theVoiceRowCyclesTheRecordings() {
        Stand stand(test::kTvReaderPanelBar);
        // The snippet records the choice but leaves the current voice at bac-nam, so both keys
        // start from the first of two recordings: Right moves on to bac-nu, and Left goes round
        // the end to the same one.
        stand.press(u"tv-reader-voice"_s, {Qt::Key_Right, Qt::Key_Left});
        QCOMPARE(stand.calls(), QStringList({u"voice bac-nu"_s, u"voice bac-nu"_s}));
    }

    void theTimelineStepsByAShareOfTheChapter_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("calls");
        // The step is no single fraction of the total: 15000 is a sixteenth of 240000, while the
        // next row's 180000 is a twentieth of 3600000.
        QTest::newRow("4 minutes: 15 s") << 240000.0 << QStringList{u"skip 15000"_s, u"skip -15000"_s};
        QTest::newRow("1 hour: 3 minutes") << 3600000.0 << QStringList{u"skip 180000"_s, u"skip -180000"_s};
        QTest::newRow("no total: keys pass") << 0.0 << QStringList{};
    }
    void theTimelineStepsByAShareOfTheChapter() {
        QFETCH(double, total);
        QFETCH(QStringList, calls);
        Stand stand(test::kTvReaderPanelBar);
        stand.fake()->setProperty("total", total);
        stand.item(u"tv-reader-timeline"_s)->forceActiveFocus();
        QTest::keyClick(&stand.view.window(), Qt::Key_Right);
        QTest::keyClick(&stand.view.window(), Qt::Key_Left);
        QCOMPARE(stand.calls(), calls);
        // Pressed after the skips are compared, so that list holds the arrows' calls alone. OK
        // asks for play in the row without a total too.
        QTest::keyClick(&stand.view.window(), Qt::Key_Return);
        QCOMPARE(stand.calls().last(), u"play"_s);
    }

    // Without narration the bar offers only the chapter buttons; OK on a loading timeline does nothing.
    void theBarWithoutNarrationHasOnlyTheChapterButtons() {
        Stand stand(test::kTvReaderPanelBar);
        // Drops the ten characters of "tv-reader-" from each name and keeps the order of its own
        // list, so the result says what is visible, not where.
        auto shown = [&] {
            QStringList names;
            for (const QString& name : {u"tv-reader-timeline"_s, u"tv-reader-prev"_s, u"tv-reader-back15"_s,
                                        u"tv-reader-play"_s, u"tv-reader-fwd15"_s, u"tv-reader-next"_s})
                if (stand.visible(name)) names.append(name.mid(10));
            return names;
        };
        QCOMPARE(shown(), QStringList({u"timeline"_s, u"prev"_s, u"back15"_s, u"play"_s, u"fwd15"_s, u"next"_s}));
        stand.fake()->setProperty("loading", true);
        stand.item(u"tv-reader-timeline"_s)->forceActiveFocus();
        QTest::keyClick(&stand.view.window(), Qt::Key_Return);
        // Nothing else has been pressed in this test, so the list must still be empty.
        QCOMPARE(stand.calls(), QStringList());
        QVERIFY(!stand.item(u"tv-reader-play"_s)->isEnabled());
        // Loading is still on here, and the buttons for the recording must go all the same.
        stand.view.root()->setProperty("hasAudio", false);
        QCOMPARE(shown(), QStringList({u"prev"_s, u"next"_s}));
    }
};

QTEST_MAIN(TestStoryTvViews)
#include "tst_story_tv_views.moc"
