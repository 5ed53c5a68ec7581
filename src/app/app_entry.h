#pragma once

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <functional>

class QQmlEngine;
class QQuickWindow;

#if defined(TAVIRELO_APP_BUILDING)
#  define TAVIRELO_APP_EXPORT Q_DECL_EXPORT
#else
#  define TAVIRELO_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tavirelo {

namespace channel {
class BinaryMessenger;
}

// The module's orderly end: calls `done` once finished.
using QuitHandler = std::function<void(std::function<void()> done)>;

// What the host hands the application module when it starts it.
struct AppEntryContext {
    QQmlEngine* engine = nullptr;
    QQuickWindow* window = nullptr;
    QStringList arguments;  // the host's command line after the program name; not read by the module
    channel::BinaryMessenger* messenger = nullptr;  // the host's channels (the desktop HDR channel)
    // Shows the window; the module calls it as soon as its first view is in the window, so the first frame
    // does not wait for the work that start-up queued behind that view.
    std::function<void()> showWindow;
    // Hands the host the module's orderly end: when the window closes or the system ends the program, the host
    // runs the handler before the event loop ends (the last progress of a playing episode must still reach the
    // service), and ends the loop once the handler calls `done`, or after a few seconds.
    std::function<void(QuitHandler handler)> setQuitHandler;
};

// The module's one entry routine: prepares the module, puts its root view into the window and shows it.
// Returns false when the root view could not be created (the host then ends with exit code 1).
TAVIRELO_APP_EXPORT bool appMain(const AppEntryContext& context);

// The host loads the module at run time and finds the entry routine under this unmangled name.
inline constexpr char kAppEntrySymbol[] = "tavireloAppMain";
using AppEntryFunction = bool (*)(const AppEntryContext* context);

}  // namespace tavirelo

extern "C" TAVIRELO_APP_EXPORT bool tavireloAppMain(const tavirelo::AppEntryContext* context);
