// Screenshots of the speed-test page during and after a run (desktop, phone, TV), and of the player's
// network badge with its detail panel.

#include "app/app_fonts.h"
#include "features/netquality/net_quality_view.h"
#include "screenshot.h"
#include "speed_test_stand.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using test::SpeedTestStand;

// Saves pictures of the speed test page in the middle of a run and after it has finished, using
// the throttled stand, and of the network badge with its panel. The page tests wait for a phase or
// a number of measured seconds before saving, so the pictures show a known state. The badge test
// needs no stand: it feeds samples to a tracker, turns the reading and advice into view data and
// shows them in a small inline QML scene.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestSpeedTestScreenGui : public QObject {
    Q_OBJECT

private slots:
    void duringARun() {
        SpeedTestStand stand;
        stand.windowSec = 10;
        // 2,500,000 bytes a second is 20 Mbps. The window of ten seconds leaves time to reach four
        // entries before the run ends.
        stand.throttle(2'500'000);
        stand.openSpeedTest({1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"speed-start"_s));
        stand.click(u"speed-start"_s);
        QTRY_VERIFY_WITH_TIMEOUT(stand.model()->seconds().size() >= 4, 8000);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"speed_test_desktop_running"_s).isEmpty());
        // The run is cancelled and idle is awaited, so no measurement is in progress when the
        // stand is destroyed.
        stand.click(u"speed-cancel"_s);
        QTRY_COMPARE(stand.phase(), u"idle"_s);
    }

    void afterARun_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        // Rates are in bytes a second: 3,750,000 is 30 Mbps for orange, 6,000,000 is 48 Mbps for
        // green and 2,000,000 is 16 Mbps for red.
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop orange") << layout::DeviceKind::desktop << QSize(1280, 900) << qint64(3'750'000)
                                        << u"speed_test_desktop_done"_s;
        QTest::newRow("phone green") << layout::DeviceKind::handheld << QSize(400, 1500) << qint64(6'000'000)
                                     << u"speed_test_phone_done"_s;
        QTest::newRow("tv red") << layout::DeviceKind::tv << QSize(1280, 720) << qint64(2'000'000)
                                << u"speed_test_tv_done"_s;
    }
    void afterARun() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(qint64, rate);
        QFETCH(QString, name);
        SpeedTestStand stand(kind);
        stand.throttle(rate);
        stand.openSpeedTest(size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The TV view starts measuring by itself, so only the other devices need the click.
        if (kind != layout::DeviceKind::tv) {
            QTRY_VERIFY(stand.find(u"speed-start"_s));
            stand.click(u"speed-start"_s);
        }
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"done"_s, 10000);
        // The finished result has to be in the history before the picture is taken, or its entry
        // might be missing from it.
        QTRY_COMPARE(stand.model()->history().size(), 1);
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    void indicatorAndPanel() {
        // Fonts, import path and UI kit have to be in place before the component is compiled,
        // since its QML imports Tavirelo and draws text.
        loadAppFonts();
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        ui::installUiKit(view.engine());
        NetworkQualityTracker tracker(26000);
        // Both samples get explicit times two seconds apart, so the reading does not depend on how
        // fast the test runs. Between them the stall count rises from 1 to 2 while the speed stays
        // near 30,000 kbps.
        const QDateTime now = QDateTime::currentDateTime();
        tracker.add({.kbps = 30000, .bufferedSec = 18, .stallCount = 1, .waitMs = 0}, now);
        const NetQualityReading reading = tracker.add({.kbps = 31000, .bufferedSec = 16, .stallCount = 2}, now.addSecs(2));
        const NetAdvice advice = buildNetAdvice(reading.level, u"4K"_s, NetKind::wifi, false, true);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\n"
                          "import Tavirelo\n"
                          "Rectangle {\n"
                          "    property var reading\n"
                          "    property var advice\n"
                          "    width: 420; height: 520; color: '#2b3a30'\n"
                          "    NetIndicator { objectName: 'indicator'; x: 30; y: 20; level: reading.level; expanded: true }\n"
                          "    NetDetailPanel { x: 30; y: 64; reading: parent.reading; advice: parent.advice\n"
                          "                     kind: 'Wi-Fi'; serverLabel: 'Máy chủ: Việt Nam 1' }\n"
                          "}\n",
                          QUrl(u"qrc:/test/NetPanel.qml"_s));
        QTRY_VERIFY2(!component.isLoading(), "the panel's view loads");
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The reading and advice are set during creation, because the bindings use reading.level
        // at once and would otherwise meet an undefined value.
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            {{u"reading"_s, readingForView(reading)}, {u"advice"_s, adviceForView(advice)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        // The URL is empty because the object already exists; the view only has to show it.
        view.setContent(QUrl(), &component, root.get());
        view.resize(420, 520);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* indicator = root->findChild<QQuickItem*>(u"indicator"_s);
        QCOMPARE(indicator->property("spokenName").toString(), u"Mạng: Chập chờn. Bấm để xem chi tiết"_s);
        // Changing the level alone must update the spoken name, while the panel keeps its own
        // reading.
        indicator->setProperty("level", u"green"_s);
        QCOMPARE(indicator->property("spokenName").toString(), u"Mạng: Ổn định. Bấm để xem chi tiết"_s);
        // Puts back the level of the reading, so the badge and the panel agree in the picture.
        indicator->setProperty("level", reading.level == NetLevel::orange ? u"orange"_s : u"red"_s);
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&view, u"net_indicator_panel"_s).isEmpty());
        root.release();  // the view owns it now
    }
};

QTEST_MAIN(TestSpeedTestScreenGui)
#include "tst_speed_test_screen_gui.moc"
