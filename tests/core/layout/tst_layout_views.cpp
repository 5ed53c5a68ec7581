/*
 * Loads small QML snippets in a window and checks which component a layout switch shows and how
 * the design scale sizes its page. Device kind and tablet flag enter through provider overrides,
 * the width through the window size, and results are read back from the root item's properties.
 * Most results settle after bindings have run, so the tests wait with QTRY_COMPARE after a resize
 * or a property change. Tests that depend on the computed layout skip themselves in a build that
 * forces one.
 */
#include "core/layout/kx_layout.h"
#include "core/layout/layout_providers.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::layout;

namespace {

// Three switches differ in how many components they are given, which shows what a switch falls
// back to when the current layout has no component. The aliases on the root make each switch
// reachable by name from C++, and each component's objectName tells which one was built.
const QByteArray kSwitches = R"(
import QtQuick
import Tavirelo
Item {
    anchors.fill: parent
    property alias all: all
    property alias phoneOnly: phoneOnly
    property alias phoneAndTv: phoneAndTv
    Component { id: phone; Item { objectName: "phone" } }
    Component { id: tv; Item { objectName: "tv" } }
    Component { id: desktop; Item { objectName: "desktop" } }
    LayoutSwitch { id: all; anchors.fill: parent; phone: phone; tv: tv; desktop: desktop }
    LayoutSwitch { id: phoneOnly; phone: phone }
    LayoutSwitch { id: phoneAndTv; phone: phone; tv: tv }
}
)";

// The page fills its parent, so its size is the size of the canvas that the scale hands to its
// content.
const QByteArray kDesignScale = R"(
import QtQuick
import Tavirelo
TvDesignScale {
    anchors.fill: parent
    property alias page: page
    Item { id: page; anchors.fill: parent }
}
)";

// The item a layout switch of the snippet shows, by its object name.
QString shownBy(const test::SnippetView& view, const char* layoutSwitch) {
    // The name must be one of the root's aliases, as the switch is dereferenced unchecked. A
    // switch that shows no item gives an empty string, which differs from every expected name.
    auto* item = view.root()->property(layoutSwitch).value<QQuickItem*>()->property("item").value<QQuickItem*>();
    return item ? item->objectName() : QString();
}

void resizeWidth(test::SnippetView& view, int width) { view.window().resize(width, view.window().height()); }

