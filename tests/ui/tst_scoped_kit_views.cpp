// Kit views that read the application's provider scope: the icon button's tooltip follows the device kind,
// the menu bar wrapper leaves the application alone on this system, and the focus keeper's periodic check
// runs on the scope's clock.

#include "core/device/host_os.h"
#include "core/layout/layout_providers.h"
#include "snippet_view.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The button stands away from the window's corner, so the test can first put the pointer beside
// it.
const QByteArray kIconButton = R"(
import QtQuick
import Tavirelo
KxIconButton { x: 100; y: 100; icon: KxIcons.bell; label: "Thông báo"; action: () => {} }
)";

const QByteArray kMenuBar = R"(
import QtQuick
import Tavirelo
MacMenuBar {
    width: 400
    height: 300
    property int navigations: 0
    onNavigate: navigations++
    child: Rectangle { objectName: "app"; color: "#0a0f0c" }
}
)";

// A button that shows up without any change of focus: only the keeper's periodic check can focus it.
const QByteArray kLateButtonKeeper = R"(
import QtQuick
import Tavirelo
Item {
    property alias late: late
    KxFocusKeeper {
        anchors.fill: parent
        KxTvButton { id: late; objectName: "late"; visible: false; label: "Thử lại"; action: () => {} }
    }
}
)";

}  // namespace

// Lets the data table below carry the device kind in a column. It stands outside the namespaces
// because the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestScopedKitViews : public QObject {
    Q_OBJECT

private slots:
    void theFocusKeeperChecksOnTheScopesClock() {
        // Declared before the view, which uses it through both overrides, and so destroyed after
        // it.
        VirtualClock clock;
        test::SnippetView view(kLateButtonKeeper,
                               {.size = {300, 200},
                                .overrides = std::vector<ProviderOverride>{
                                    clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                                    timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock))},
                                .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // Lets the view settle first. Waiting in real time does not move the virtual clock, so the
        // first check is still a whole interval away.
        QCoreApplication::processEvents();
        auto* late = view.root()->property("late").value<QQuickItem*>();
        late->setVisible(true);
        QCoreApplication::processEvents();
        // Becoming visible must not bring focus by itself, otherwise the rest would prove nothing
        // about the periodic check.
        QVERIFY(!late->hasActiveFocus());
        clock.advance(std::chrono::milliseconds(399));
        QVERIFY(!late->hasActiveFocus());
        // The step from 399 to 400 ms pins the interval: one millisecond earlier the button is
        // still without focus.
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(late->hasActiveFocus());
    }

    void iconButtonTooltipFollowsTheDeviceKind_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << true;
        QTest::newRow("tv") << layout::DeviceKind::tv << false;
    }
    void iconButtonTooltipFollowsTheDeviceKind() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(bool, tooltip);
        // The tablet answer is fixed to false in both rows, so only the device kind can make the
        // difference.
        test::SnippetView view(kIconButton, {.overrides = {{layout::deviceKindProvider.overrideWithValue(kind),
                                                            layout::isTabletProvider.overrideWithValue(false)}}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // Starts beside the button, so that the next move really enters it.
        QTest::mouseMove(&view.window(), {5, 5});
        QTest::mouseMove(&view.window(), view.root()->mapToScene({22, 22}).toPoint());
        // Waits until the button knows about the pointer. Without this the tv row could pass
        // merely because the hover had not arrived.
        QTRY_VERIFY(view.find<QObject>(u"kx-cursor"_s)->property("hovered").toBool());
        QObject* tip = view.find<QObject>(u"kx-icon-tooltip"_s);
        QVERIFY(tip);
        if (tooltip) {
            QTRY_VERIFY(tip->property("visible").toBool());
        } else {
            // There is no event to wait for when nothing should happen, so the tooltip gets 50 ms
            // in which it could wrongly appear.
            QTest::qWait(50);
            QVERIFY(!tip->property("visible").toBool());
        }
        // The label has to be there in both rows, with or without the tooltip.
        QCOMPARE(view.root()->property("semanticLabel").toString(), u"Thông báo"_s);
    }

    // Here (as on Windows) the wrapper only shows the application: the same item, filling it, and no
    // Command-key shortcut.
    void menuBarPassesItsChildThrough_data() {
        QTest::addColumn<bool>("windows");
        QTest::newRow("this system") << false;
        QTest::newRow("windows") << true;
    }
    void menuBarPassesItsChildThrough() {
        QFETCH(bool, windows);
        std::vector<ProviderOverride> overrides;
        // Without the override the provider keeps its own answer for the system the test runs on.
        if (windows) overrides.push_back(device::hostOsProvider.overrideWithValue(device::HostOs::windows));
        test::SnippetView view(kMenuBar, {.overrides = std::move(overrides)});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        auto* app = view.find(u"app"_s);
        QVERIFY(app);
        QVERIFY(view.root()->isAncestorOf(app));
        // Mapped into the wrapper, the application has to cover exactly the 400 by 300 of the
        // snippet, with no strip taken off for a menu.
        QCOMPARE(app->mapRectToItem(view.root(), app->boundingRect()), QRectF(0, 0, 400, 300));
        QVERIFY(app->isVisible());
        QCOMPARE(app->property("color").value<QColor>(), QColor(u"#0a0f0c"_s));
        QVERIFY(!view.root()->property("active").toBool());
        const auto objects = view.root()->findChildren<QObject*>();
        // Asks by class name, since Qt Quick's shortcut type has no public header. The search
        // covers all descendants of the wrapper.
        QVERIFY(std::none_of(objects.cbegin(), objects.cend(), [](QObject* o) { return o->inherits("QQuickShortcut"); }));
        // Qt reports the Command key of macOS as ControlModifier, so these are the presses a
        // Command shortcut would answer to. The snippet counts each navigate signal, and the count
        // has to stay 0.
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_BracketLeft}) QTest::keyClick(&view.window(), key, Qt::ControlModifier);
        QCOMPARE(view.root()->property("navigations").toInt(), 0);
    }
};

QTEST_MAIN(TestScopedKitViews)
#include "tst_scoped_kit_views.moc"
