// The main window's frame on Windows: a Win32Window of the program's class with the Qt view window inside as
// child content. Qt learns of the frame as a foreign window and parents the view to it, so the view keeps its
// own window procedure and follows the frame's client area.

#include "platform/window_frame.h"

#include "platform/win/win32_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

#include <windows.h>

namespace tavirelo::platform {
namespace {

class Win32WindowFrame final : public WindowFrame, private Win32Window {
public:
    explicit Win32WindowFrame(QWindow& view) : view_(&view) {}

    bool create() {
        const QRect geometry = view_->geometry();
        if (!Create(view_->title().toStdWString(), {geometry.x(), geometry.y()}, {geometry.width(), geometry.height()}))
            return false;
        host_.reset(QWindow::fromWinId(reinterpret_cast<WId>(GetHandle())));
        view_->setParent(host_.get());
        SetChildContent(reinterpret_cast<HWND>(view_->winId()));
        return true;
    }

    ~Win32WindowFrame() override {
        // The foreign window is the view's parent object too: without this it would take the view with it.
        if (view_) {
            view_->destroy();
            view_->setParent(nullptr);
        }
        host_.reset();
    }

    void show() override {
        Show();
        view_->show();
    }

    void bringToFront() override {
        BringForward(GetHandle());
    }

protected:
    LRESULT MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        // Closing ends the loop; the windows stay until their owner takes them down, the view first.
        if (message == WM_CLOSE) {
            QCoreApplication::quit();
            return 0;
        }
        return Win32Window::MessageHandler(window, message, wparam, lparam);
    }

private:
    QPointer<QWindow> view_;
    std::unique_ptr<QWindow> host_;
};

}  // namespace

std::unique_ptr<WindowFrame> createWindowFrame(QWindow& view) {
    auto frame = std::make_unique<Win32WindowFrame>(view);
    if (!frame->create()) return nullptr;
    return frame;
}

}  // namespace tavirelo::platform
