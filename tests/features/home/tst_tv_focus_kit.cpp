// The TV focus kit on a small page: a plain row of buttons over two scrolling rows inside a vertical
// scroll, beside a side menu. The first focus and what it leaves alone, the remembered row and card of a
// page built again, vertical moves (ties, cards scrolled out of view), the row's scroll margin, revealing a
// row in the page, and Left and Back to the side menu, a pop of the page asked from outside too.

#include "app/app_router.h"
#include "qml_warnings.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The region is 600 × 400 at x 118, right of the menu. Row "a": cards 100 wide, 20 apart, padding 48; row
// "b" the same with cards `bExtent` wide. The block around row "a" is its reveal target; `tail` makes it
// taller than the view.
const QByteArray kPage = R"(
import QtQuick
import Tavirelo
Item {
    id: page
    property bool built: false
    property bool menuShown: true
    property int topCount: 2
    property real topWidth: 120
    property int aCount: 6
    property int bCount: 6
    property real bExtent: 100
    property real tail: 0
    property var passed: []
    width: 718; height: 400
    Keys.onPressed: event => page.passed = page.passed.concat([event.key])

    function remember(pageKey, memoryKey, index) {
        TvFocusMemory.setSection(pageKey, memoryKey)
        TvFocusMemory.setIndex(memoryKey, index)
    }

    component Card: KxTvFocusable {
        property int index
        property string row
        objectName: row + "-" + index
        action: () => {}
    }

    KxTvSidebar {
        objectName: "menu"
        visible: page.menuShown
        height: parent.height
        selectedIndex: 0
        destinations: [{ id: "home", label: "Trang chủ", icon: "" }]
    }
    Loader {
        x: 118; width: 600; height: 400
        active: page.built
        focus: true
        sourceComponent: TvFocusRegion {
            objectName: "region"
            pageKey: "page"
            Flickable {
                objectName: "scroller"
                anchors.fill: parent
                contentHeight: column.height
                Column {
                    id: column
                    width: parent.width
                    TvRow {
                        objectName: "row-top"
                        scrollable: false
                        order: 0
                        memoryKey: "page/top"
                        count: page.topCount
                        delegate: Card { row: "top"; implicitWidth: page.topWidth; implicitHeight: 40 }
                    }
                    Column {
                        id: block
                        width: parent.width
                        TvRow {
                            objectName: "row-a"
                            width: parent.width
                            order: 1
                            memoryKey: "page/a"
                            revealTarget: block
                            count: page.aCount
                            itemExtent: 100; rowHeight: 80; spacing: 20; leftPadding: 48; rightPadding: 48
                            delegate: Card { row: "a"; implicitWidth: 100; implicitHeight: 60 }
                        }
                        Item { width: 1; height: page.tail }
                    }
                    TvRow {
                        objectName: "row-b"
                        width: parent.width
                        order: 2
                        memoryKey: "page/b"
                        count: page.bCount
                        itemExtent: page.bExtent; rowHeight: 80; spacing: 20; leftPadding: 48; rightPadding: 48
                        delegate: Card { row: "b"; implicitWidth: page.bExtent; implicitHeight: 60 }
                    }
                }
            }
        }
    }
}
)";

struct Page {
    router::Router router{{router::Route{.path = u"/a"_s, .screen = u"A"_s}, router::Route{.path = u"/b"_s, .screen = u"B"_s}}};
    test::SnippetView view{kPage, {.size = {718, 400}, .overrides = std::vector{routerProvider.overrideWithValue(&router)}}};

    Page() { QVERIFY(QTest::qWaitForWindowExposed(&view.window())); }
    QQuickItem* root() const { return view.root(); }
    void set(const char* name, const QVariant& value) { root()->setProperty(name, value); }
    void build() { set("built", true); }
    void rebuild() {
        set("built", false);
        build();
    }
    QQuickItem* item(const QString& name) { return view.findShown(name); }
    QString focused() {
        QQuickItem* item = view.window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void key(Qt::Key key) { QTest::keyClick(&view.window(), key); }
    QObject* list(const char* row) { return item(QString::fromLatin1(row))->property("list").value<QObject*>(); }
    QObject* scroll(const char* row) { return item(QString::fromLatin1(row))->property("scrollAnimation").value<QObject*>(); }
    QObject* reveal() { return item(u"region"_s)->property("revealAnimation").value<QObject*>(); }
    static void finish(QObject* animation) { QMetaObject::invokeMethod(animation, "complete"); }
    // Lets the deferred steps run.
    void settle() {
        for (int turn = 0; turn < 5; ++turn) QTest::qWait(10);
    }
    bool passedOn(Qt::Key key) { return root()->property("passed").toList().contains(int(key)); }
};

}  // namespace

