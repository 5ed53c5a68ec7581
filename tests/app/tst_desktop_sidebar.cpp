// The desktop sidebar in a 1280 × 720 window, which is shorter than all its rows together: every destination,
// once selected, shows its row whole inside the rows' visible part; a row that takes the keyboard focus is
// scrolled into view as well.

#include "toolkit/router/routes.h"
#include "desktop_sidebar_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DesktopSidebarStand;

class TestDesktopSidebar : public QObject {
    Q_OBJECT

private slots:
    void theSelectedRowIsInView() {
        DesktopSidebarStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.row(u"treasure"_s) && stand.row(u"account"_s), 15000);
        QVERIFY(!stand.inView(u"account"_s));  // the window is too short for every row at once
        for (const QString& id : DesktopSidebarStand::kDestinations) {
            stand.appRouter->go(*Routes::navPath(id));
            QTRY_VERIFY2_WITH_TIMEOUT(stand.selected(id), qPrintable(id), 15000);
            QTRY_VERIFY2(stand.inView(id), qPrintable(id));
        }
        // Back at the top, the keyboard focus on the last row brings it into view.
        stand.appRouter->go(u"/"_s);
        QTRY_VERIFY(stand.selected(u"home"_s) && stand.inView(u"home"_s));
        QVERIFY(!stand.inView(u"account"_s));
        stand.row(u"account"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(stand.inView(u"account"_s));
    }
};

QTEST_MAIN(TestDesktopSidebar)
#include "tst_desktop_sidebar.moc"
