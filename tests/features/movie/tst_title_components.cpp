// The title page's shared components: the tappable's taps, keys, cursor, ring and accessibility, the button's
// hover, the FPS badge, the gallery strip, the expandable description, the range selector and its menu, the
// download slot over the title's download states, and the reveal of the playing episode.

#include "features/movie/title_providers.h"
#include "qml_warnings.h"
#include "snippet_view.h"
#include "visible_item.h"

#include <QtGui/QAccessible>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;

namespace {

// Shared by the tappable tests, which find its items by objectName. The first two items have no
// action and must stay dead. "live" and "live-button" each add one to the column's taps, so one
// counter shows whether anything fired. "toggle-button" has an empty action: it counts as tappable
// but leaves taps alone. Tests compare exact values from here, such as radius 10 and both
// background colours, so a change in the snippet needs a matching change there.
const QByteArray kTappables = R"(
import QtQuick
import Tavirelo
Column {
    property int taps: 0
    x: 20
    y: 20
    spacing: 20
    DetailTappable {
        objectName: "inert"
        width: 120; height: 40
        contentItem: Rectangle { color: "#333333" }
    }
    DetailButton {
        objectName: "inert-button"
        label: "Không bấm"
        backgroundColor: "#112233"
        hoverBackgroundColor: "#445566"
    }
    DetailTappable {
        objectName: "live"
        width: 120; height: 40
        radius: 10
        action: () => parent.taps++
        contentItem: Rectangle {
            color: "#333333"
            Text { objectName: "live-text"; text: "Nội dung"; Accessible.role: Accessible.StaticText; Accessible.name: text }
        }
    }
    DetailButton {
        objectName: "live-button"
        label: "Bấm"
        backgroundColor: "#112233"
        hoverBackgroundColor: "#445566"
        action: () => parent.taps++
    }
    DetailButton {
        objectName: "toggle-button"
        label: "+ Yêu thích"
        accessibleLabel: "Thêm vào yêu thích"
        selected: true
        action: () => {}
    }
}
)";

// Reads the colour the box has now, not the button's configured properties, so a hover change is
// visible to the caller. Only for items that have a descendant named "movie-button-box", as the
// lookup result is used directly.
QColor boxColour(QQuickItem* button) {
    return button->findChild<QQuickItem*>(u"movie-button-box"_s)->property("color").value<QColor>();
}

// Searches the whole QObject subtree, so the ring may sit at any depth below the item.
QQuickItem* ringOf(QQuickItem* item) { return item->findChild<QQuickItem*>(u"kx-focus-ring"_s); }

// A key event as the platform sends it, repeats included.
void sendKey(QQuickWindow& window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    // Space is the one key here that carries text, as a real key press would; the others send an
    // empty string. sendEvent delivers synchronously, so a caller can check the tap counter on its
    // next line without waiting. The window passes the key to its active focus item, which
    // therefore has to be set first.
    QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? u" "_s : QString(), repeat);
    QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

