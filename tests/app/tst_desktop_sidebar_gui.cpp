// The desktop sidebar at 1280 × 720 in a real window, on its last destination: a screenshot.

#include "desktop_sidebar_stand.h"
#include "screenshot.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DesktopSidebarStand;

// The location opened is the account page, and the row expected to light up is the last entry of
// kDestinations, so the two must keep meaning the same place.
class TestDesktopSidebarGui : public QObject {
    Q_OBJECT

private slots:
    void onTheLastDestination() {
        DesktopSidebarStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        const QString last = DesktopSidebarStand::kDestinations.constLast();
        QTRY_VERIFY_WITH_TIMEOUT(stand.row(last), 15000);
        stand.appRouter->go(u"/tai-khoan"_s);
        // Being selected is not enough: a row can be current yet lie outside a window 720 high.
        QTRY_VERIFY_WITH_TIMEOUT(stand.selected(last) && stand.inView(last), 15000);
        QTest::qWait(500);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"desktop_sidebar_720_last"_s).isEmpty());
    }
};

QTEST_MAIN(TestDesktopSidebarGui)
#include "tst_desktop_sidebar_gui.moc"
