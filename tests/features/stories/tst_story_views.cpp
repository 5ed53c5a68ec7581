// The audio bar over a scripted controller (what it shows without a recording, seeking by tap and by drag,
// the loading play button, the speed, sleep and auto-next menus, the error line), the look sheet (the
// size held within its range, choices handed to the reader, swatches on the current theme), the part picker,
// and voice names and part titles with markup shown as they stand.

#include "literal_text.h"
#include "snippet_view.h"
#include "story_view_snippets.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Drives the story audio bar, look sheet, page bar and part picker with the mouse, and checks what
// they show and hand on. A test sets state on the scripted controller, the sheet or the snippet's
// root, then clicks items found by object name. The widget answers through the controller or a
// callback, and the snippet keeps the answers in lists on its root, such as `calls`, `sizes` and
// `pages`, which the test compares. The constructor does not wait for the window, so a test that
// clicks must first wait for it to be exposed. Menus and sheets take time to open, so their
// entries are polled for before use.
struct Stand {
    test::SnippetView view;

    explicit Stand(const QByteArray& qml, QSizeF size = {520, 200})
        : view(qml, {.size = size, .overrides = std::vector<ProviderOverride>{}, .rootFillsWindow = true}) {}

    // Null unless the snippet's root has this property; the same goes for sheet(), which is used
    // with the look sheet's snippet only.
    QObject* fake() const { return view.root()->property("fake").value<QObject*>(); }
    QObject* sheet() const { return view.root()->property("sheet").value<QObject*>(); }
    QStringList calls() const { return view.root()->property("calls").toStringList(); }
    // The name must match a property the controller declares: for an unknown name QObject adds a
    // dynamic property instead, and no binding of the bar would see the value.
    void set(const char* name, const QVariant& value) { fake()->setProperty(name, value); }
    // The item must be present, as the result of the search is used unchecked; menuText() is the
    // one to use for an entry that may not be there yet.
    QString text(const QString& name) { return view.findShown(name)->property("text").toString(); }
    QPoint centre(const QString& name) { return view.rectOf(name).center().toPoint(); }
    void click(const QString& name) { view.click(name); }
    // Opens a menu of the bar and chooses the entry of that value.
    void choose(const QString& button, const QString& value) {
        // The menu's entries can be found only some time after this click, hence the wait below.
        // An entry's name ends in its value, so "1.25" is looked up as story-audio-menu-1.25.
        click(button);
        QTRY_VERIFY(view.findShown(u"story-audio-menu-"_s + value));
        click(u"story-audio-menu-"_s + value);
    }
    // Gives an empty string while the entry is missing, so QTRY_COMPARE can poll it as the menu
    // opens.
    QString menuText(const QString& value) {
        QQuickItem* entry = view.findShown(u"story-audio-menu-"_s + value);
        return entry ? entry->property("label").toString() : QString();
    }
};

}  // namespace

class TestStoryViews : public QObject {
    Q_OBJECT

private slots:
    void withoutARecordingTheStripIsInert() {
        Stand stand(test::kStoryAudioBar);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // With no current voice the button falls back to the general word "Giọng", and the missing
        // total reads as zero.
        QCOMPARE(stand.text(u"story-audio-voice-label"_s), u"Giọng"_s);
        QCOMPARE(stand.text(u"story-audio-total"_s), u"0:00"_s);
        // With a total of zero there is no place to seek to, so the click must leave no call
        // behind.
        stand.click(u"story-audio-slider"_s);
        QCOMPARE(stand.calls(), QStringList());
        // The row is part of the bar even without an error and is only hidden, so the search still
        // finds it.
        QVERIFY(!stand.view.findShown(u"story-audio-error-row"_s)->isVisible());
    }

