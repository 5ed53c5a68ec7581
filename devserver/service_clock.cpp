/*
 * Answers the admin requests that read the clock or move it on, keeping the shift as an offset to
 * the system's time.
 */
#include "service_clock.h"

#include "fixtures.h"

namespace tavirelo::devserver {

void ServiceClock::registerRoutes(Router& admin) {
    admin.get(QStringLiteral("/__admin/clock"),
              [this](const HttpRequest&) { return HttpResponse::json({{QStringLiteral("now"), isoTime(now())}}); });
    admin.post(QStringLiteral("/__admin/clock"), [this](const HttpRequest& request) {
        const QJsonValue advance = request.jsonBody().value(QStringLiteral("advanceSec"));
        // Time only moves on: a step back would revive what has already timed out.
        if (!advance.isDouble() || advance.toDouble() < 0)
            return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("advanceSec must be a number >= 0"));
        // Fractions count down to the millisecond: 1.5 adds 1500. The offset changes before the
        // rules run, so that a rule calling now() sees the new time.
        offsetMs_ += qint64(advance.toDouble() * 1000);
        for (const auto& rule : rules_)
            rule();
        return HttpResponse::json({{QStringLiteral("now"), isoTime(now())}});
    });
}

}  // namespace tavirelo::devserver
