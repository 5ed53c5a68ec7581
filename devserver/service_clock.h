// The stand-in's time for the rules that wait on it (a stream that stopped beating): the system's time moved
// on by the admin endpoint, so tests reach those time-outs without waiting. POST /__admin/clock
// {"advanceSec": n} moves it on, and then runs the rules that watch it (onAdvanced); GET /__admin/clock tells
// it as {"now": ISO time}.
#pragma once

#include "router.h"

#include <QtCore/QDateTime>

#include <functional>
#include <vector>

namespace tavirelo::devserver {

class ServiceClock {
public:
    QDateTime now() const { return QDateTime::currentDateTimeUtc().addMSecs(offsetMs_); }
    void registerRoutes(Router& admin);
    // Runs after every move of the clock.
    void onAdvanced(std::function<void()> rule) { rules_.push_back(std::move(rule)); }

private:
    qint64 offsetMs_ = 0;
    std::vector<std::function<void()>> rules_;
};

}  // namespace tavirelo::devserver
