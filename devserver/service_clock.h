// The stand-in's time for the rules that wait on it (a stream that stopped beating): the system's time moved
// on by the admin endpoint, so tests reach those time-outs without waiting. POST /__admin/clock
// {"advanceSec": n} moves it on; GET /__admin/clock tells it as {"now": ISO time}.
#pragma once

#include "router.h"

#include <QtCore/QDateTime>

namespace tavirelo::devserver {

class ServiceClock {
public:
    QDateTime now() const { return QDateTime::currentDateTimeUtc().addMSecs(offsetMs_); }
    void registerRoutes(Router& admin);

private:
    qint64 offsetMs_ = 0;
};

}  // namespace tavirelo::devserver
