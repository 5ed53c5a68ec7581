#pragma once

// The desktop's notification service: toasts titled with the application's name that bring the viewer back
// when clicked. Plain C++ so that the Win32 implementation needs no Qt.
//
//     auto toasts = platform::createSystemToasts();
//     if (const std::string error = toasts->prepare(); !error.empty()) log(error);
//     toasts->show("n-42", "Phim bạn theo dõi có tập mới.", [] { /* any thread */ });

#include <functional>
#include <memory>
#include <string>

class QWindow;

namespace tavirelo::platform {

// The application's name: the toasts' title and, on Windows, the app id their shortcut carries.
inline constexpr const char* kToastAppId = "TAVIRELO";

class SystemToasts {
public:
    // Runs when the viewer clicks the toast (its body or its default action); may run on any thread.
    using Clicked = std::function<void()>;

    virtual ~SystemToasts() = default;
    // Makes the application known to the service; "" once ready, else the error. Ready stays ready; after
    // an error the next call tries again.
    virtual std::string prepare() = 0;
    // One toast with the tag (replaces an earlier toast of the same tag where the system does so) and the
    // body as plain UTF-8 text; "" once handed over, else the error.
    virtual std::string show(const std::string& tag, const std::string& body, Clicked onClicked) = 0;
};

std::unique_ptr<SystemToasts> createSystemToasts();

// Restores the main window when minimised, shows it and brings it to the front; false without one. Windows
// finds it by its class, elsewhere it is mainWindow.
bool bringWindowsAppToFront(QWindow* mainWindow);

}  // namespace tavirelo::platform
