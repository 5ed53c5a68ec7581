// Screenshots of the other-device page waiting for a take-over (desktop with a device card, and a phone),
// of the stopped view with an error, and of the watch page's VIP and failure views.

#include "app/app_fonts.h"
#include "screenshot.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Renders inline QML snippets of the other-device and watch views and saves one picture of each.
// The data rows pair a snippet with a picture name and a window size, and the single test body
// loads it, waits and grabs the window. No picture is compared with a reference here: a row passes
// once its window is exposed and the save returns a result that is not empty.
const QByteArray kPending = R"(
import QtQuick
import Tavirelo
OtherDeviceView {
    layout: "desktop"
    device: ({ id: "d1", name: "Tivi phòng khách", type: "tv", platform: "tizen" })
}
)";

const QByteArray kPhone = R"(
import QtQuick
import Tavirelo
OtherDeviceView {
    layout: "phone"
    device: ({ id: "d2", name: "Điện thoại của Lan", type: "phone", platform: "android" })
    busy: true
}
)";

const QByteArray kStopped = R"(
import QtQuick
import Tavirelo
OtherDeviceView {
    mode: "stopped"
    layout: "desktop"
    error: "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."
}
)";

// JavaScript counts months from zero, so this expiry is 5 March 2026 at 20:00 local time, not
// February.
const QByteArray kVip = R"(
import QtQuick
import Tavirelo
WatchVipView {
    message: "Tập này dành cho tài khoản VIP."
    vipExpiry: new Date(2026, 2, 5, 20, 0)
}
)";

const QByteArray kFailed = R"(
import QtQuick
import Tavirelo
WatchFailedView {
    code: "TIMEOUT"
    message: "Máy chủ không trả lời kịp. Kiểm tra mạng rồi thử lại."
    retryable: true
}
)";

}  // namespace

class TestOtherDeviceScreenGui : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs none of the rows when this check fails, so no picture is saved with fallback
    // fonts.
    void initTestCase() { QVERIFY(loadAppFonts()); }

    void screenshots_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize desktop(1280, 720);
        QTest::newRow("pending") << kPending << u"other_device_screen"_s << desktop;
        // The size goes with the snippet's own layout value: a tall window for "phone", the wide
        // one for "desktop".
        QTest::newRow("phone, busy") << kPhone << u"other_device_phone"_s << QSize(390, 844);
        QTest::newRow("stopped") << kStopped << u"other_device_stopped"_s << desktop;
        QTest::newRow("vip") << kVip << u"watch_vip_view"_s << desktop;
        QTest::newRow("failed") << kFailed << u"watch_failed_view"_s << desktop;
    }
    void screenshots() {
        QFETCH(QByteArray, qml);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        test::SnippetView view(qml, {.size = size, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
    }
};

QTEST_MAIN(TestOtherDeviceScreenGui)
#include "tst_other_device_screen_gui.moc"
