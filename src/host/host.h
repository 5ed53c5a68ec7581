#pragma once

#include "host/desktop_hdr_channel.h"
#include "toolkit/channel/messenger_link.h"

#include <QtCore/QStringList>

#include <memory>

class QQmlEngine;

namespace tavirelo::host {

class AppModule;
class MainWindow;

// The running host: the application module, the engine, the main window with the module's view inside, and
// the desktop HDR channel the module reaches through the messenger. Construct after the QGuiApplication.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the module from modulePath, creates the window and starts the module in it. False, with one line
    // on the console, when the module is missing or could not start.
    bool start(const QString& modulePath, const QStringList& arguments);
    // Tears down in the host's order: the channel (and every video surface), the window, the engine. Logged.
    void stop();

    // Brings the main window forward once it has shown its first frame; false before.
    bool bringToFront();

    MainWindow* window() const { return window_.get(); }
    QQmlEngine* engine() const { return engine_.get(); }

private:
    channel::MessengerLink link_;
    std::unique_ptr<AppModule> module_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<DesktopHdrChannel> hdrChannel_;
};

// The whole program: single instance, application, host, event loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace tavirelo::host
