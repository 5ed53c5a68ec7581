#pragma once

#include <QtQuick/QQuickWindow>

namespace tavirelo::host {

// The main window's view: "TAVIRELO", 1280 x 720 at 10, 10 (logical pixels), dark background from the first
// frame. The host puts it in the platform's window frame, which shows it and brings it forward.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    MainWindow();

    bool hasShownFirstFrame() const { return firstFrameSeen_; }

signals:
    void firstFrameShown();

private:
    bool firstFrameSeen_ = false;
};

}  // namespace tavirelo::host