    void aDragShowsThePlaceAndSeeksOnceOnRelease() {
        Stand stand(test::kStoryAudioBar);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.set("total", 600'000);
        stand.set("position", 60'000);
        stand.set("currentLabel", u"Bắc nữ"_s);
        QQuickItem* timeline = stand.view.findShown(u"story-audio-timeline"_s);
        // 60000 ms is one minute; the label starts at the controller's position, which gives the
        // drag something to differ from.
        QCOMPARE(timeline->property("hiltLabel").toString(), u"1:00"_s);
        const QRectF strip = stand.view.rectOf(u"story-audio-slider"_s);
        const int y = int(strip.center().y());
        QTest::mousePress(&stand.view.window(), Qt::LeftButton, {}, QPoint(int(strip.left() + strip.width() * 0.4), y));
        // Moves in several steps, because Qt takes a press for a drag only after the pointer has
        // gone past a threshold.
        for (double at : {0.5, 0.6, 0.8})
            QTest::mouseMove(&stand.view.window(), QPoint(int(strip.left() + strip.width() * at), y));
        QVERIFY(timeline->property("hiltLabel").toString() != u"1:00"_s);
        QCOMPARE(stand.text(u"story-audio-voice-label"_s), u"Bắc nữ"_s);
        // Still empty after three moves: the place under the pointer is only shown, and the
        // controller hears of it on release.
        QCOMPARE(stand.calls(), QStringList());
        QTest::mouseRelease(&stand.view.window(), Qt::LeftButton, {}, QPoint(int(strip.left() + strip.width() * 0.8), y));
        QCOMPARE(stand.calls().size(), 1);
        QVERIFY(stand.calls().first().startsWith(u"seek "_s));
        // Skips the five characters of "seek " to read the milliseconds. Four fifths of 600000 is
        // 480000, and the looser bound leaves room for the strip's margins, yet a seek to the 0.6
        // stop, about 360000, would fail.
        QVERIFY(stand.calls().first().mid(5).toInt() > 400'000);
        QCOMPARE(timeline->property("hiltLabel").toString(), u"1:00"_s);  // back to the controller's place
    }

    void whileLoadingPlayIsASpinnerAndTheRestStaysActive() {
        Stand stand(test::kStoryAudioBar);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.set("total", 600'000);
        stand.set("loading", true);
        QVERIFY(stand.view.findShown(u"story-audio-spinner"_s)->isVisible());
        // This click must not be recorded, so the list compared below holds the two skips and
        // nothing before them.
        stand.click(u"story-audio-play"_s);
        stand.click(u"story-audio-back15"_s);
        stand.click(u"story-audio-fwd15"_s);
        QCOMPARE(stand.calls(), QStringList({u"skip -15000"_s, u"skip 15000"_s}));
        stand.set("loading", false);
        // The same button works again once loading ends, so the block lasts no longer than the
        // state.
        stand.click(u"story-audio-play"_s);
        QCOMPARE(stand.calls().last(), u"play"_s);
        // The entry is named with a decimal point, while the bar's face writes the same speed with
        // a comma.
        stand.choose(u"story-audio-rate"_s, u"1.25"_s);
        QCOMPARE(stand.calls().last(), u"rate 1.25"_s);
    }

    void speedFace_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("face");
        // The decimals are written with a comma and left out for a whole number, so 2.0 gives
        // "2×".
        QTest::newRow("1.25") << 1.25 << u"1,25×"_s;
        QTest::newRow("2.0") << 2.0 << u"2×"_s;
    }
    void speedFace() {
        QFETCH(double, rate);
        QFETCH(QString, face);
        Stand stand(test::kStoryAudioBar);
        stand.set("rate", rate);
        QCOMPARE(stand.text(u"story-audio-rate-label"_s), face);
    }

    void sleepAndAutoNextMenu() {
        Stand stand(test::kStoryAudioBar, {520, 420});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.set("sleepMinutes", 15);
        stand.set("sleepLeft", 30'000);  // started 14:30 ago
        stand.click(u"story-audio-more"_s);
        // The time left is shown in minutes: 30000 ms, half a minute, reads as 1 and not 0, and
        // the 890000 ms set further down, about 14.8 minutes, reads as 15.
        QTRY_COMPARE(stand.menuText(u"sleep-off"_s), u"Hủy hẹn giờ (còn 1 phút)"_s);
        stand.click(u"story-audio-menu-sleep-off"_s);
        // Cancelling is the same call as setting a timer, with zero minutes.
        QCOMPARE(stand.calls().last(), u"sleep 0"_s);
        stand.set("sleepLeft", 890'000);  // started 10 s ago
        // A timer of 15 minutes is still set, so this picks a new length while one is running.
        stand.choose(u"story-audio-more"_s, u"sleep-30"_s);
        QCOMPARE(stand.calls().last(), u"sleep 30"_s);
        stand.click(u"story-audio-more"_s);
        QTRY_COMPARE(stand.menuText(u"sleep-off"_s), u"Hủy hẹn giờ (còn 15 phút)"_s);
        // The menu is already open from the check above, so the entry is clicked directly; that
        // pick closes it, and the next line has to open it again.
        stand.click(u"story-audio-menu-auto"_s);
        stand.choose(u"story-audio-more"_s, u"auto"_s);
        // The same entry gives false and then true, so the first choice must have reached the bar
        // before the second was made.
        QCOMPARE(stand.view.root()->property("autoNextChoices").toList(), QVariantList({false, true}));
    }

    void voiceMenuAndErrorLine() {
        Stand stand(test::kStoryAudioBar, {520, 420});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // Each recording has a key and a label. The key names the menu entry and goes to the
        // controller, while the label is only for show.
        stand.set("voices", QVariantList{QVariantMap{{u"voice"_s, u"bac-nam"_s}, {u"label"_s, u"Bắc nam"_s}},
                                         QVariantMap{{u"voice"_s, u"bac-nu"_s}, {u"label"_s, u"Bắc nữ"_s}}});
        stand.set("currentVoice", u"bac-nam"_s);
        stand.choose(u"story-audio-voice"_s, u"bac-nu"_s);
        QCOMPARE(stand.calls().last(), u"voice bac-nu"_s);
        stand.set("errorText", u"Không phát được audio. Kiểm tra mạng rồi thử lại."_s);
        // Setting the text is enough to bring up the row; no separate error flag is set.
        QTRY_VERIFY(stand.view.findShown(u"story-audio-error-row"_s)->isVisible());
        QCOMPARE(stand.text(u"story-audio-error"_s), u"Không phát được audio. Kiểm tra mạng rồi thử lại."_s);
        stand.click(u"story-audio-retry"_s);
        QCOMPARE(stand.calls().last(), u"retry"_s);
    }

    // Voice names and part titles come from the service: markup in them is text, on the bar, in its voice
    // menu and in the part picker.
    void namesWithMarkupShowAsTheyStand_data() {
        // Both names are strings that a QML Text takes for styled text under its default format,
        // so a label left on that default would draw a picture or bold letters instead of the
        // characters.
        QTest::addColumn<QString>("name");
        QTest::newRow("an image") << u"<img src=https://127.0.0.1:9/anh.png width=300 height=300>"_s;
        QTest::newRow("bold") << u"<b>x</b>"_s;
    }
    void namesWithMarkupShowAsTheyStand() {
        QFETCH(QString, name);
        Stand bar(test::kStoryAudioBar, {520, 420});
        QVERIFY(QTest::qWaitForWindowExposed(&bar.view.window()));
        bar.set("voices", QVariantList{QVariantMap{{u"voice"_s, u"v1"_s}, {u"label"_s, name}}});
        bar.set("currentVoice", u"v1"_s);
        bar.set("currentLabel", name);
        bar.click(u"story-audio-voice"_s);
        QTRY_VERIFY(bar.view.findShown(u"story-audio-menu-v1"_s));
        QCOMPARE(test::shownTextsHolding(bar.view.window().contentItem(), name).size(), 2);  // the bar's label, the entry

        // The bar stays alive with its menu open, because its two texts are collected again below
        // together with the picker's.
        Stand picker(test::kStoryPartPicker, {420, 600});
        picker.view.root()->setProperty("firstTitle", name);
        QVERIFY(QTest::qWaitForWindowExposed(&picker.view.window()));
        QMetaObject::invokeMethod(picker.view.root(), "pick");
        QTRY_VERIFY(picker.view.findShown(u"story-part-q1"_s));
        QList<QQuickItem*> texts = test::shownTextsHolding(bar.view.window().contentItem(), name);
        texts += test::shownTextsHolding(picker.view.window().contentItem(), name);
        // Two texts from the bar and one from the picker. The count also keeps the loop below from
        // passing on an empty list.
        QCOMPARE(texts.size(), 3);
        for (QQuickItem* text : texts) QVERIFY2(test::drawsLiterally(text), qPrintable(text->property("text").toString()));
    }

    void lookSheetHoldsTheSizeAndHandsOnChoices() {
        Stand stand(test::kStoryLookSheet, {420, 760});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.sheet()->setProperty("fontSize", 28);
        stand.click(u"story-font-up"_s);
        stand.sheet()->setProperty("fontSize", 14);
        stand.click(u"story-font-down"_s);
        // Both clicks come at an end of the range, up from 28 and down from 14. The sheet still
        // reports a size each time, but one held at the limit.
        QCOMPARE(stand.view.root()->property("sizes").toList(), QVariantList({28.0, 14.0}));

        QQuickItem* white = stand.view.findShown(u"story-textcolor-trang"_s);
        // Kept from before the theme changes, so the later comparison can show that the swatch
        // took a new colour.
        const QColor dark = white->property("fill").value<QColor>();
        stand.click(u"story-theme-sepia"_s);
        const QVariantMap style = stand.sheet()->property("readerStyle").toMap();
        QCOMPARE(style.value(u"theme"_s).toString(), u"sepia"_s);
        // The face was not touched, so choosing a theme must replace that one entry of the style
        // and keep the others.
        QCOMPARE(style.value(u"face"_s).toString(), u"macDinh"_s);
        // The swatch shows its colour as it looks on the chosen theme, not a fixed white. QColor
        // ignores the alpha of a plain RGB number, so this value is opaque.
        QCOMPARE(white->property("fill").value<QColor>(), QColor(0xF4ECD8));
        QVERIFY(dark != QColor(0xF4ECD8));
        QVERIFY(stand.view.findShown(u"story-theme-sepia"_s)->property("selected").toBool());
        QVERIFY(!stand.view.findShown(u"story-theme-toi"_s)->property("selected").toBool());
        stand.click(u"story-face-donCach"_s);
        QCOMPARE(stand.sheet()->property("readerStyle").toMap().value(u"face"_s).toString(), u"donCach"_s);
    }

    void pagerOfOnePageIsInert() {
        Stand stand(test::kStoryPageBar, {520, 300});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // Neither the page nor the page count is set here, so all five controls are checked in the
        // snippet's starting state.
        for (const QString& name : {u"first"_s, u"prev"_s, u"label"_s, u"next"_s, u"last"_s})
            QVERIFY2(!stand.view.findShown(u"story-list-page-"_s + name)->isEnabled(), qPrintable(name));
    }

    void typedPagesAreHeldWithinTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariantList>("pages");
        // 999 is brought down to the last of the 12 pages; the current page and an empty field
        // hand on nothing.
        QTest::newRow("past the last") << u"999"_s << QVariantList{12};
        QTest::newRow("the current one") << u"3"_s << QVariantList{};
        QTest::newRow("nothing") << QString() << QVariantList{};
    }
    void typedPagesAreHeldWithinTheList() {
        QFETCH(QString, typed);
        QFETCH(QVariantList, pages);
        Stand stand(test::kStoryPageBar, {520, 400});
        QObject* bar = stand.view.root()->property("bar").value<QObject*>();
        bar->setProperty("page", 3);
        bar->setProperty("pages", 12);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        QVERIFY(stand.view.findShown(u"story-list-page-first"_s)->isEnabled());
        QVERIFY(stand.view.findShown(u"story-list-page-last"_s)->isEnabled());
        stand.click(u"story-list-page-label"_s);
        QTRY_VERIFY(stand.view.findShown(u"story-list-page-input"_s));
        QQuickItem* input = stand.view.findShown(u"story-list-page-input"_s);
        QTRY_VERIFY(input->hasActiveFocus());
        // The field opens holding the current page, so confirming it unchanged is the same case as
        // the "3" row.
        QCOMPARE(input->property("text").toString(), u"3"_s);
        input->setProperty("text", typed);
        stand.click(u"story-list-page-go"_s);
        // The field may be destroyed or just hidden when the dialog closes, so either counts.
        // Waiting for it matters for the rows that expect no page, as an empty list read too early
        // would prove nothing.
        QTRY_VERIFY(!stand.view.findShown(u"story-list-page-input"_s) || !stand.view.findShown(u"story-list-page-input"_s)->isVisible());
        QCOMPARE(stand.view.root()->property("pages").toList(), pages);
    }

    void partPickerMarksThePartOfTheCurrentChapter_data() {
        // A QVariant, so that an invalid value can stand for having no current chapter.
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<bool>("firstMarked");
        QTest::addColumn<bool>("secondMarked");
        QTest::newRow("no chapter") << QVariant() << false << false;
        // Chapter 13 is the first of q2, which runs from 13 to 24, so this row tests the lower
        // edge of a part.
        QTest::newRow("chapter 13") << QVariant(13) << false << true;
    }
    void partPickerMarksThePartOfTheCurrentChapter() {
        QFETCH(QVariant, current);
        QFETCH(bool, firstMarked);
        QFETCH(bool, secondMarked);
        Stand stand(test::kStoryPartPicker, {420, 600});
        stand.view.root()->setProperty("current", current);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        QMetaObject::invokeMethod(stand.view.root(), "pick");
        QTRY_VERIFY(stand.view.findShown(u"story-part-q2"_s));
        QQuickItem* second = stand.view.findShown(u"story-part-q2"_s);
        QTRY_VERIFY(second->mapToScene(QPointF(0, second->height() / 2)).y() < 600);  // the sheet has slid in
        // Settled: the sheet's panel ends at the window's bottom edge, not past it.
        QQuickItem* panel = second->parentItem();
        while (panel->parentItem() && !panel->parentItem()->inherits("QQuickOverlay")) panel = panel->parentItem();
        // Polled while the sheet slides, and rounded so that a fraction of a pixel does not
        // matter. The click below aims at where the row is at that moment, so the sheet must be at
        // rest first.
        QTRY_COMPARE(qRound(panel->mapToScene(QPointF(0, panel->height())).y()), 600);
        QCOMPARE(stand.view.findShown(u"story-part-q1"_s)->property("marked").toBool(), firstMarked);
        QCOMPARE(stand.view.findShown(u"story-part-q2"_s)->property("marked").toBool(), secondMarked);
        QCOMPARE(stand.view.findShown(u"story-part-q2"_s)->property("label").toString(), u"q2, chương 13 đến 24"_s);
        stand.click(u"story-part-q2"_s);
        // The answer is the part's key, not the label on the row, and it is polled for because it
        // may arrive after the click returns.
        QTRY_COMPARE(stand.view.root()->property("answers").toList(), QVariantList{u"q2"_s});
    }
};

QTEST_MAIN(TestStoryViews)
#include "tst_story_views.moc"
