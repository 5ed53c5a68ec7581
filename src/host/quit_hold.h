#pragma once

// Holds the end of the event loop while the application module ends in order. The first request to quit
// (the main window closed, the view's Qt.quit(), the system ending the program) runs the module's quit handler
// instead; the loop ends once the handler says it is done, or after `limit` at the latest. Without a handler,
// quitting is left as it is.
//
//     QuitHold hold(std::chrono::seconds(3));
//     hold.setHandler(moduleHandler);
//     watchSystemEnd([&hold] { hold.quitAndWait(); });

#include "app/app_entry.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <chrono>

namespace tavirelo::host {

class QuitHold : public QObject {
    Q_OBJECT
public:
    // Watches the application's quit requests from now on.
    explicit QuitHold(std::chrono::milliseconds limit, QObject* parent = nullptr);

    void setHandler(QuitHandler handler) { handler_ = std::move(handler); }
    // Asks to quit and returns once the loop has been told to end, running the loop meanwhile: for the end of
    // the system's session, which may end the process as soon as its message has been answered.
    void quitAndWait();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void end(const char* why);

    std::chrono::milliseconds limit_;
    QuitHandler handler_;
    QTimer deadline_;
    bool begun_ = false;
    bool ended_ = false;
};

}  // namespace tavirelo::host
