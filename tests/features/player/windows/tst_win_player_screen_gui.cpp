// The player screen over the real libmpv engine under Xvfb: the stand-in's stream plays behind the controls,
// and the screenshots show the controls, the seek preview with the stand-in's thumbnails, the network panel and
// the episode panel; then every button of the two bars is pressed with the mouse, each answering without a QML
// error.

#include "app/app_fonts.h"
#include "core/network/network_transport.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/thumbnail_track.h"
#include "core/settings/app_settings_store.h"
#include "devserver.h"
#include "qml_warnings.h"
#include "features/player/windows/win_player_screen_model.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "../stand_in_episode.h"
#include "toolkit/async/virtual_clock.h"
#include "visible_item.h"

#include <QtGui/QAccessible>
#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

#include <algorithm>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::standEpisode;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;

const QByteArray kScreen = R"(
import QtQuick
import Tavirelo
WinPlayerScreen {}
)";

// The shown buttons (by their accessible role) at or below the item, in the order of the tree.
QList<QQuickItem*> shownButtons(QQuickItem* item) {
    QList<QQuickItem*> found;
    if (!item->isVisible()) return found;
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0 &&
            child->property("role").toInt() == QAccessible::Button)
            found.append(item);
    }
    for (QQuickItem* child : item->childItems()) found.append(shownButtons(child));
    return found;
}

QList<PlayerEpisodeItem> thirtyEpisodes() {
    QList<PlayerEpisodeItem> episodes;
    for (int n = 1; n <= 30; ++n) episodes.append({u"tap-%1"_s.arg(n), u"Tập %1"_s.arg(n)});
    return episodes;
}

}  // namespace

class TestWinPlayerScreenGui : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QVERIFY(loadAppFonts());
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void playsBehindTheControls() {
        VirtualClock clock;  // the screen's: its controls stay for the pictures
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        int nextPresses = 0;
        bool closed = false;
        {
            test::SnippetView view(kScreen, {.size = {1280, 720},
                                             .overrides = {{settings::playerGestureSettingsProvider.overrideWithValue(
                                                 PlayerGestureSettings{})}},
                                             .rootFillsWindow = true});
            auto* model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
            const PlaybackRequest request = standEpisode(*server);
            WinPlayerScreenInputs inputs{.engine = &engine,
                                         .request = request,
                                         .openOnStart = true,
                                         .sourceKbps = 6000,
                                         .variants = {{u"auto"_s, u"Tự động"_s}, {u"1080p"_s, u"1080p"_s}},
                                         .onSelectVariant = [](const PlayerVariantOption&) {},
                                         .nextEpisodeTitle = u"Tập 21"_s,
                                         .onNextEpisode = [&nextPresses] { ++nextPresses; },
                                         .networkKind = netquality::NetKind::wifi,
                                         .serverLabel = u"NAS (trực tiếp)"_s,
                                         .onSpeedTest = [] {},
                                         .onDownload = [] {},
                                         .onLighterVariant = [] {},
                                         .thumbnailLoader = std::make_shared<HttpThumbnailTrackLoader>(
                                             std::make_shared<network::NetworkTransport>(server->sslConfiguration())),
                                         .canStyleSubtitles = true,
                                         .onClose = [&closed] { closed = true; },
                                         .clock = SessionClock(clock, clock),
                                         .episodes = thirtyEpisodes(),
                                         .currentEpisodeId = u"tap-20"_s,
                                         .onSelectEpisode = [](const QString&) {},
                                         .mirrorLabel = u"Hà Nội"_s,
                                         .nextMirrorLabel = u"TP. Hồ Chí Minh"_s,
                                         .onSwitchMirror = [] {}};
            model->setInputs(std::move(inputs));
            QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            // The engine's first statistics give the network badge its reading.
            QTRY_VERIFY_WITH_TIMEOUT(!model->networkReading().isEmpty(), kPlayTimeoutMs);
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);
            QVERIFY(model->controlsShown());
            const auto shoot = [&](const QString& name) {
                QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
                QTest::qWait(300);  // the slides of the panels end
                QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
            };
            shoot(u"win_player_screen_controls"_s);
            QTRY_VERIFY_WITH_TIMEOUT(model->hasThumbnails(), kPlayTimeoutMs);
            auto* bar = view.find<QQuickItem>(u"seek-bar"_s);
            // Past 10 s of the 12: the last cue, the rectangle 320,90,160,90 of the 480 × 180 sprite.
            QTest::mouseMove(&view.window(), bar->mapToScene({bar->width() * 0.9, bar->height() / 2}).toPoint());
            auto* sprite = view.find<QQuickItem>(u"seek-preview-sprite"_s);
            QTRY_COMPARE_WITH_TIMEOUT(sprite->property("status").toInt(), 1 /* Image.Ready */, kPlayTimeoutMs);
            QCOMPARE(QRectF(sprite->position(), sprite->size()), QRectF(-384, -108, 576, 216));
            shoot(u"seek_preview"_s);
            QTest::mouseMove(&view.window(), {640, 200});
            model->toggleNetworkPanel();
            shoot(u"win_player_screen_network_panel"_s);
            model->openEpisodePanel();
            shoot(u"win_player_screen_episode_panel"_s);
            model->closeEpisodePanel();

            test::QmlWarnings warnings;
            test::QmlWarnings::seen().clear();
            QList<QQuickItem*> buttons = shownButtons(view.find<QQuickItem>(u"player-top-bar"_s)) +
                                         shownButtons(view.find<QQuickItem>(u"player-bottom-bar"_s));
            // Back last: it leaves the screen.
            std::stable_partition(buttons.begin(), buttons.end(),
                                  [](QQuickItem* button) { return button->objectName() != u"player-back"; });
            QStringList pressed;
            for (QQuickItem* button : buttons) {
                QVERIFY2(!button->objectName().isEmpty(), "every button of the bars has a name");
                test::clickCentre(&view.window(), button);
                pressed.append(button->objectName());
                model->closeSubPanel();
                model->closeEpisodePanel();
                model->closeNetworkPanel();
            }
            for (const char* name : {"play-pause", "seek-back", "seek-forward", "subtitle-menu-button",
                                     "episode-list-button", "next-episode", "fullscreen-button", "player-back"})
                QVERIFY2(pressed.contains(QString::fromLatin1(name)), qPrintable(pressed.join(u", ")));
            QCOMPARE(nextPresses, 1);
            QTRY_VERIFY(closed);
            QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
        }
        waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestWinPlayerScreenGui)
#include "tst_win_player_screen_gui.moc"