class TestTvFocusKit : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // Rows without items give no first focus; once items come it goes to the first row, unless focus
    // already rests on the menu.
    void firstFocusWaitsForItems_data() {
        QTest::addColumn<bool>("menuFirst");
        QTest::newRow("nothing focused") << false;
        QTest::newRow("the menu focused") << true;
    }
    void firstFocusWaitsForItems() {
        QFETCH(bool, menuFirst);
        Page page;
        page.set("topCount", 0);
        page.set("aCount", 0);
        page.set("bCount", 0);
        page.build();
        page.settle();
        QVERIFY(page.focused().isEmpty() || page.focused() == u"region"_s);
        if (menuFirst) page.item(u"kx-tv-item-home"_s)->forceActiveFocus();
        page.set("aCount", 3);
        page.settle();
        QTRY_COMPARE(page.focused(), menuFirst ? u"kx-tv-item-home"_s : u"a-0"_s);
    }

    // The page built again puts focus on the row and card it had; a row that shrank gives its last card,
    // a row that went gives the first row.
    void aPageBuiltAgainReturnsToItsPlace_data() {
        QTest::addColumn<int>("bCountAfter");
        QTest::addColumn<QString>("focused");
        QTest::newRow("same row") << 6 << u"b-4"_s;
        QTest::newRow("shrunk: clamped") << 3 << u"b-2"_s;
        QTest::newRow("gone: first row") << 0 << u"top-0"_s;
    }
    void aPageBuiltAgainReturnsToItsPlace() {
        QFETCH(int, bCountAfter);
        QFETCH(QString, focused);
        Page page;
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.key(Qt::Key_Down);
        page.key(Qt::Key_Down);
        for (int i = 0; i < 4; ++i) page.key(Qt::Key_Right);
        QCOMPARE(page.focused(), u"b-4"_s);
        page.set("built", false);
        page.set("bCount", bCountAfter);
        page.build();
        QTRY_COMPARE(page.focused(), focused);
    }

    // The top button's centre lies halfway between two cards below (276 in the window), or 1 to the right.
    void aMoveDownLandsOnTheNearestCard_data() {
        QTest::addColumn<double>("topWidth");
        QTest::addColumn<QString>("focused");
        QTest::newRow("tie: the lower index") << 316.0 << u"a-0"_s;
        QTest::newRow("nearer the second") << 318.0 << u"a-1"_s;
    }
    void aMoveDownLandsOnTheNearestCard() {
        QFETCH(double, topWidth);
        QFETCH(QString, focused);
        Page page;
        page.set("topCount", 1);
        page.set("topWidth", topWidth);
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), focused);
    }

    // Row "b" scrolled so that its first card's centre is just left of the view: the card on screen is
    // taken, though the hidden one is nearer.
    void aMoveDownSkipsCardsOutOfView() {
        Page page;
        page.set("bExtent", 400);
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), u"a-0"_s);
        page.list("row-b")->setProperty("contentX", 253);
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), u"b-1"_s);
    }

    // The focused card stays 48 inside the row's 600: to the right by what it lacks, back to 0 at the start,
    // over 180 ms; a shift below 0.5 is left undone. No wrap at the last card, no row above the top one:
    // both keys are taken all the same.
    void theRowKeepsItsMargin() {
        Page page;
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.key(Qt::Key_Up);
        QCOMPARE(page.focused(), u"top-0"_s);
        QVERIFY(!page.passedOn(Qt::Key_Up));
        page.key(Qt::Key_Down);
        QObject* scroll = page.scroll("row-a");
        QObject* list = page.list("row-a");
        for (int i = 0; i < 4; ++i) page.key(Qt::Key_Right);
        QCOMPARE(page.focused(), u"a-4"_s);
        // Card 4 ends at 48 + 4 × 120 + 100 = 628: 76 past 600 − 48.
        QVERIFY(scroll->property("running").toBool());
        QCOMPARE(scroll->property("to").toReal(), 76.0);
        QCOMPARE(scroll->property("duration").toInt(), 180);
        Page::finish(scroll);
        QCOMPARE(list->property("contentX").toReal(), 76.0);
        page.key(Qt::Key_Right);
        page.key(Qt::Key_Right);
        QCOMPARE(page.focused(), u"a-5"_s);
        QVERIFY(!page.passedOn(Qt::Key_Right));
        Page::finish(scroll);
        for (int i = 0; i < 5; ++i) page.key(Qt::Key_Left);
        QCOMPARE(page.focused(), u"a-0"_s);
        QCOMPARE(scroll->property("to").toReal(), 0.0);
        Page::finish(scroll);
        // 0.3 short of the margin.
        list->setProperty("contentX", 0.3);
        page.key(Qt::Key_Right);
        page.key(Qt::Key_Left);
        QCOMPARE(page.focused(), u"a-0"_s);
        QVERIFY(!scroll->property("running").toBool());
        QCOMPARE(list->property("contentX").toReal(), 0.3);
    }

    // Entering row "a" reveals the block around it while the block fits the view; a block taller than the
    // view is passed over for the row itself (already in view: no scroll). Row "b" below the view scrolls
    // up to its bottom edge.
    void enteringARowRevealsIt() {
        Page page;
        page.set("tail", 500);
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        QTRY_COMPARE(page.item(u"scroller"_s)->property("contentHeight").toReal(), 700.0);  // laid out
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), u"a-0"_s);
        QObject* reveal = page.reveal();
        QVERIFY(!reveal->property("running").toBool());
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), u"b-0"_s);
        // Row "b" spans 620 to 700 of the content.
        QVERIFY(reveal->property("running").toBool());
        QCOMPARE(reveal->property("to").toReal(), 300.0);
        QCOMPARE(reveal->property("duration").toInt(), 180);
    }

    // A row whose own scroll runs up and down offers the cards overlapping its view: none once they are
    // scrolled above it, every built one while they stand in it, however far sideways.
    void aRowScrolledUpAndDownOffersTheCardsInItsView() {
        Page page;
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        QObject* list = page.list("row-b");
        list->setProperty("flickableDirection", 2);  // Flickable.VerticalFlick
        const auto offered = [&] {
            QVariant rects;
            QMetaObject::invokeMethod(page.item(u"row-b"_s), "visibleRects", Q_RETURN_ARG(QVariant, rects));
            if (rects.metaType() == QMetaType::fromType<QJSValue>()) rects = rects.value<QJSValue>().toVariant();
            return rects.toList().size();
        };
        QCOMPARE(offered(), 6);
        list->setProperty("contentY", 75);  // the cards span 10 to 70 of the row
        QCOMPARE(offered(), 0);
        list->setProperty("contentY", 65);
        QCOMPARE(offered(), 6);
    }

    // Left at a row's first card and Back anywhere give the menu its focus; focus coming back into the page
    // returns to the row that had it. Without a menu Back is left to the page around.
    void leftAndBackGoToTheMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("left") << int(Qt::Key_Left) << true;
        QTest::newRow("back") << int(Qt::Key_Back) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("escape without a menu") << int(Qt::Key_Escape) << false;
    }
    void leftAndBackGoToTheMenu() {
        QFETCH(int, key);
        QFETCH(bool, menuShown);
        Page page;
        page.set("menuShown", menuShown);
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.key(Qt::Key_Down);
        QCOMPARE(page.focused(), u"a-0"_s);
        page.key(Qt::Key(key));
        if (!menuShown) {
            QCOMPARE(page.focused(), u"a-0"_s);
            QVERIFY(page.passedOn(Qt::Key(key)));
            return;
        }
        QCOMPARE(page.focused(), u"kx-tv-item-home"_s);
        QVERIFY(!page.passedOn(Qt::Key(key)));
        page.item(u"top-1"_s)->forceActiveFocus();
        QCOMPARE(page.focused(), u"a-0"_s);
    }

    // A pop of the page asked from outside (the system's back) is refused while focus is inside the page
    // and moves it to the menu; with focus on the menu the pop goes through.
    void aPopFromOutsideFirstGoesToTheMenu() {
        Page page;
        page.router.go(u"/a"_s);
        page.router.push(u"/b"_s, QJSValue());
        page.build();
        QTRY_COMPARE(page.focused(), u"top-0"_s);
        page.router.maybePop();
        QCOMPARE(page.router.location(), u"/b"_s);
        QCOMPARE(page.focused(), u"kx-tv-item-home"_s);
        page.router.maybePop();
        QCOMPARE(page.router.location(), u"/a"_s);
    }
};

QTEST_MAIN(TestTvFocusKit)
#include "tst_tv_focus_kit.moc"
