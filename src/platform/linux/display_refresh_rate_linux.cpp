// Linux twin of the display mode's refresh rate: the rate of the screen that holds the window (the primary
// screen for an unknown window), as the windowing system reports it; 0 without a screen (no GUI
// application, or none attached).

#include "platform/display_refresh_rate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include <cmath>

namespace tavirelo::platform {
namespace {

const QScreen* screenHolding(std::uintptr_t window) {
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    for (const QWindow* candidate : windows) {
        if (window != 0 && candidate->handle() && candidate->winId() == window) return candidate->screen();
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

int windowsCurrentRefreshHz(std::uintptr_t window) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    const QScreen* screen = screenHolding(window);
    const double hz = screen ? screen->refreshRate() : 0;
    return std::isfinite(hz) ? usableRefreshHz(std::llround(hz)) : 0;
}

}  // namespace tavirelo::platform
