// For the benchmarks that time the start of playback: the program set up to draw under Xvfb with the stand-in
// running, a window that tells when a picture was first drawn in it, and the wait for the mpv command-line
// player's first shown frame.
#pragma once

#include "under_xvfb.h"
#include "wait_until.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <cstdio>

namespace tavirelo::bench {

inline constexpr int kPlaybackTimeoutMs = 30000;

// Restarts under Xvfb without a display and draws with OpenGL on this thread (the read-back sees each frame).
// Call before the QGuiApplication exists.
inline void prepareDrawing(int argc, char** argv) {
    restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

// Starts the stand-in of this build on the ports; whether it answered (it says why when not).
inline bool startStandIn(QProcess& standIn, int httpsPort, int httpPort) {
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    standIn.start(build.filePath(QStringLiteral("devserver/tavirelo-devserver")),
                  {QStringLiteral("--https-port"), QString::number(httpsPort), QStringLiteral("--http-port"),
                   QString::number(httpPort)});
    if (standIn.waitForReadyRead(30000)) return true;
    std::fprintf(stderr, "bench: the stand-in did not start: %s\n", qPrintable(standIn.readAllStandardError()));
    return false;
}

// A black 640 x 360 window, shown; `drawn` once a frame's centre was not black, read back right after the
// scene was drawn.
struct DrawnProbeWindow {
    QQuickWindow window;
    std::atomic<bool> drawn{false};

    DrawnProbeWindow() {
        window.setColor(Qt::black);
        window.resize(640, 360);
        window.show();
        waitUntil([&] { return window.isExposed(); }, kPlaybackTimeoutMs);
        QObject::connect(&window, &QQuickWindow::afterRendering, &window, [this] {
            unsigned char pixel[4] = {0, 0, 0, 0};
            QOpenGLContext::currentContext()->functions()->glReadPixels(320, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            if (pixel[0] + pixel[1] + pixel[2] > 60) drawn = true;
        }, Qt::DirectConnection);
    }
};

// Reads the player's output (channels merged, "cplayer=v") until it says the first video frame was shown:
// the milliseconds of `since` then, or -1 (with what it said) when it did not.
inline double untilMpvFirstFrame(QProcess& mpv, const QElapsedTimer& since) {
    QByteArray seen;
    while (since.elapsed() < kPlaybackTimeoutMs && mpv.state() != QProcess::NotRunning) {
        mpv.waitForReadyRead(2);
        seen += mpv.readAll();
        if (seen.contains("first video frame after restart shown")) return since.nsecsElapsed() / 1e6;
    }
    std::fprintf(stderr, "bench: mpv showed no frame:\n%s\n", seen.constData());
    return -1;
}

}  // namespace tavirelo::bench
