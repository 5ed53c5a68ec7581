// Native video surfaces as child windows of the main window in a real X display.

#include "host/main_window.h"
#include "platform/video_surface.h"
#include "screenshot.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QtTest>

using tavirelo::platform::SurfaceRect;
// Checks a video surface built from two nested windows: an outer one that cuts to the visible area
// and an inner one that holds the full video. Each test shows a main window first, creates the
// surface on its native id, then drives it through setGeometry with a video rectangle, a clip
// rectangle and a visibility flag. The inner window is found by its id and the outer one as its
// parent. Registering SurfaceRect as a metatype lets it serve as a test data column.
Q_DECLARE_METATYPE(SurfaceRect)

namespace {

QWindow* windowWithId(std::uintptr_t id) {
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        // winId would create a native window for one that has none, so the handle is tested first
        // to keep the search free of side effects.
        if (window->handle() && window->winId() == id) return window;
    }
    return nullptr;
}

}  // namespace

class TestNativeVideoSurface : public QObject {
    Q_OBJECT
private slots:
    // A SurfaceRect holds left, top, right and bottom; a QRect holds position and size. In the
    // first row the overlap runs from 100,50 to 800,600, so the clip window is 700x550, and the
    // inner window moves to -100,-50 to keep the video's origin in place.
    void placement_data() {
        QTest::addColumn<SurfaceRect>("video");
        QTest::addColumn<SurfaceRect>("clip");
        QTest::addColumn<QRect>("clipWindow");
        QTest::addColumn<QRect>("hostWindow");
        QTest::newRow("part of a large video") << SurfaceRect{0, 0, 1920, 1080} << SurfaceRect{100, 50, 800, 600}
                                               << QRect(100, 50, 700, 550) << QRect(-100, -50, 1920, 1080);
        QTest::newRow("clip larger than the video") << SurfaceRect{200, 100, 840, 460} << SurfaceRect{0, 0, 1280, 720}
                                                    << QRect(200, 100, 640, 360) << QRect(0, 0, 640, 360);
    }

    void placement() {
        QFETCH(SurfaceRect, video);
        QFETCH(SurfaceRect, clip);
        QFETCH(QRect, clipWindow);
        QFETCH(QRect, hostWindow);
        tavirelo::host::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto surface = tavirelo::platform::createVideoSurface(window.winId());
        QVERIFY(surface->create());
        QWindow* host = windowWithId(surface->hostWindow());
        QVERIFY(host);
        QWindow* clipped = host->parent();
        QCOMPARE(clipped->parent(), static_cast<QWindow*>(&window));
        QVERIFY(!clipped->isVisible());

        surface->setGeometry(video, clip, true);
        QVERIFY(clipped->isVisible());
        QCOMPARE(clipped->geometry(), clipWindow);
        QCOMPARE(host->geometry(), hostWindow);
        // Input passes through the surface, so the main window still gets the mouse over the
        // video.
        QVERIFY(clipped->flags() & Qt::WindowTransparentForInput);

        surface->setGeometry(video, clip, false);
        QVERIFY(!clipped->isVisible());
    }

    void touchingRectanglesHideTheSurface() {
        tavirelo::host::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto surface = tavirelo::platform::createVideoSurface(window.winId());
        QVERIFY(surface->create());
        QWindow* clipped = windowWithId(surface->hostWindow())->parent();
        surface->setGeometry({0, 0, 640, 360}, {0, 0, 640, 360}, true);
        QVERIFY(clipped->isVisible());
        // The video ends at x = 100, where the clip begins: the overlap has no width, and the
        // visible flag alone does not show the surface.
        surface->setGeometry({0, 0, 100, 100}, {100, 0, 200, 100}, true);
        QVERIFY(!clipped->isVisible());
        // Without a view window nothing is created.
        QVERIFY(!tavirelo::platform::createVideoSurface(0)->create());
    }

    // The child sits at its place in the main window, moves with it, shows on screen, and goes cleanly.
    void surfaceMovesWithTheWindowAndIsDestroyedCleanly() {
        tavirelo::host::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto surface = tavirelo::platform::createVideoSurface(window.winId());
        QVERIFY(surface->create());
        surface->setGeometry({160, 90, 1120, 630}, {0, 0, 1280, 600}, true);
        QWindow* host = windowWithId(surface->hostWindow());
        QWindow* clipped = host->parent();
        QTRY_VERIFY(clipped->isExposed());
        QTRY_COMPARE(clipped->mapToGlobal(QPoint(0, 0)), window.mapToGlobal(QPoint(160, 90)));

        const QRect frame = window.geometry();
        // Window id 0 grabs from the screen itself, so the native child windows are in the
        // picture.
        const QImage screen =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        QVERIFY(!tavirelo::test::saveScreenshot(screen, QStringLiteral("host_native_video_surface")).isEmpty());
        // This point lies in the visible part, 160,90 to 1120,600. The next lies left of and above
        // it, and the last has y = 620, inside the video but below the clip's end at 600.
        QCOMPARE(screen.pixelColor(640, 360), QColor(Qt::black));
        QCOMPARE(screen.pixelColor(100, 50), QColor(0x0A, 0x0F, 0x0C));
        QCOMPARE(screen.pixelColor(640, 620), QColor(0x0A, 0x0F, 0x0C));  // cut off by the clip

        window.setPosition(200, 150);
        QTRY_COMPARE(window.mapToGlobal(QPoint(0, 0)), QPoint(200, 150));
        // Only the main window was moved: 200 + 160 = 360 and 150 + 90 = 240.
        QTRY_COMPARE(clipped->mapToGlobal(QPoint(0, 0)), QPoint(360, 240));

        // A QPointer turns null when its object is destroyed, so both windows can be checked after
        // the reset without touching freed memory.
        const QPointer<QWindow> hostGone(host);
        const QPointer<QWindow> clipGone(clipped);
        surface.reset();
        QVERIFY(!hostGone && !clipGone);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestNativeVideoSurface)
#include "tst_native_video_surface.moc"
