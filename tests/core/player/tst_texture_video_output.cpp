// The texture output under a real OpenGL (Xvfb with Mesa): black before the engine attaches it, the picture
// within seconds of playing, bars around a 16:9 picture in a 4:3 view, one engine moving between two views
// (also to one that has not drawn yet when the other goes), a short file that played before any view; and the
// window's full screen.

#include "core/player/mpv_player_engine.h"
#include "dark_pixels.h"
#include "devserver.h"
#include "screenshot.h"
#include "task_wait.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::darkShare;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

class TestTextureVideoOutput : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;
    std::unique_ptr<QQuickWindow> window;

    QQuickItem* place(QQuickItem* view) {
        view->setSize(window->contentItem()->size());
        return view;
    }

    // A view of the engine in the left (0) or the right (1) half of the window, and what that half shows.
    std::unique_ptr<QQuickItem> halfView(MpvPlayerEngine& engine, int half) {
        std::unique_ptr<QQuickItem> view(engine.buildVideo(window->contentItem()));
        view->setPosition({320.0 * half, 0});
        view->setSize({320, 480});
        return view;
    }
    QImage halfPicture(int half) { return window->grabWindow().copy(320 * half, 0, 320, 480); }
    bool showsPicture(int half) { return darkShare(halfPicture(half), 0, 480) < 0.7; }

    // Opens the stand-in's HLS stream and waits until it plays.
    bool playStream(MpvPlayerEngine& engine) {
        PlaybackRequest request;
        request.movieId = QStringLiteral("phim-thu");
        request.episodeId = QStringLiteral("tap-1");
        request.url = server->httpsBase().toString() + QStringLiteral("/media/hls/master.m3u8");
        waitForTask(engine.open(request));
        return QTest::qWaitFor([&] { return engine.status().state == PlayerState::playing; }, 20000);
    }

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::white);
        window->resize(640, 480);  // 4:3
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void blackBeforeAttach() {
        TextureVideoOutput output;
        std::unique_ptr<QQuickItem> view(place(output.build(window->contentItem())));
        QTest::qWait(200);
        const QImage frame = window->grabWindow();
        QVERIFY(darkShare(frame, 0, frame.height()) > 0.99);
    }

    void showsThePictureWithBars() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
        std::unique_ptr<QQuickItem> view(place(engine.buildVideo(window->contentItem())));
        QVERIFY(playStream(engine));

        // Within 5 s of playing the picture shows in the middle band; the 16:9 picture leaves bars above
        // and below in the 4:3 view (640 × 360 of 480 rows: 60 rows each).
        QImage frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame, 100, 380) < 0.5), 5000);
        QVERIFY(darkShare(frame, 0, 50) > 0.99);
        QVERIFY(darkShare(frame, 430, 480) > 0.99);
        QVERIFY(!tavirelo::test::saveScreenshot(frame, QStringLiteral("texture_video_output")).isEmpty());
        view.reset();
        waitForTask(engine.dispose());
    }

    // One engine shown in a page, then in a second view over it (the mini window, the full-screen player):
    // the newest view draws, also when the picture is paused, and when it goes the first one draws again.
    void aNewerViewTakesThePicture_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }
    void aNewerViewTakesThePicture() {
        QFETCH(bool, paused);
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
        std::unique_ptr<QQuickItem> first = halfView(engine, 0);
        QVERIFY(playStream(engine));
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(0), 5000);
        if (paused) {
            waitForTask(engine.pause());
            QTRY_COMPARE(engine.status().state, PlayerState::paused);
        }

        std::unique_ptr<QQuickItem> second = halfView(engine, 1);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(1), 5000);
        QVERIFY(darkShare(halfPicture(0), 0, 480) > 0.99);

        second.reset();
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(0), 5000);
        first.reset();
        waitForTask(engine.dispose());
    }

    // The page's view goes before the next frame, in which the mini window's view draws for the first time:
    // the mini view shows the playing picture (the render context they share must not go between them).
    void aViewThatHasNotDrawnYetTakesThePictureOfOneThatGoes() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
        std::unique_ptr<QQuickItem> page = halfView(engine, 0);
        QVERIFY(playStream(engine));
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(0), 5000);

        std::unique_ptr<QQuickItem> mini = halfView(engine, 1);
        page.reset();
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(1), 5000);
        const QImage first = halfPicture(1);
        QTRY_VERIFY_WITH_TIMEOUT(halfPicture(1) != first, 5000);  // it moves
        mini.reset();
        waitForTask(engine.dispose());
    }

    // A short file that plays before any view exists has been read to its end already when a view is shown
    // and libmpv's output switches to it: the playback goes on to the file's end.
    void aShortFilePlayingBeforeAnyViewGoesOnWithTheView() {
        QTemporaryDir files;
        const QString video = files.filePath(QStringLiteral("tap-ngan.mkv"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("testsrc=duration=3:size=320x180:rate=24"),
                                                QStringLiteral("-c:v"), QStringLiteral("mpeg4"), video});
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) QSKIP("ffmpeg could not make the test file");
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null"), .localFiles = true});
        PlaybackRequest request;
        request.kind = SourceKind::mkv;
        request.url = QUrl::fromLocalFile(video).toString();
        waitForTask(engine.open(request));
        QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, 20000);

        std::unique_ptr<QQuickItem> view(place(engine.buildVideo(window->contentItem())));
        QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::ended, 20000);
        view.reset();
        waitForTask(engine.dispose());
    }

    // The engine goes while two views draw it: the views turn black and go one after the other, the core is shut
    // down away from the render thread, and no frame announced by libmpv reaches a renderer that is gone.
    void disposingWhileTwoViewsDraw() {
        auto engine = std::make_unique<MpvPlayerEngine>(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
        std::unique_ptr<QQuickItem> first(engine->buildVideo(window->contentItem()));
        first->setSize({320, 480});
        std::unique_ptr<QQuickItem> second(engine->buildVideo(window->contentItem()));
        second->setPosition({320, 0});
        second->setSize({320, 480});
        QVERIFY(playStream(*engine));
        QImage frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame.copy(320, 0, 320, 480), 0, 480) < 0.7), 5000);

        waitForTask(engine->dispose());
        engine.reset();
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame, 0, 480) > 0.99), 5000);
        second.reset();
        frame = window->grabWindow();
        first.reset();
        frame = window->grabWindow();
        QVERIFY(darkShare(frame, 0, 480) < 0.01);  // the white window, no view left
    }

    void fullScreenEntersAndLeaves() {
        NativeWindowFullscreen fullscreen(window.get());
        waitForTask(fullscreen.enter());
        QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowFullScreen));
        waitForTask(fullscreen.exit());
        QTRY_VERIFY(!window->windowStates().testFlag(Qt::WindowFullScreen));
    }
};

QTEST_MAIN(TestTextureVideoOutput)
#include "tst_texture_video_output.moc"
