// Test support for the realtime client against the stand-in: the configuration's realtime settings, the
// endpoint on the stand-in's WebSocket port, and a client over a real socket whose timers run on `timers`.
//
//   PusherClient client(test::standInPusherSettings(), userId, apiPusherAuthorizer(api, settings),
//                       test::standInPusherOptions(server, clock));
#pragma once

#include "app/startup_overrides.h"
#include "core/realtime/pusher_client.h"
#include "core/realtime/realtime_providers.h"
#include "data/session/session_controller.h"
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

// The signed-in viewer's realtime client in an application scope, wired as the program wires it but to the
// stand-in: its settings, the session's user id, its socket. Something must watch realtimeControllerProvider,
// as the configuration gate does in the program.
inline std::vector<ProviderOverride> standInRealtimeOverrides(const DevServer& server, TimerFactory& timers) {
    const realtime::PusherClientOptions socket = standInPusherOptions(server, timers);
    return {realtime::pusherSettingsProvider.overrideWithValue(std::optional(standInPusherSettings())),
            realtime::realtimeUserIdProvider.overrideWith(
                [](Ref& ref) { return realtimeUserIdOf(ref.watch(auth::sessionControllerProvider)); }),
            realtime::pusherEndpointProvider.overrideWithValue(socket.endpoint),
            realtime::pusherSocketConnectorProvider.overrideWithValue(socket.connector)};
}

}  // namespace tavirelo::test
