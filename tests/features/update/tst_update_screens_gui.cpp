// Screenshots of the update views over the local stand-in: the optional prompt and the mandatory gate over
// the routed application, the card while downloading, and the update page on desktop and phone.

#include "screenshot.h"
#include "update_view_stand.h"

using namespace tavirelo;
using namespace tavirelo::update;
using namespace Qt::StringLiterals;
using test::UpdateViewStand;

// Takes pictures of the update card in its different situations and checks that the expected item
// appeared and that a picture was saved. The installed build in each data row decides what is
// drawn: an optional offer, a forced one or the latest-version view. Both tests follow one order:
// open the view, wait until the window is exposed and the item exists, let it settle, then save
// under the row's file name.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestUpdateScreensGui : public QObject {
    Q_OBJECT

private slots:
    void gate_data() {
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<bool>("downloading");
        QTest::addColumn<QString>("name");
        // 55 lies between the stand's limits of 52 and 60, so the update may be postponed; 50 lies
        // under 52 and is forced.
        QTest::newRow("optional") << qint64(55) << false << u"update_gate_optional"_s;
        QTest::newRow("mandatory") << qint64(50) << false << u"update_gate_mandatory"_s;
        QTest::newRow("downloading") << qint64(50) << true << u"update_card_downloading"_s;
    }
    void gate() {
        QFETCH(qint64, installed);
        QFETCH(bool, downloading);
        QFETCH(QString, name);
        UpdateViewStand stand(installed);
        stand.openGate({1280, 800}, true);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"update-card"_s));
        // The state is set by hand, so no download runs: 655360 of 1572864 bytes draws the bar at
        // about 42%.
        if (downloading) stand.controller()->setState({UpdatePhase::downloading, UpdateProgress{655360, 1572864}});
        QTest::qWait(500);  // fonts and the logo settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    void page_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 900) << qint64(55) << u"update_page_desktop"_s;
        // Keeps the desktop kind and narrows just the window, so this picture shows the layout
        // reacting to a width of 400.
        QTest::newRow("phone width") << layout::DeviceKind::desktop << QSize(400, 900) << qint64(41) << u"update_page_phone"_s;
        QTest::newRow("latest") << layout::DeviceKind::desktop << QSize(1280, 600) << qint64(60) << u"update_page_latest"_s;
    }
    void page() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(qint64, installed);
        QFETCH(QString, name);
        UpdateViewStand stand(installed, kind);
        stand.open(u"/cap-nhat"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Build 60 has nothing newer and shows update-latest in place of the card, so either item
        // ends the wait.
        QTRY_VERIFY(stand.find(u"update-card"_s) || stand.find(u"update-latest"_s));
        QTest::qWait(500);
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestUpdateScreensGui)
#include "tst_update_screens_gui.moc"
