#pragma once

#include "host/desktop_hdr_channel.h"
#include "host/quit_hold.h"
#include "platform/system_end.h"
#include "platform/window_frame.h"
#include "toolkit/channel/messenger_link.h"

#include <QtCore/QStringList>

#include <future>
#include <memory>

class QQmlEngine;

namespace tavirelo::host {

class AppModule;
class MainWindow;

// The running host: the application module, the engine, the main window with the module's view inside, and
// the desktop HDR channel the module reaches through the messenger. Construct after the QGuiApplication.
class Host {
public:
    // Begins loading the module from modulePath on a thread of its own: the window comes up meanwhile.
    explicit Host(const QString& modulePath);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Creates the window, waits for the module and starts it in the window, which the module shows. False,
    // with one line on the console, when the module is missing or could not start. From then on, quitting
    // (the window closed, SIGTERM, the end of the Windows session) first lets the module end in order, for a
    // few seconds at most.
    bool start(const QStringList& arguments);
    // Tears down in the host's order: the channel (and every video surface), the window with its frame, the
    // engine. Logged.
    void stop();

    // Brings the main window forward once it has shown its first frame; false before.
    bool bringToFront();

    MainWindow* window() const { return window_.get(); }
    QQmlEngine* engine() const { return engine_.get(); }

private:
    channel::MessengerLink link_;
    std::future<std::unique_ptr<AppModule>> loading_;
    std::unique_ptr<AppModule> module_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<platform::WindowFrame> frame_;
    std::unique_ptr<DesktopHdrChannel> hdrChannel_;
    std::unique_ptr<QuitHold> quitHold_;
    std::unique_ptr<platform::SystemEndWatch> systemEnd_;
    qint64 shownAt_ = 0;  // on the start-up timing clock
};

// The whole program: single instance, application, host, event loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace tavirelo::host
