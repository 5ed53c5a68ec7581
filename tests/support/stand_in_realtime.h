// Test support for the realtime client against the stand-in: the configuration's realtime settings, the
// endpoint on the stand-in's WebSocket port, and a client over a real socket whose timers run on `timers`.
//
//   PusherClient client(test::standInPusherSettings(), userId, apiPusherAuthorizer(api, settings),
//                       test::standInPusherOptions(server, clock));
#pragma once

#include "core/realtime/pusher_client.h"
#include "devserver.h"

namespace tavirelo::test {

// The pusher section of the stand-in's configuration fixture.
inline realtime::PusherSettings standInPusherSettings() {
    return {QStringLiteral("8f3c1a7d2e9b4c6f0a15"), QStringLiteral("ap1"), QStringLiteral("private-user-"),
            QStringLiteral("/api/v1/pusher/auth")};
}

// The realtime endpoint as the client builds it, on the stand-in's plain WebSocket port.
inline realtime::PusherEndpointBuilder standInPusherEndpoint(const DevServer& server) {
    return [origin = server.realtimeBase().toString()](const realtime::PusherSettings& settings) {
        return realtime::pusherEndpointAt(origin, settings);
    };
}

inline realtime::PusherClientOptions standInPusherOptions(const DevServer& server, TimerFactory& timers) {
    realtime::PusherClientOptions options;
    options.connector = realtime::webSocketConnector([] { return QSslConfiguration::defaultConfiguration(); },
                                                     SystemTimerFactory::instance());
    options.endpoint = standInPusherEndpoint(server);
    options.timers = &timers;
    return options;
}

}  // namespace tavirelo::test
