/*
 * Sets up the main window and reports its first swapped frame, once.
 */
#include "host/main_window.h"

namespace tavirelo::host {

MainWindow::MainWindow() {
    setTitle(QStringLiteral("TAVIRELO"));
    setColor(QColor(0xFF0A0F0C));
    setGeometry(10, 10, 1280, 720);
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (firstFrameSeen_) return;
        // Set before the signal, so slots already see hasShownFirstFrame() as true.
        firstFrameSeen_ = true;
        emit firstFrameShown();
    });
}

}  // namespace tavirelo::host
