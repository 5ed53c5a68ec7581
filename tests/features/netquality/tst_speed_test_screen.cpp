// The speed-test page against the local stand-in: no network, cancelling, a result judged for 4K, leaving
// during a run, and the TV view that measures on its own and leaves with the back key.

#include "speed_test_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::SpeedTestStand;

// Runs the speed test page in a stand whose server answers locally at a throttled rate, and
// follows the page's phase through idle, running, done and error. The network, window length and
// rate are set before the page is opened, then a test clicks start, except on TV, where the run
// begins by itself. Waits are tied to the model's progress so that cancelling or leaving happens
// in the middle of a run. The stored history is the shared evidence: it is written after a
// finished run and must stay absent after an abandoned one.
class TestSpeedTestScreen : public QObject {
    Q_OBJECT

private slots:
    void withoutNetworkNothingIsAsked() {
        SpeedTestStand stand;
        // Set before the page opens, so the page never sees a working network.
        stand.session.network.info = {netquality::NetKind::none, false};
        stand.openSpeedTest({1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"speed-start"_s));
        stand.click(u"speed-start"_s);
        QTRY_COMPARE(stand.phase(), u"error"_s);
        QVERIFY(stand.find(u"speed-offline-icon"_s));
        QCOMPARE(stand.find(u"speed-error-text"_s)->property("text").toString(),
                 u"Không có mạng. Kết nối Wi-Fi hoặc dữ liệu di động rồi đo lại."_s);
        QCOMPARE(stand.find(u"speed-start"_s)->property("label").toString(), u"Thử lại"_s);
        // The missing network must be noticed before the server is contacted, so not even a ticket
        // is requested.
        QCOMPARE(stand.session.s.server.requestCount(SpeedTestStand::kTicketPath), 0);
    }

    void cancellingKeepsTheChart() {
        SpeedTestStand stand;
        // Ten seconds is longer than the 8-second wait below, so the cancel lands while the
        // measurement is still going.
        stand.windowSec = 10;
        stand.throttle(1'000'000);
        stand.openSpeedTest({1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"speed-start"_s));
        stand.click(u"speed-start"_s);
        // Two one-second entries give the chart something to keep, which the checks after the
        // cancel rely on.
        QTRY_VERIFY_WITH_TIMEOUT(stand.model()->seconds().size() >= 2, 8000);
        stand.click(u"speed-cancel"_s);
        QTRY_COMPARE(stand.phase(), u"idle"_s);
        // Taken once the phase is idle again; the bars stay, while the value and latency go back
        // to dashes and no verdict is given.
        const qsizetype bars = stand.model()->seconds().size();
        QVERIFY(bars >= 2);
        QCOMPARE(stand.find(u"speed-value"_s)->property("text").toString(), u"—"_s);
        QVERIFY(stand.find(u"speed-idle-line"_s));
        QVERIFY(stand.find(u"speed-chart"_s));
        QVERIFY(!stand.find(u"speed-verdict"_s));
        QVERIFY(!stand.find(u"speed-verdict-detail"_s));
        QCOMPARE(stand.model()->latencyText(), u"— ms"_s);
        QVERIFY(!stand.storedHistory());
        QCOMPARE(stand.model()->seconds().size(), bars);  // nothing more arrives after the cancel
    }

    void thirtyMbpsIsOrange() {
        SpeedTestStand stand;
        stand.throttle(3'750'000);  // 30 Mbps
        stand.openSpeedTest({1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"speed-start"_s));
        stand.click(u"speed-start"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"done"_s, 10000);
        netquality::SpeedTestModel* model = stand.model();
        QCOMPARE(model->level(), u"orange"_s);
        QCOMPARE(model->verdict().value(u"headline"_s).toString(), u"Có thể giật ở cảnh động"_s);
        // 30 Mbps at a fraction of 0.6 means the gauge's full width stands for 50 Mbps. The
        // tolerance of 0.04 allows the measured speed to be off by 2 Mbps either way.
        QVERIFY2(qAbs(model->speedFraction() - 0.6) <= 0.04, qPrintable(QString::number(model->speedFraction())));
        QQuickItem* track = stand.find(u"speed-gauge-track"_s);
        QQuickItem* fill = stand.find(u"speed-gauge-fill"_s);
        QQuickItem* marker = stand.find(u"speed-gauge-marker"_s);
        QCOMPARE(fill->width() / track->width(), model->speedFraction());
        // The marker is placed by its centre, so half its width is added before dividing. On the
        // same scale 0.52 is 26 Mbps, just below the measured speed.
        QCOMPARE((marker->x() + marker->width() / 2) / track->width(), 0.52);
        // Eight digits are read as alpha first, so this is an opaque orange.
        QCOMPARE(fill->property("color").value<QColor>(), QColor(u"#ffffa53a"_s));
        QCOMPARE(stand.find(u"speed-start"_s)->property("label").toString(), u"Đo lại"_s);
        // The history entry may arrive after the phase has turned to done, so it is awaited.
        QTRY_COMPARE(model->history().size(), 1);
        QCOMPARE(model->history().first().toMap().value(u"level"_s).toString(), u"orange"_s);
        QVERIFY(stand.storedHistory()->contains(u"\"net\":\"wifi\""_s));
    }

    void leavingWhileRunningCancels() {
        SpeedTestStand stand;
        stand.windowSec = 10;
        stand.throttle(1'000'000);
        stand.openSpeedTest({1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"speed-start"_s));
        stand.click(u"speed-start"_s);
        // Leaving before any progress would not show that a running measurement is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(stand.model() && stand.model()->hasProgress(), 8000);
        stand.appRouter->go(u"/cai-dat"_s);
        // The model disappears with its page, which is why the test above checks it for null
        // before use.
        QTRY_VERIFY(!stand.model());
        QTest::qWait(300);  // a result would have been stored by now
        QVERIFY(!stand.storedHistory());
    }

    void theTvViewMeasuresOnItsOwnAndBackCancels() {
        SpeedTestStand stand(layout::DeviceKind::tv);
        stand.windowSec = 10;
        stand.throttle(1'000'000);
        // Opened on the account page first, so that the back key has a page to return to.
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Reached from the account menu, as the remote does: its first tile had the focus.
        QTRY_VERIFY(stand.view->activeFocusItem() && stand.view->activeFocusItem()->objectName() == u"tv-account-history"_s);
        // Pushed on top of the account page, not swapped for it, so leaving must bring the earlier
        // location back.
        stand.appRouter->push(u"/do-toc-do"_s, QJSValue());
        QTRY_COMPARE(stand.phase(), u"running"_s);  // no key pressed
        // Exactly one ticket shows that the automatic start does not happen twice.
        QTRY_COMPARE(stand.session.s.server.requestCount(SpeedTestStand::kTicketPath), 1);
        // During a run the main button is the cancel button and holds the focus.
        QTRY_VERIFY(stand.find(u"tv-speed-main"_s) && stand.find(u"tv-speed-main"_s)->hasActiveFocus());
        QCOMPARE(stand.find(u"tv-speed-main"_s)->property("label").toString(), u"Hủy"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
        QTRY_VERIFY(!stand.model());
        QTest::qWait(300);
        QVERIFY(!stand.storedHistory());
    }
};

QTEST_MAIN(TestSpeedTestScreen)
#include "tst_speed_test_screen.moc"
