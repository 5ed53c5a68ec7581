// For the benchmarks that wait on the event loop: until a condition holds, at most so long.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <functional>

namespace tavirelo::bench {

// Runs the event loop until `done` holds or `timeoutMs` passed; whether `done` holds.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

}  // namespace tavirelo::bench
