#pragma once

// A repeating tick for the focus helpers, on the timers of the provider scope of its engine (a virtual
// clock in tests), else on the machine's. It runs while `running` is set.
//
//     FocusTicker { interval: 400; running: true; onTick: root.check() }

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {
class Timer;
}  // namespace tavirelo

namespace tavirelo::ui {

class FocusTicker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // In milliseconds.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    using QObject::QObject;

    int interval() const { return interval_; }
    void setInterval(int ms);
    bool running() const { return running_; }
    void setRunning(bool running);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void intervalChanged();
    void runningChanged();
    void tick();

private:
    void restart();

    int interval_ = 400;
    bool running_ = false;
    bool complete_ = false;
    QPointer<Timer> timer_;
};

}  // namespace tavirelo::ui