// Each case builds its own SnippetView from inline QML, finds items by objectName and checks their
// properties, so no view or state carries over between cases. Cases that send mouse or key input
// first wait for the window to be exposed; those that only read layout wait for polish instead, as
// sizes and positions are not final before it.
class TestTitleComponents : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    // Qt Test runs this before every test function and every data row, so QML warnings are
    // collected for each row separately.
    void init() { warnings_.start(); }
    // Runs after each row too, so a case whose own checks passed still fails if its QML logged a
    // warning.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // Tries click, focus, key and hover on both items without an action, then runs hover and click
    // on a live button in the same view. The second half is the control: it shows that the
    // simulated mouse does reach the items, so the silence of the first half means something.
    void withoutActionATappableIsInert() {
        test::SnippetView view(kTappables, {.size = {400, 400}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        for (const QString& name : {u"inert"_s, u"inert-button"_s}) {
            QQuickItem* inert = view.find(name);
            test::clickCentre(&view.window(), inert);
            // Even an explicit request for focus must be refused; otherwise the Return sent below
            // would go to this item.
            inert->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY(!inert->hasActiveFocus());
            sendKey(view.window(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCOMPARE(view.root()->property("taps").toInt(), 0);
            QVERIFY(!ringOf(inert)->isVisible());
            // Hover is delivered through the event loop, so the cursor is polled rather than read
            // once.
            QTest::mouseMove(&view.window(), inert->mapToScene(inert->boundingRect().center()).toPoint());
            QTRY_COMPARE(view.window().cursor().shape(), Qt::ArrowCursor);
            QVERIFY(!inert->property("hoverHighlight").toBool());
        }
        // The loop's last pass left the pointer over this button, so its box is being checked
        // under hover: it must keep #112233 and not turn to hoverBackgroundColor.
        QCOMPARE(boxColour(view.find(u"inert-button"_s)), QColor(u"#112233"_s));

        QQuickItem* live = view.find(u"live-button"_s);
        QTest::mouseMove(&view.window(), live->mapToScene(live->boundingRect().center()).toPoint());
        QTRY_COMPARE(view.window().cursor().shape(), Qt::PointingHandCursor);
        QTRY_COMPARE(boxColour(live), QColor(u"#445566"_s));
        test::clickCentre(&view.window(), live);
        // Exactly 1 also confirms that the two earlier clicks on inert items were not counted
        // late.
        QCOMPARE(view.root()->property("taps").toInt(), 1);
        QVERIFY(!live->hasActiveFocus());  // a click takes no focus
    }

    // Each press of an activation key acts once, and each repeat of a held key once more; the release adds
    // nothing.
    void activationKeysActPerPressAndRepeat_data() {
        // Qt Test matches each streamed value against its column's exact type, hence the int()
        // casts and the explicit KeyboardModifiers around a single flag.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // The numpad's Enter arrives with KeypadModifier set. It must still activate, so the
        // component cannot simply demand that no modifier is present, although Shift does block it
        // at the end of the test.
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Select") << int(Qt::Key_Select) << Qt::KeyboardModifiers();
    }
    void activationKeysActPerPressAndRepeat() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        test::SnippetView view(kTappables, {.size = {400, 400}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* live = view.find(u"live"_s);
        // The tab reason stands for focus from the keyboard, the case in which the ring has to
        // show. Keys go to the focused item, so focus is confirmed before any key is sent.
        live->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(live->hasActiveFocus());
        QVERIFY(ringOf(live)->isVisible());
        // The snippet sets neither width nor gap, so 3 and 2 are the component's own values. The
        // radius of 10 is the one given to "live", which shows that it is passed on to the ring.
        QCOMPARE(ringOf(live)->property("ringWidth").toReal(), 3.0);
        QCOMPARE(ringOf(live)->property("gap").toReal(), 2.0);
        QCOMPARE(ringOf(live)->property("contentRadius").toReal(), 10.0);
        sendKey(view.window(), QEvent::KeyPress, key, modifiers);
        QCOMPARE(view.root()->property("taps").toInt(), 1);
        // The last argument marks the event as an auto-repeat. One press and two repeats make 1 +
        // 2 = 3 taps, and the count has to stay at 3 through the release and the Shift+Return that
        // follow.
        sendKey(view.window(), QEvent::KeyPress, key, modifiers, true);
        sendKey(view.window(), QEvent::KeyPress, key, modifiers, true);
        QCOMPARE(view.root()->property("taps").toInt(), 3);
        sendKey(view.window(), QEvent::KeyRelease, key, modifiers);
        QCOMPARE(view.root()->property("taps").toInt(), 3);
        sendKey(view.window(), QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);  // not an activation
        QCOMPARE(view.root()->property("taps").toInt(), 3);
    }

    // Checks the accessibility tree from both sides: an item with a label becomes a single button
    // node that hides its content, while an item without one leaves its content's nodes exposed
    // and does not appear itself.
    void aLabelledTappableIsOneButton() {
        test::SnippetView view(kTappables, {.size = {400, 400}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(view.find(u"toggle-button"_s));
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        // The accessible name comes from accessibleLabel, not from the visible "+ Yêu thích".
        QCOMPARE(button->text(QAccessible::Name), u"Thêm vào yêu thích"_s);
        QCOMPARE(button->childCount(), 0);  // the label's text is not a node of its own
        // Setting selected in the snippet is what makes the button checkable as well as checked.
        QVERIFY(button->state().checkable);
        QVERIFY(button->state().checked);
        // Without a label the content keeps its nodes and the tappable adds none.
        QQuickItem* live = view.find(u"live"_s);
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(view.find(u"live-text"_s));
        QVERIFY(text && text->role() == QAccessible::StaticText);
        // Walks up to the top of the tree, where parent() is null. Meeting "live" at any level
        // would mean that the unlabelled tappable had added a node.
        for (QAccessibleInterface* up = text->parent(); up; up = up->parent())
            QVERIFY(up->object() != live);
    }

    // An empty label stands for "no badge". The rates lie well clear of the limit on both sides,
    // and the mixed row shows that a single fast source among slower ones is enough.
    void theFpsBadgeShowsOnlyAboveFortySevenFramesPerSecond_data() {
        QTest::addColumn<QList<qint64>>("rates");
        QTest::addColumn<QString>("label");
        QTest::newRow("30 fps") << QList<qint64>{30, 30} << QString();
        QTest::newRow("no sources") << QList<qint64>{} << QString();
        QTest::newRow("60 fps beside 30") << QList<qint64>{30, 60} << u"60 FPS"_s;
    }
    void theFpsBadgeShowsOnlyAboveFortySevenFramesPerSecond() {
        QFETCH(QList<qint64>, rates);
        QFETCH(QString, label);
        Episode episode;
        episode.id = u"e7"_s;
        // Only kind and fps are set, as the label under test depends on the frame rates.
        for (const qint64 fps : rates) episode.sources.append(EpisodeSource{.kind = u"hls"_s, .fps = fps});
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Row {
    property alias badge: badge
    Text { text: "Tập 7" }
    EpisodeFpsBadge { id: badge; fontSize: 11 }
}
)";
        test::SnippetView view(qml, {.size = {300, 100}});
        QObject* badge = view.root()->property("badge").value<QObject*>();
        badge->setProperty("episodeId", episode.id);
        // An episode without a high frame rate yields no label; the empty string passed in its
        // place must hide the badge.
        badge->setProperty("label", episode.highFrameRateLabel().value_or(QString()));
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        // The visible item's name is built from the episodeId set above, so this lookup also
        // checks that the id reached it.
        QQuickItem* shown = test::findVisibleItem(view.root(), u"episode-fps-e7"_s);
        QCOMPARE(shown != nullptr, !label.isEmpty());
        if (!shown) {
            // A hidden badge must take up no width, or it would leave a gap beside the episode's
            // title in the row.
            QCOMPARE(qobject_cast<QQuickItem*>(badge)->implicitWidth(), 0.0);
            return;
        }
        QCOMPARE(shown->childItems().first()->property("text").toString(), label);
    }

    // Poster, banner and three others: each tile is one button "Xem ảnh n/5" as wide as its kind's width, and
    // only the poster and the banner carry a kind badge; a tile opens its own index.
    void theGalleryStripLabelsAndSizesItsTiles() {
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Item {
    property var opened: []
    DetailGalleryStrip {
        objectName: "strip"
        x: 20; y: 20
        width: 560
        images: [{ url: "", kind: "poster" }, { url: "", kind: "banner" }, { url: "", kind: "other" },
                 { url: "", kind: "other" }, { url: "", kind: "other" }]
        openAction: index => parent.opened = parent.opened.concat([index])
    }
}
)";
        test::SnippetView view(qml, {.size = {600, 260}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* strip = view.find(u"strip"_s);
        QCOMPARE(strip->height(), 184.0);
        auto* list = strip->property("list").value<QQuickItem*>();
        // Expected widths by index: poster 120, banner 320, others 270. Together they come to
        // 1250, far more than the strip's 560, so the tiles cannot all be in view at once.
        const QList<qreal> widths{120, 320, 270, 270, 270};
        for (int i = 0; i < 5; ++i) {
            // The list creates only the tiles near its visible part, so each one is scrolled in
            // before it is looked up. Mode 2 is the view's End position, which aligns the tile
            // with the far edge; the polish wait then lets the tile be laid out.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 2));
            QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
            QQuickItem* tile = view.findShown(u"movie-gallery-tile-"_s + QString::number(i));
            QVERIFY(tile);
            QCOMPARE(tile->property("accessibleLabel").toString(), u"Xem ảnh %1/5"_s.arg(i + 1));
            QCOMPARE(tile->width(), widths[i]);
            QCOMPARE(tile->height(), 180.0);
            // Indexes 0 and 1 are the poster and the banner; from 2 on the kind is "other" and no
            // badge may be found.
            QCOMPARE(test::findVisibleItem(tile, u"movie-gallery-kind-"_s + QString::number(i)) != nullptr, i < 2);
            QCOMPARE(test::findVisibleItem(tile, u"movie-gallery-number-"_s + QString::number(i))->property("text").toString(),
                     QString::number(i + 1));
        }
        // The loop ended at the last tile, where tiles 2 to 4 alone (3 × 270 = 810) push tile 1
        // out of the 560 wide strip. Going back to the start brings the banner's centre into view
        // for the click.
        list->setProperty("contentX", list->property("originX").toReal() - 5);
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        test::clickCentre(&view.window(), view.findShown(u"movie-gallery-tile-1"_s));
        // The action receives the zero-based index, so the tile labelled "2/5" reports 1.
        // Comparing the whole list also proves that it ran only once.
        QCOMPARE(view.root()->property("opened").toList(), QVariantList{1});
    }

    // A text of exactly the closed number of lines stands alone; one more line brings "Xem thêm", which opens
    // the whole text and then reads "Thu gọn".
    void theDescriptionTogglesOnlyWhenItOverflows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("one line") << u"Một dòng."_s << false;
        // Four lines and the next row's five sit on either side of maxLines: 4, which would expose
        // an off-by-one in the overflow test.
        QTest::newRow("exactly four lines") << u"Một\nHai\nBa\nBốn"_s << false;
        QTest::newRow("five lines") << u"Một\nHai\nBa\nBốn\nNăm"_s << true;
        // This text has no line breaks; it overflows only by wrapping at the 400 px width.
        QTest::newRow("a long paragraph") << QString(u"Một câu chuyện dài về tu tiên. "_s).repeated(40) << true;
        QTest::newRow("blank") << u"  \n "_s << false;
    }
    void theDescriptionTogglesOnlyWhenItOverflows() {
        QFETCH(QString, text);
        QFETCH(bool, toggles);
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Item {
    property alias description: description
    ExpandableDescription { id: description; width: 400; maxLines: 4 }
}
)";
        test::SnippetView view(qml, {.size = {420, 800}});
        QObject* description = view.root()->property("description").value<QObject*>();
        // The text is set after the component exists, so the overflow has to be worked out again
        // when it changes, not just at creation.
        description->setProperty("text", text);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* toggle = test::findVisibleItem(view.root(), u"movie-description-toggle"_s);
        QCOMPARE(toggle != nullptr, toggles);
        // The blank row trims to nothing, and then the whole component hides instead of leaving an
        // empty area.
        QCOMPARE(qobject_cast<QQuickItem*>(description)->isVisible(), !text.trimmed().isEmpty());
        auto* body = view.find(u"movie-description-text"_s);
        QCOMPARE(body->property("text").toString(), text.trimmed());
        auto* tap = view.find(u"movie-description-tap"_s);
        // Without overflow the tap area is disabled and has no label, so it offers neither a click
        // nor a button to a screen reader.
        if (!toggles) {
            QVERIFY(!tap->isEnabled());
            QCOMPARE(tap->property("accessibleLabel").toString(), QString());
            return;
        }
        QCOMPARE(toggle->property("text").toString(), u"Xem thêm"_s);
        QCOMPARE(tap->property("accessibleLabel").toString(), u"Xem thêm tóm tắt"_s);
        // lineCount gives the lines laid out under the limit, so a closed text reports 4 however
        // long it is, and more than 4 once opened.
        QCOMPARE(body->property("lineCount").toInt(), 4);
        test::clickCentre(&view.window(), tap);
        QTRY_COMPARE(toggle->property("text").toString(), u"Thu gọn"_s);
        QCOMPARE(tap->property("accessibleLabel").toString(), u"Thu gọn tóm tắt"_s);
        QVERIFY(body->property("lineCount").toInt() > 4);
        // The second tap closes the text again. The same toggle and tap items serve both states,
        // so the pointers found earlier stay in use.
        test::clickCentre(&view.window(), tap);
        QTRY_COMPARE(body->property("lineCount").toInt(), 4);
    }

    // With three ranges the valid indexes are 0 to 2, so 7 falls back to the last range and -3 to
    // the first.
    void theRangeSelectorClampsItsIndex_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("label");
        QTest::newRow("within") << 1 << u"Tập 51–100"_s;
        QTest::newRow("beyond the list") << 7 << u"Tập 101–120"_s;
        QTest::newRow("negative") << -3 << u"Tập 1–50"_s;
    }
    void theRangeSelectorClampsItsIndex() {
        QFETCH(int, selected);
        QFETCH(QString, label);
        test::SnippetView view(rangeSelector(20, 20), {.size = {500, 400}, .rootFillsWindow = true});
        QQuickItem* selector = view.find(u"selector"_s);
        // Replaces the snippet's initial 1 on the live item, so clamping must also work on a later
        // change.
        selector->setProperty("selectedIndex", selected);
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        QCOMPARE(view.find(u"episode-range-label"_s)->property("text").toString(), label);
        // The visible label shows the range alone, while the tooltip and the accessible label put
        // the caption and a colon in front of it. All three must follow the clamped index.
        QCOMPARE(selector->findChild<QObject*>(u"episode-range-tooltip"_s)->property("text").toString(),
                 u"Khoảng tập: "_s + label);
        QCOMPARE(view.find(u"episode-range-selector"_s)->property("accessibleLabel").toString(), u"Khoảng tập: "_s + label);
    }

    // The menu opens under its box, inside the window even where the box stands near the window's bottom
    // right; the chosen entry is gold, and choosing another runs the action with its index and closes it.
    void theRangeMenuOpensUnderTheBoxInsideTheWindow_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("top left") << 20 << 20;
        // At (280, 340) in the 500 × 400 window only 60 px remain below the top of the box, so the
        // menu has little room to hang beneath it.
        QTest::newRow("bottom right") << 280 << 340;
    }
    void theRangeMenuOpensUnderTheBoxInsideTheWindow() {
        QFETCH(int, x);
        QFETCH(int, y);
        test::SnippetView view(rangeSelector(x, y), {.size = {500, 400}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        view.click(u"episode-range-selector"_s);
        QQuickItem* selector = view.find(u"selector"_s);
        QTRY_VERIFY(selector->property("menuOpen").toBool());
        QQuickItem* menu = view.findShown(u"episode-range-menu"_s);
        QVERIFY(menu);
        // The menu's size and place are final only after polish, so its rectangle is read after
        // this wait.
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        const QRectF box = view.rectOf(u"episode-range-selector"_s);
        const QRectF shown = menu->mapRectToScene(menu->boundingRect());
        QVERIFY2(QRectF(0, 0, 500, 400).contains(shown), qPrintable(u"%1 %2 %3 %4"_s.arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        // Only the top left row requires the menu to start below the box. Near the bottom the menu
        // may go elsewhere, as long as the check above finds it wholly inside the window.
        if (y == 20) QVERIFY(shown.top() >= box.bottom());
        // Option 1 is the chosen one because the snippet starts with selectedIndex: 1.
        QQuickItem* chosen = view.findShown(u"episode-range-option-1"_s);
        QVERIFY(chosen->hasActiveFocus());  // the keyboard starts at the chosen range
        QCOMPARE(chosen->property("toggled").toBool(), true);
        QQuickItem* other = view.findShown(u"episode-range-option-2"_s);
        QCOMPARE(other->property("toggled").toBool(), false);
        test::clickCentre(&view.window(), other);
        // The snippet's action only records the index and does not change selectedIndex, so this
        // list is the proof that the choice was reported, once and with the right value.
        QCOMPARE(view.root()->property("chosen").toList(), QVariantList{2});
        QTRY_VERIFY(!selector->property("menuOpen").toBool());
    }

    // A failed record has no text to show: the slot keeps its fallback. Records with a text replace it.
    void theDownloadSlotShowsTheStateOrTheFallback() {
        // Covers four situations: running, failed, no record at all (e3 is left out on purpose)
        // and completed. Only the first and the last have a text.
        EpisodeDownloadStates states;
        states.insert(u"e1"_s, {offline::OfflineStatus::downloading, 40, 100});
        states.insert(u"e2"_s, {offline::OfflineStatus::failed, 10, 100});
        states.insert(u"e4"_s, {offline::OfflineStatus::completed, 100, 100});
        std::vector<ProviderOverride> overrides{movieEpisodeDownloadsProvider.overrideWith(
            [states](Ref&, const QString& movieId) { return movieId == u"m1" ? states : EpisodeDownloadStates(); })};
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Column {
    Repeater {
        model: ["e1", "e2", "e3", "e4"]
        EpisodeDownloadSlot {
            required property string modelData
            objectName: "slot-" + modelData
            movieId: "m1"
            episodeId: modelData
            fontSize: 14
            padding: 4
            fallback: Component { Rectangle { objectName: "fallback"; implicitWidth: 60; implicitHeight: 34 } }
        }
    }
}
)";
        test::SnippetView view(qml, {.size = {300, 300}, .overrides = std::move(overrides)});
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        const auto slot = [&view](const char* id) { return view.findShown(u"slot-"_s + QLatin1String(id)); };
        QQuickItem* downloading = test::findVisibleItem(slot("e1"), u"episode-download-e1"_s);
        QVERIFY(downloading);
        QQuickItem* text = downloading->childItems().first();
        // 40 of 100 gives 40%.
        QCOMPARE(text->property("text").toString(), u"Đang tải 40%"_s);
        QCOMPARE(text->property("color").value<QColor>(), QColor(0xE9, 0xC0, 0x4F));
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), 14);
        // The snippet's padding of 4 applies above and below the text, hence 8.
        QCOMPARE(downloading->height(), text->height() + 8);
        QVERIFY(!test::findVisibleItem(slot("e1"), u"fallback"_s));
        // A failed record and a missing one must look the same: the fallback shows and no state
        // item is visible.
        for (const char* id : {"e2", "e3"}) {
            QVERIFY2(test::findVisibleItem(slot(id), u"fallback"_s), id);
            QVERIFY(!test::findVisibleItem(slot(id), u"episode-download-"_s + QLatin1String(id)));
            // 34 is the fallback's own implicitHeight, so the slot takes its size and adds no
            // padding of its own.
            QCOMPARE(slot(id)->height(), 34.0);
        }
        QQuickItem* done = test::findVisibleItem(slot("e4"), u"episode-download-e4"_s)->childItems().first();
        QCOMPARE(done->property("text").toString(), u"Đã tải"_s);
        QCOMPARE(done->property("color").value<QColor>(), QColor(0x6B, 0xD3, 0x4E));
    }

    // The playing row below the visible end is scrolled up until its bottom meets the scroll's bottom; one in
    // view moves nothing.
    void theRevealScrollsThePlayingRowIntoView_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<qreal>("contentY");
        // Rows are 50 px high and counted from zero, so row 12 ends at 13 × 50 = 650. Less the 300
        // px viewport, that gives a contentY of 350. Row 2 spans 100 to 150 and is already
        // visible, so contentY stays 0.
        QTest::newRow("below the end") << 12 << 13 * 50.0 - 300;
        QTest::newRow("in view") << 2 << 0.0;
    }
    void theRevealScrollsThePlayingRowIntoView() {
        QFETCH(int, row);
        QFETCH(qreal, contentY);
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Flickable {
    property int playing: -1
    width: 300; height: 300
    contentHeight: column.height
    Column {
        id: column
        width: 300
        Repeater {
            model: 20
            Loader {
                required property int index
                width: 300
                sourceComponent: index === playing ? revealed : plain
            }
        }
    }
    Component { id: plain; Rectangle { height: 50; color: "#223322" } }
    Component {
        id: revealed
        RevealPlayingEpisode {
            objectName: "reveal"
            Rectangle { width: 300; height: 50; color: "#e9c04f" }
        }
    }
}
)";
        test::SnippetView view(qml, {.size = {300, 300}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // No row is playing at first (-1). Setting it now makes one Loader swap its plain row for
        // the revealing one in a list that is already laid out.
        view.root()->setProperty("playing", row);
        // The wait for "revealed" has to come first: in the "in view" row contentY is 0 from the
        // start, so the next check alone would pass before the reveal had run.
        QTRY_VERIFY(view.findShown(u"reveal"_s) && view.findShown(u"reveal"_s)->property("revealed").toBool());
        QTRY_COMPARE(view.root()->property("contentY").toReal(), contentY);
        // The wrapper takes its child's height, so swapping it in does not shift the rows below.
        QCOMPARE(view.findShown(u"reveal"_s)->height(), 50.0);
    }

private:
    // Builds the snippet for both range tests; %1 and %2 become the selector's position. The
    // ranges and selectedIndex: 1 are relied on by value in those tests. The conversion to UTF-8
    // keeps the Vietnamese labels intact.
    static QByteArray rangeSelector(int x, int y) {
        return QStringLiteral(R"(
import QtQuick
import Tavirelo
Item {
    property var chosen: []
    EpisodeRangeSelector {
        objectName: "selector"
        x: %1; y: %2
        caption: "Khoảng tập"
        ranges: [{ start: 0, end: 50, label: "Tập 1–50" }, { start: 50, end: 100, label: "Tập 51–100" },
                 { start: 100, end: 120, label: "Tập 101–120" }]
        selectedIndex: 1
        selectAction: index => parent.chosen = parent.chosen.concat([index])
    }
}
)").arg(x).arg(y).toUtf8();
    }
};

// The class is declared in this source file rather than a header, so moc's output has to be
// included after it for the Q_OBJECT code to be compiled in.
QTEST_MAIN(TestTitleComponents)
#include "tst_title_components.moc"
