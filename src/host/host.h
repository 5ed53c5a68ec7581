#pragma once

#include <QtCore/QStringList>

#include <memory>

class QQmlEngine;

namespace tavirelo::host {

class MainWindow;

// The running host: the engine, the main window and the module inside it. Construct after the
// QGuiApplication; destroying it tears things down in the host's order (view, then engine).
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Creates the window and starts the application module in it. False when the module failed to start.
    bool start(const QStringList& arguments);

    MainWindow* window() const { return window_.get(); }
    QQmlEngine* engine() const { return engine_.get(); }

private:
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<MainWindow> window_;
};

// The whole program: single instance, application, host, message loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace tavirelo::host
