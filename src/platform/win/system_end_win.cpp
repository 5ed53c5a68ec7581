// The end of the user's session: Windows asks every top-level window (WM_QUERYENDSESSION), then tells it the
// session ends (WM_ENDSESSION) and may end the process as soon as that message is answered. A hidden top-level
// window of its own class hears both; message-only windows hear neither.

#include "platform/system_end.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

class SessionEndWindow final : public SystemEndWatch {
public:
    explicit SessionEndWindow(std::function<void()> finish) : finish_(std::move(finish)) {}

    bool Create() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WndProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kSystemEndWindowClassName;
        if (!RegisterClassW(&windowClass))
            return false;
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kSystemEndWindowClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), this);
        return window_ != nullptr;
    }

    ~SessionEndWindow() override {
        if (window_)
            DestroyWindow(window_);
        UnregisterClassW(kSystemEndWindowClassName, GetModuleHandleW(nullptr));
    }

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<SessionEndWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_QUERYENDSESSION:
            return TRUE;  // nothing to ask the viewer: the program ends in order on its own
        case WM_ENDSESSION:
            // wparam FALSE: the end was called off, and the program goes on.
            if (wparam && self && !self->finished_) {
                self->finished_ = true;
                self->finish_();
            }
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
        }
    }

    std::function<void()> finish_;
    HWND window_ = nullptr;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<SystemEndWatch> watchSystemEnd(std::function<void()> finish) {
    auto watch = std::make_unique<SessionEndWindow>(std::move(finish));
    if (!watch->Create())
        return nullptr;
    return watch;
}

}  // namespace tavirelo::platform
