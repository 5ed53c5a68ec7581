// The texture output under a real OpenGL (Xvfb with Mesa): black before the engine attaches it, the picture
// within seconds of playing, bars around a 16:9 picture in a 4:3 view, one engine moving between two views;
// and the window's full screen.

#include "core/player/mpv_player_engine.h"
#include "devserver.h"
#include "screenshot.h"
#include "task_wait.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

bool isDark(QRgb pixel) {
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

// The share of dark pixels in the rows [top, bottom) of the image, sampled.
double darkShare(const QImage& image, int top, int bottom) {
    int dark = 0;
    int all = 0;
    for (int y = top; y < bottom; y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            dark += isDark(image.pixel(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? double(dark) / all : 1;
}

}  // namespace

class TestTextureVideoOutput : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;
    std::unique_ptr<QQuickWindow> window;

    QQuickItem* place(QQuickItem* view) {
        view->setSize(window->contentItem()->size());
        return view;
    }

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
        std::unique_ptr<QQuickItem> first(engine.buildVideo(window->contentItem()));
        first->setSize({320, 480});
        QVERIFY(playStream(engine));
        QImage frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame.copy(0, 0, 320, 480), 0, 480) < 0.7), 5000);
        if (paused) {
            waitForTask(engine.pause());
            QTRY_COMPARE(engine.status().state, PlayerState::paused);
        }

        std::unique_ptr<QQuickItem> second(engine.buildVideo(window->contentItem()));
        second->setPosition({320, 0});
        second->setSize({320, 480});
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame.copy(320, 0, 320, 480), 0, 480) < 0.7), 5000);
        QVERIFY(darkShare(frame.copy(0, 0, 320, 480), 0, 480) > 0.99);

        second.reset();
        QTRY_VERIFY_WITH_TIMEOUT((frame = window->grabWindow(), darkShare(frame.copy(0, 0, 320, 480), 0, 480) < 0.7), 5000);
        first.reset();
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
