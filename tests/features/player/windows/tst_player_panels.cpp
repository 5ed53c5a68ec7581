// The player's panels: the network panel's hints and mirror row, the pre-buffer card, and the episode panel's
// width, opening scroll, row taps and drag to close.

#include "snippet_view.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Loads the real panels from small QML snippets into a window, sets their properties or sends
// mouse events, and reads back what they show. The snippets turn the panels' signals into entries
// of a root property named calls, which callsOf reads, so a test can check both which signals came
// and in what order. Tests build their own SnippetView, so no calls or scroll position carry over
// from one row to the next. Items are found by objectName, which ties these tests to the names
// inside the panels.
const QByteArray kNetworkPanel = R"qml(
import QtQuick
import Tavirelo
Rectangle {
    color: "#000000"
    property var calls: []
    PlayerNetworkPanel {
        objectName: "panel"
        x: 20; y: 20
        variant: "1080p"
        networkKind: "wifi"
        serverLabel: "NAS (trực tiếp)"
        canLighter: true
        canDownload: true
        onStartBufferWait: calls = calls.concat(["startBufferWait"])
        onSwitchMirror: calls = calls.concat(["switchMirror"])
    }
}
)qml";

// The Loader waits until the root has a width, so the panel is not created in a window of no size,
// where its opening scroll could not be worked out from the real height. The ids run from e0 to
// e29 while the titles count from 1, so e20 is the 21st episode.
const QByteArray kEpisodePanel = R"qml(
import QtQuick
import Tavirelo
Item {
    id: root
    property var calls: []
    // Opened on a shown window, as the screen opens it.
    Loader {
        anchors.fill: parent
        active: root.width > 0
        sourceComponent: PlayerEpisodePanel {
            objectName: "episodes"
            episodes: Array.from({ length: 30 }, (_, i) => ({ id: "e" + i, title: "Tập " + (i + 1) }))
            currentEpisodeId: "e20"
            onCloseRequested: root.calls = root.calls.concat(["close"])
            onEpisodeChosen: id => root.calls = root.calls.concat(["choose " + id])
        }
    }
}
)qml";

// Only the level varies between tests; the measured numbers stay those of a poor connection, 2400
// kbps where 6000 are needed, even for green. The hints therefore have to follow the level and not
// the numbers.
QVariantMap reading(const QString& level) {
    return {{u"level"_s, level}, {u"avgKbps"_s, 2400}, {u"needKbps"_s, 6000}, {u"bufferedSec"_s, 3},
            {u"stallCount"_s, 2}, {u"showHint"_s, true}};
}

// Reads the hints as the panel hands them to its detail item, a list of maps. A map without a kind
// gives an empty string, which still shows up as a difference in the comparison.
QStringList hintKinds(const QQuickItem* detail) {
    QStringList kinds;
    for (const QVariant& hint : detail->property("hints").toList()) kinds.append(hint.toMap().value(u"kind"_s).toString());
    return kinds;
}

QStringList callsOf(const test::SnippetView& view) { return view.root()->property("calls").toStringList(); }

// Waits for the item to be shown, since a Loader or a changed property may bring it in late. The
// lambda stores what it finds, so the item is set once the wait succeeds. A null point means that
// it never appeared. The result is in scene coordinates, which are the window coordinates the
// mouse functions take.
QPoint centreOf(test::SnippetView& view, const QString& name) {
    QQuickItem* item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = view.findShown(name)) != nullptr; })) return {};
    return item->mapRectToScene(item->boundingRect()).center().toPoint();
}

}  // namespace

