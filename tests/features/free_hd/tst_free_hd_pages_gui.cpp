// Screenshots of the free title and watch pages: the desktop title page, the desktop player page playing the
// stand-in's stream (its first source is gone, so the second plays), the phone watch page, and the watch page
// of a title that is not there with its way back.

#include "free_hd_pages_stand.h"
#include "core/player/mpv_player_engine.h"
#include "screenshot.h"

#include <QtQuick/QQuickWindow>
#include <QtQuickTest/quicktest.h>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {
constexpr int kPlayTimeoutMs = 20000;
}

class TestFreeHdPagesGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL); }
    void cleanupTestCase() { test::closeKeptDatabases(); }

    void titleDesktop() {
        FreeHdPagesStand stand;
        stand.open(u"/hoat-hinh/tho-con-phieu-luu"_s, QSize(1280, 900));
        QTRY_VERIFY(stand.find(u"free-hd-episode-120"_s));
        QTest::qWait(1500);  // the pictures and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"free_detail_desktop"_s).isEmpty());
    }

    void watchDesktopPlaying() {
        player::MpvPlayerEngine engine(player::MpvEngineOptions{.audioOutput = u"null"_s});
        {
            FreeHdPagesStand stand(layout::DeviceKind::desktop, &engine);
            stand.open(u"/hoat-hinh/tho-con-phieu-luu/xem?tap=2"_s, QSize(1280, 720));
            QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
            QTRY_VERIFY(stand.rectOf(u"free-hd-frame-tile"_s).width() > 100);
            QVERIFY(QQuickTest::qWaitForPolish(stand.view.get()));  // the column has placed what follows the frame
            stand.click(u"free-hd-frame-tile"_s);
            QTRY_VERIFY(stand.player());
            QTRY_COMPARE_WITH_TIMEOUT(stand.player()->currentIndex(), 1, kPlayTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, player::PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"free_watch_desktop"_s).isEmpty());
            stand.appRouter->pop();
        }
        test::waitForTask(engine.dispose());
    }

    void watchPhone() {
        FreeHdPagesStand stand(layout::DeviceKind::handheld);
        stand.open(u"/hoat-hinh/tho-con-phieu-luu/xem?tap=2&may-chu=Thuy%E1%BA%BFt+minh+%231"_s, QSize(400, 860));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        QTest::qWait(1500);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"free_watch_phone"_s).isEmpty());
    }

    // A title that is not there, on the phone and the desktop: the header with the back button over the error.
    void watchMissingTitle_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("phone") << QSize(400, 860) << u"free_watch_missing_phone"_s;
        QTest::newRow("desktop") << QSize(1280, 720) << u"free_watch_missing_desktop"_s;
    }
    void watchMissingTitle() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        FreeHdPagesStand stand(size.width() < 720 ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.open(u"/hoat-hinh/khong-co/xem"_s, size);
        QTRY_VERIFY(stand.find(u"free-hd-error"_s));
        QTest::qWait(1000);
        const QRectF back = stand.rectOf(u"free-hd-back"_s);
        QVERIFY(back.top() >= 0 && back.left() >= 0);
        QVERIFY(back.bottom() <= stand.rectOf(u"free-hd-error"_s).top());
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestFreeHdPagesGui)
#include "tst_free_hd_pages_gui.moc"
