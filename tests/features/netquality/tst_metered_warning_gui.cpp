// Screenshots of the metered warning: the desktop box resuming with a lighter variant, the phone sheet on a
// mobile network, and the TV dialog with its two button rows.

#include "metered_warning_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using test::MeteredWarningStand;

// Takes one picture per data row: it opens the stand for a device, activates the window, asks the
// question, waits for the expected button to have focus, then saves the window under the row's
// name. The figures themselves are not compared here; a run fails only if the view never becomes
// ready or no picture is saved.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)


class TestMeteredWarningGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        // Passed on to ask() to choose the TV dialog, separately from the device kind.
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 800) << false << u"metered-watch"_s
                                 << u"metered_warning_desktop"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 860) << false << u"metered-watch"_s
                               << u"metered_warning_phone"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << true << u"tv-metered-watch"_s
                            << u"metered_warning_tv"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, tv);
        QFETCH(QString, focused);
        QFETCH(QString, name);
        // Desktop is shown on metered Wi-Fi; the phone and TV rows use a mobile network.
        const NetworkInfo network = kind == layout::DeviceKind::desktop ? NetworkInfo{NetKind::wifi, true}
                                                                         : NetworkInfo{NetKind::cellular, true};
        MeteredWarningStand stand(kind, size, network);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.window));
        stand.window.requestActivate();
        // An item has active focus only while its window is active, so without this the focus
        // check below could time out.
        QVERIFY(QTest::qWaitForWindowActive(&stand.window));
        // The viewer resumes at 600 of 1440 seconds. The phone row passes 0 as the lighter size
        // and the others 600,000,000 bytes, which gives the TV its second button row.
        stand.ask({{u"durationSec"_s, 1440}, {u"bitrateAvgKbps"_s, 8000}, {u"episodeLabel"_s, u"Tập 5"_s},
                   {u"resumeSec"_s, 600}, {u"lighterBytes"_s, kind == layout::DeviceKind::handheld ? 0 : 600000000}},
                  tv);
        QTRY_VERIFY(stand.find(focused) && stand.find(focused)->hasActiveFocus());
        QTest::qWait(600);  // the sheet has slid in, the fonts settle
        QVERIFY(!test::saveScreenshot(&stand.window, name).isEmpty());
    }
};

QTEST_MAIN(TestMeteredWarningGui)
#include "tst_metered_warning_gui.moc"
