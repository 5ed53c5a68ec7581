#pragma once

#include <QtQuick/QQuickWindow>

namespace tavirelo::host {

// The main window: "TAVIRELO", 1280 x 720 at 10, 10 (logical pixels), dark background from the first frame.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    MainWindow();

    // Brings the window to the front, restoring it when minimised (a second start asked for it).
    void bringToFront();
    bool hasShownFirstFrame() const { return firstFrameSeen_; }

signals:
    void firstFrameShown();

private:
    bool firstFrameSeen_ = false;
};

}  // namespace tavirelo::host