// Overrides the tablet flag as well as the kind, so that neither depends on the machine running
// the test.
std::vector<ProviderOverride> device(DeviceKind kind, bool tablet = false) {
    return {deviceKindProvider.overrideWithValue(kind), isTabletProvider.overrideWithValue(tablet)};
}

}  // namespace

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestLayoutViews : public QObject {
    Q_OBJECT

private slots:
    void switchShowsTheBuilderOfTheLayout_data() {
        QTest::addColumn<DeviceKind>("kind");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("phoneAndTv");
        QTest::newRow("desktop 719") << DeviceKind::desktop << false << 719 << "phone" << "phone";
        // On the desktop layout the switch without a desktop component shows its phone one; the
        // tablet of 1000 below does the same.
        QTest::newRow("desktop 720") << DeviceKind::desktop << false << 720 << "desktop" << "phone";
        QTest::newRow("tv") << DeviceKind::tv << false << 1920 << "tv" << "tv";
        QTest::newRow("tablet 999") << DeviceKind::handheld << true << 999 << "phone" << "phone";
        QTest::newRow("tablet 1000") << DeviceKind::handheld << true << 1000 << "desktop" << "phone";
    }

    void switchShowsTheBuilderOfTheLayout() {
        QFETCH(DeviceKind, kind);
        QFETCH(bool, tablet);
        QFETCH(int, width);
        QFETCH(QString, all);
        QFETCH(QString, phoneAndTv);
        // A forced layout wins over device and width, so the rows would not hold in such a build.
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        test::SnippetView view(kSwitches, {.size = QSize(width, 600), .overrides = device(kind, tablet)});
        // The wait is needed once; the other two switches live in the same snippet and are
        // compared directly afterwards.
        QTRY_COMPARE(shownBy(view, "all"), all);
        QCOMPARE(shownBy(view, "phoneAndTv"), phoneAndTv);
        QCOMPARE(shownBy(view, "phoneOnly"), QStringLiteral("phone"));
    }

    void resizingTheWindowSwitchesTheLayout() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        test::SnippetView view(kSwitches, {.size = QSize(1280, 720), .overrides = device(DeviceKind::desktop)});
        QTRY_COMPARE(shownBy(view, "all"), QStringLiteral("desktop"));
        // 600 is below the desktop minimum of 720. Going back to exactly 720 then checks that the
        // boundary itself counts as desktop and that the switch works in both directions.
        resizeWidth(view, 600);
        QTRY_COMPARE(shownBy(view, "all"), QStringLiteral("phone"));
        resizeWidth(view, 720);
        QTRY_COMPARE(shownBy(view, "all"), QStringLiteral("desktop"));
    }

    void withoutScopeOrDeviceKindTheWidthDecides() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        // No overrides are passed here, unlike the empty list further down. The width is then
        // judged by the desktop limit: 720 gives desktop and 719 phone, in QML and through
        // kxLayoutOf alike.
        test::SnippetView noScope(kSwitches, {.size = QSize(720, 600)});
        QCOMPARE(shownBy(noScope, "all"), QStringLiteral("desktop"));
        QCOMPARE(kxLayoutOf(noScope.root()), AppLayout::desktop);
        resizeWidth(noScope, 719);
        QTRY_COMPARE(shownBy(noScope, "all"), QStringLiteral("phone"));
        QCOMPARE(kxLayoutOf(noScope.root()), AppLayout::phone);

        // Has to be registered before the view is built, since the warning comes while the snippet
        // loads. QtTest also fails the test if the message does not arrive, so the line checks the
        // warning too. The text must match exactly.
        QTest::ignoreMessage(QtWarningMsg, "layout: deviceKindProvider phải được ghi đè trong main");
        // An explicit empty list gives a scope in which the device kind has no override; the width
        // still decides, and 800 is enough for desktop.
        test::SnippetView noOverride(kSwitches, {.size = QSize(800, 600), .overrides = std::vector<ProviderOverride>{}});
        QCOMPARE(shownBy(noOverride, "all"), QStringLiteral("desktop"));
        QCOMPARE(kxLayoutOf(noOverride.root()), AppLayout::desktop);
    }

    void layoutOfReadsTheScope() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        // A window of 400 would be a phone by width, so the tv result can come from the scope
        // alone.
        test::SnippetView tv(kSwitches, {.size = QSize(400, 300), .overrides = device(DeviceKind::tv)});
        QCOMPARE(kxLayoutOf(tv.root()), AppLayout::tv);
        test::SnippetView desktop(kSwitches, {.size = QSize(719, 300), .overrides = device(DeviceKind::desktop)});
        QCOMPARE(kxLayoutOf(desktop.root()), AppLayout::phone);
    }

    void designScale_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<double>("scale");
        // The scale is the window width over 1280: 1920 / 1280 = 1.5, and the height becomes 1080
        // / 1.5 = 720.
        QTest::newRow("1920 by 1080") << true << QSize(1920, 1080) << QSizeF(1280, 720) << 1.5;
        QTest::newRow("1280") << true << QSize(1280, 720) << QSizeF(1280, 720) << 1.0;
        // 1286 / 1280 is about 1.0047. That is less than 0.005 away from 1, so the page keeps the
        // window's own size and is not scaled by a barely visible amount.
        QTest::newRow("1286 is within 0.005") << true << QSize(1286, 720) << QSizeF(1286, 720) << 1.0;
        QTest::newRow("inactive") << false << QSize(1920, 1080) << QSizeF(1920, 1080) << 1.0;
    }

    void designScale() {
        QFETCH(bool, active);
        QFETCH(QSize, window);
        QFETCH(QSizeF, canvas);
        QFETCH(double, scale);
        test::SnippetView view(kDesignScale, {.size = window});
        // The property is set once the snippet exists, so the page size may still change and is
        // awaited below.
        view.root()->setProperty("active", active);
        QQuickItem* page = view.root()->property("page").value<QQuickItem*>();
        QTRY_COMPARE(page->size(), canvas);
        // The scale sits on the page's parent; the page itself is only laid out at the smaller
        // size.
        QCOMPARE(page->parentItem()->scale(), scale);
        // One design pixel covers scale device pixels.
        QCOMPARE(view.root()->property("pixelRatio").toDouble(), page->window()->devicePixelRatio() * scale);
        // Mapping to the scene applies the parent's scale, so 1280 by 720 at 1.5 must cover the
        // window of 1920 by 1080 exactly.
        const QRectF onScreen = page->mapRectToScene(QRectF(QPointF(0, 0), page->size()));
        QCOMPARE(onScreen.size(), QSizeF(window));
    }
};

QTEST_MAIN(TestLayoutViews)
#include "tst_layout_views.moc"
