// The in-page player over the real libmpv engine under Xvfb, playing the stand-in's stream: the inline player
// on a title-page-sized frame with its controls (a bar button focused), its seek preview, and the mini view in
// a mini-window-sized frame.

#include "app/app_fonts.h"
#include "core/network/network_transport.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/thumbnail_track.h"
#include "core/settings/app_settings_store.h"
#include "devserver.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/watch_providers.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "../stand_in_episode.h"
#include "toolkit/async/virtual_clock.h"

#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::standEpisode;
using tavirelo::test::waitForTask;

namespace {

// Runs one long scene against real playback and saves a picture at each stage. A single notifier
// feeds both windows: the title-page frame shows a failure message, then the playing view, then
// the seek preview, and after it is gone a second window shows the mini view on a second engine.
// The order matters: a frame is on screen before its engine opens the stream, and the notifier is
// emptied before that engine is disposed of. Waits poll the engine's status up to this limit,
// because opening and decoding take real time.
constexpr int kPlayTimeoutMs = 20000;

const QByteArray kFrame = R"(
import QtQuick
import Tavirelo
SharedPlayerFrame {}
)";

}  // namespace

class TestSharedPlayerGui : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

private slots:
    void initTestCase() {
        // Qt Quick takes the graphics API when the first window is made, so this has to come
        // before any view is built.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QVERIFY(loadAppFonts());
        server = std::make_unique<DevServer>();
        // A failure in initTestCase makes Qt Test skip the test functions, so nothing waits on a
        // stream that is not there.
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void inlineAndMini() {
        VirtualClock clock;  // the controls stay for the pictures
        SharedPlaybackViews views;
        // mpv's null audio output plays to no device, so the test needs no sound hardware.
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        // Called once for each window. Both lists point at the same views and clock, and the
        // thumbnail loader gets the server's own TLS configuration so that it can fetch from it.
        const auto overrides = [&] {
            return std::vector<ProviderOverride>{
                sharedPlaybackViewProvider.overrideWithValue(&views),
                watchSessionClockProvider.overrideWithValue(SessionClock(clock, clock)),
                thumbnailTrackLoaderProvider.overrideWithValue(std::shared_ptr<const ThumbnailTrackLoader>(
                    std::make_shared<HttpThumbnailTrackLoader>(
                        std::make_shared<network::NetworkTransport>(server->sslConfiguration())))),
                settings::playerGestureSettingsProvider.overrideWithValue(PlayerGestureSettings{})};
        };
        const auto shoot = [](test::SnippetView& view, const QString& name) {
            QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
            QTest::qWait(300);  // the video's next frames
            // An empty result means that the picture was not saved.
            QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
        };
        SharedPlaybackView playing{.phase = SharedPhase::playing, .title = u"Tiên Nghịch · Tập 20"_s, .engine = &engine};
        playing.onClose = [] {};
        playing.variants = {{u"auto"_s, u"Tự động · 1080p"_s}, {u"1080p"_s, u"1080p · 60 fps · HEVC"_s}};
        // Selects the second of the two variants, so the controls have a current quality other
        // than the automatic one.
        playing.variantId = u"1080p"_s;
        playing.onSelectVariant = [](const PlayerVariantOption&) {};
        views.set(playing);
        // The frame is up before the stream starts, so that its picture gets the stream's frames.
        auto page = std::make_unique<test::SnippetView>(
            kFrame, test::SnippetOptions{.size = {960, 540}, .overrides = overrides(), .rootFillsWindow = true});
        page->root()->setProperty("backShown", true);
        QVERIFY(QTest::qWaitForWindowExposed(&page->window()));
        // A message with its actions, close and back buttons, before the stream plays.
        SharedPlaybackView failed{.phase = SharedPhase::failed, .title = playing.title, .canRetry = true};
        failed.onRetry = [] {};
        failed.onClose = [] {};
        views.set(failed);
        shoot(*page, u"shared_frame_message"_s);
        // The playing view goes back in before open(), so that the frame has its video area ready
        // when the stream starts.
        views.set(playing);
        waitForTask(engine.open(standEpisode(*server)));
        QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
        // Waits for the position as well as the state, so that the picture is taken with playback
        // really under way. Pausing then holds it still.
        QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 2, kPlayTimeoutMs);
        waitForTask(engine.pause());
        QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);

        // Focus given with the Tab reason counts as keyboard focus, which is what makes Qt Quick
        // controls show it.
        page->findShown(u"shared-inline-fullscreen"_s)->forceActiveFocus(Qt::TabFocusReason);
        shoot(*page, u"shared_inline_player"_s);
        auto* model = page->findShown(u"shared-inline-playing"_s)->property("model").value<QObject*>();
        // The thumbnail track loads in the background. Hovering over the bar before it is there
        // would leave no picture to preview.
        QTRY_VERIFY_WITH_TIMEOUT(model->property("hasThumbnails").toBool(), kPlayTimeoutMs);
        QQuickItem* bar = page->findShown(u"shared-inline-seekbar"_s);
        // Moves to nine tenths of the bar's width without pressing, so this is a hover and not a
        // seek.
        QTest::mouseMove(&page->window(), bar->mapToScene({bar->width() * 0.9, 20}).toPoint());
        QQuickItem* thumb = page->findShown(u"shared-inline-preview-thumb"_s);
        QVERIFY(thumb);
        auto* sprite = thumb->findChild<QQuickItem*>(u"seek-preview-sprite"_s);
        // The sprite's image loads asynchronously too, and the picture is worth taking only once
        // it is ready.
        QTRY_COMPARE_WITH_TIMEOUT(sprite->property("status").toInt(), 1 /* Image.Ready */, kPlayTimeoutMs);
        shoot(*page, u"shared_inline_seek_preview"_s);
        page.reset();

        // The published view holds a bare pointer to the engine, so it is withdrawn before the
        // engine is disposed of.
        views.set(std::nullopt);
        waitForTask(engine.dispose());

        // The mini window, on an engine of its own that starts playing once the frame is up.
        MpvPlayerEngine miniEngine(MpvEngineOptions{.audioOutput = u"null"_s});
        // The same view is used again with only its engine changed, so title, variants and
        // callbacks carry over.
        playing.engine = &miniEngine;
        views.set(playing);
        test::SnippetView mini(kFrame, {.size = {360, 202.5}, .overrides = overrides(), .rootFillsWindow = true});
        mini.root()->setProperty("mini", true);
        mini.root()->setProperty("openable", true);
        QVERIFY(QTest::qWaitForWindowExposed(&mini.window()));
        waitForTask(miniEngine.open(standEpisode(*server)));
        QTRY_VERIFY_WITH_TIMEOUT(miniEngine.status().positionSec >= 3, kPlayTimeoutMs);
        // This engine is not paused, so the button offers to pause.
        QCOMPARE(mini.findShown(u"shared-mini-play"_s)->property("label").toString(), u"Tạm dừng"_s);
        // The exact width depends on how far the real stream has got, so only some progress is
        // asked for.
        QVERIFY(mini.findShown(u"shared-mini-progress"_s)->width() > 0);
        shoot(mini, u"shared_mini_frame"_s);
        // Here the window is still open, so clearing the view is what makes the frame let go of
        // the engine before it is disposed of.
        views.set(std::nullopt);
        waitForTask(miniEngine.dispose());
    }
};

QTEST_MAIN(TestSharedPlayerGui)
#include "tst_shared_player_gui.moc"