class TestPlayerPanels : public QObject {
    Q_OBJECT

private slots:
    void networkHintsFollowTheOffers_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("speedTest");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("red without speed test")
            << u"red"_s << false << QStringList{u"pauseToBuffer"_s, u"lighterVariant"_s, u"download"_s};
        QTest::newRow("red with speed test")
            << u"red"_s << true
            << QStringList{u"pauseToBuffer"_s, u"lighterVariant"_s, u"download"_s, u"speedTest"_s};
        QTest::newRow("green") << u"green"_s << true << QStringList{};
    }
    void networkHintsFollowTheOffers() {
        QFETCH(QString, level);
        QFETCH(bool, speedTest);
        QFETCH(QStringList, kinds);
        test::SnippetView view(kNetworkPanel, {.size = {420, 600}, .rootFillsWindow = true});
        QQuickItem* panel = view.find(u"panel"_s);
        // The snippet already turns on the lighter variant and the download, so the speed test is
        // the one offer the table varies.
        panel->setProperty("canSpeedTest", speedTest);
        panel->setProperty("reading", reading(level));
        QCOMPARE(hintKinds(view.find(u"network-panel"_s)), kinds);
    }

    void pauseHintStartsTheWait() {
        test::SnippetView view(kNetworkPanel, {.size = {420, 600}, .rootFillsWindow = true});
        view.find(u"panel"_s)->setProperty("reading", reading(u"red"_s));
        // Mouse events need a window that is on screen, so the wait comes before the click.
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        const QQuickItem* hints = view.find(u"net-hints"_s);
        const QList<QQuickItem*> buttons = hints->childItems();
        // Child items can include helpers without a size, such as a Repeater, so the first child
        // with a width is taken as the first button. On red that is pauseToBuffer, the head of the
        // expected list in the table above.
        const QQuickItem* first = *std::find_if(buttons.cbegin(), buttons.cend(), [](auto* item) { return item->width() > 0; });
        QTest::mouseClick(&view.window(), Qt::LeftButton, {},
                          first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
        QCOMPARE(callsOf(view), QStringList{u"startBufferWait"_s});
    }

    void withoutAReadingTheDetailIsEmpty() {
        test::SnippetView view(kNetworkPanel, {.size = {420, 600}, .rootFillsWindow = true});
        // No reading is set here. The item still exists and find returns it, so the check is about
        // its visibility.
        QVERIFY(!view.find(u"network-panel"_s)->isVisible());
    }

    void mirrorRowNeedsAllThree() {
        test::SnippetView view(kNetworkPanel, {.size = {420, 600}, .rootFillsWindow = true});
        QQuickItem* panel = view.find(u"panel"_s);
        panel->setProperty("reading", reading(u"orange"_s));
        panel->setProperty("mirrorLabel", u"Máy 1"_s);
        panel->setProperty("nextMirrorLabel", u"Máy 2"_s);
        // Both labels are set by now, so the row is hidden for want of canSwitchMirror alone;
        // turning that on brings it up.
        QVERIFY(!view.find(u"mirror-row"_s)->isVisible());
        panel->setProperty("canSwitchMirror", true);
        QQuickItem* row = view.find(u"mirror-row"_s);
        QVERIFY(row->isVisible());
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view, u"mirror-row"_s));
        QCOMPARE(callsOf(view), QStringList{u"switchMirror"_s});
    }

    void bufferCardCounts() {
        test::SnippetView view(R"(
import QtQuick
import Tavirelo
PlayerBufferWaitCard { count: 37 }
)",
                               {.size = {600, 100}});
        QCOMPARE(view.find(u"buffer-wait-text"_s)->property("text").toString(),
                 u"Đang đệm trước để xem mượt · 37/120 giây"_s);
    }

    void episodeListOpensAroundTheCurrent_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<double>("contentY");
        // The list opens with row 13 at its top, and rows are 52 high: 13 * 52 = 676.
        QTest::newRow("20 of 30 in 800") << u"e20"_s << 13 * 52.0;
        QTest::newRow("the first") << u"e0"_s << 0.0;
        QTest::newRow("not in the list") << u"nope"_s << 0.0;
        // The header takes 72 of the 800, leaving 728 for the list. Row 22 would start at 1144,
        // but 30 rows are 1560 high, so the scroll ends at 1560 - 728 = 832.
        QTest::newRow("the last: clamped by the list") << u"e29"_s << 30 * 52.0 - (800 - 72);
    }
    void episodeListOpensAroundTheCurrent() {
        QFETCH(QString, current);
        QFETCH(double, contentY);
        QByteArray qml = kEpisodePanel;
        // The quoted id occurs once in the snippet, as currentEpisodeId; the episode ids are built
        // from "e" and a number and do not match. If that literal changes, nothing is replaced and
        // every row tests the same episode.
        qml.replace("\"e20\"", "\"" + current.toUtf8() + "\"");
        test::SnippetView view(qml, {.size = {1280, 800}, .rootFillsWindow = true});
        // Retries because the list may take its opening position after the view has been built.
        QTRY_COMPARE(view.find(u"episode-list"_s)->property("contentY").toDouble(), contentY);
    }

    void narrowWindowNarrowsThePanel_data() {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        QTest::newRow("300") << 300.0 << 255.0;
        QTest::newRow("1280") << 1280.0 << 380.0;
    }
    void narrowWindowNarrowsThePanel() {
        QFETCH(double, window);
        QFETCH(double, width);
        test::SnippetView view(kEpisodePanel, {.size = {window, 800}, .rootFillsWindow = true});
        // The panel sits against the right edge at full height: its left side is at 45 in a window
        // of 300 and at 900 in one of 1280.
        QCOMPARE(view.rectOf(u"episode-panel"_s), QRectF(window - width, 0, width, 800));
    }

    void rowTaps_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("the current only closes") << u"episode-panel-e20"_s << QStringList{u"close"_s};
        // The order is part of the check: the panel asks to be closed before it reports the chosen
        // episode.
        QTest::newRow("another closes and chooses")
            << u"episode-panel-e21"_s << QStringList{u"close"_s, u"choose e21"_s};
        QTest::newRow("the barrier closes") << u"episode-panel-barrier"_s << QStringList{u"close"_s};
    }
    void rowTaps() {
        QFETCH(QString, row);
        QFETCH(QStringList, calls);
        test::SnippetView view(kEpisodePanel, {.size = {1280, 800}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // The barrier is clicked at a fixed point far left of the panel, which starts at 900. The
        // list opens at row 13 with 14 rows showing, so e20 and e21 are on screen without
        // scrolling.
        const QPoint at = row.endsWith(u"barrier") ? QPoint(200, 400) : centreOf(view, row);
        // A row that never appeared fails here instead of sending a click to the wrong place.
        QVERIFY(!at.isNull());
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, at);
        QCOMPARE(callsOf(view), calls);
    }

    void dragToClose_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<bool>("closes");
        QTest::newRow("61, slowly") << 61 << 1000 << true;
        QTest::newRow("59, slowly") << 59 << 1000 << false;
        // Four steps of 10 pixels, 5 ms apart, come to about 2000 pixels a second, well over the
        // limit of 400, so 40 pixels are enough. The slow rows move at about 15 a second and are
        // decided by distance alone.
        QTest::newRow("40, fast") << 40 << 5 << true;
    }
    void dragToClose() {
        QFETCH(int, distance);
        QFETCH(int, stepMs);
        QFETCH(bool, closes);
        test::SnippetView view(kEpisodePanel, {.size = {1280, 800}, .rootFillsWindow = true});
        QWindow* window = &view.window();
        // Half of the header's 72 is 36, which keeps the press off the episode rows.
        const QPoint start(int(view.rectOf(u"episode-panel"_s).left()) + 60, 36);  // on the header
        QTest::mousePress(window, Qt::LeftButton, {}, start, stepMs);
        // The integer division may shorten the steps in between, as 61 gives 15, 30, 45 and 61,
        // but the last one lands exactly on the distance.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, start + QPoint(distance * step / 4, 0), stepMs);
        // Read before the release: the panel has followed the pointer for the whole distance, with
        // no part lost to a drag threshold.
        QCOMPARE(view.find(u"episodes"_s)->property("dragOffset").toDouble(), double(distance));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(distance, 0), stepMs);
        QCOMPARE(callsOf(view), closes ? QStringList{u"close"_s} : QStringList{});
        // A drag that falls short has to put the panel back in place.
        if (!closes) QCOMPARE(view.find(u"episodes"_s)->property("dragOffset").toDouble(), 0.0);
    }
};

// These tests open windows, so they need the full application object, unlike the tests of the
// plain rules.
QTEST_MAIN(TestPlayerPanels)
#include "tst_player_panels.moc"
