// Screenshots of the free catalogue's TV views with the TV layout: the list, and the watch view playing the
// stand-in's stream in libmpv (its first server's playlist is gone, so Up in the frame moves to the next).

#include "free_hd_pages_stand.h"
#include "core/player/mpv_player_engine.h"
#include "screenshot.h"

#include <QtQuick/QQuickWindow>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {
constexpr int kPlayTimeoutMs = 20000;
const QSize kTv{1280, 720};
}  // namespace

class TestTvFreeHdGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL); }
    void cleanupTestCase() { test::closeKeptDatabases(); }

    void list() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        stand.openList(kTv);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-free-hd-card-"_s));
        QTest::qWait(1500);  // the pictures and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_free_list"_s).isEmpty());
    }

    void watchPlaying() {
        player::MpvPlayerEngine engine(player::MpvEngineOptions{.audioOutput = u"null"_s});
        {
            FreeHdPagesStand stand(layout::DeviceKind::tv, &engine);
            stand.open(u"/hoat-hinh/tho-con-phieu-luu/xem?tap=2"_s, kTv);
            QTRY_VERIFY_WITH_TIMEOUT(stand.text(u"tv-free-hd-frame-text"_s).endsWith(u"\nNhấn OK để thử lại."_s),
                                     kPlayTimeoutMs);
            stand.find(u"tv-free-hd-frame"_s)->forceActiveFocus();
            stand.key(Qt::Key_Up);
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, player::PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            stand.find(u"tv-free-hd-prev"_s)->forceActiveFocus();
            QTest::qWait(500);
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_free_watch"_s).isEmpty());
        }
        test::waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestTvFreeHdGui)
#include "tst_tv_free_hd_gui.moc"
