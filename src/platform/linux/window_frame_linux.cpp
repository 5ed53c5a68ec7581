// The view window is the top-level window: the frame only shows it and brings it forward.

#include "platform/window_frame.h"

#include <QtGui/QWindow>

namespace tavirelo::platform {
namespace {

class TopLevelWindowFrame final : public WindowFrame {
public:
    explicit TopLevelWindowFrame(QWindow& view) : view_(view) {}

    void show() override { view_.show(); }

    void bringToFront() override {
        if (view_.windowStates() & Qt::WindowMinimized)
            view_.setWindowStates(view_.windowStates() & ~Qt::WindowMinimized);
        view_.show();
        view_.raise();
        view_.requestActivate();
    }

private:
    QWindow& view_;
};

}  // namespace

std::unique_ptr<WindowFrame> createWindowFrame(QWindow& view) {
    return std::make_unique<TopLevelWindowFrame>(view);
}

}  // namespace tavirelo::platform
