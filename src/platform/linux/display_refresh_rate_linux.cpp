// Linux twin of the display mode's refresh rate: the primary screen's rate as the windowing system reports
// it; 0 without a screen (no GUI application, or none attached).

#include "platform/display_refresh_rate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>

namespace tavirelo::platform {

int windowsCurrentRefreshHz() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen ? screen->refreshRate() : 0;
    return std::isfinite(hz) ? usableRefreshHz(std::llround(hz)) : 0;
}

}  // namespace tavirelo::platform
