// The player screen over the real libmpv engine under Xvfb: the stand-in's stream plays behind the controls,
// and the screenshots show the controls, the network panel and the episode panel.

#include "core/player/mpv_player_engine.h"
#include "core/settings/app_settings_store.h"
#include "devserver.h"
#include "features/player/windows/win_player_screen_model.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;

const QByteArray kScreen = R"(
import QtQuick
import Tavirelo
WinPlayerScreen {}
)";

PlaybackRequest standEpisode(const DevServer& server) {
    PlaybackRequest request;
    request.movieId = u"tien-nghich"_s;
    request.episodeId = u"tap-20"_s;
    request.kind = SourceKind::hls;
    request.url = server.httpsBase().toString() + u"/media/hls/master.m3u8"_s;
    request.title = u"Tiên Nghịch"_s;
    request.episodeTitle = u"Tập 20"_s;
    request.variant = u"1080p"_s;
    request.skipIntroSec = 90;
    return request;
}

}  // namespace

class TestWinPlayerScreenGui : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void playsBehindTheControls() {
        VirtualClock clock;  // the screen's: its controls stay for the pictures
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            test::SnippetView view(kScreen, {.size = {1280, 720},
                                             .overrides = {{settings::playerGestureSettingsProvider.overrideWithValue(
                                                 PlayerGestureSettings{})}},
                                             .rootFillsWindow = true});
            auto* model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
            const PlaybackRequest request = standEpisode(*server);
            model->setInputs({.engine = &engine,
                              .request = request,
                              .openOnStart = true,
                              .serverLabel = u"NAS (trực tiếp)"_s,
                              .clock = SessionClock(clock, clock)});
            QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);
            QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
            QVERIFY(model->controlsShown());
            QVERIFY(!test::saveScreenshot(&view.window(), u"win_player_screen_controls"_s).isEmpty());
        }
        waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestWinPlayerScreenGui)
#include "tst_win_player_screen_gui.moc"
