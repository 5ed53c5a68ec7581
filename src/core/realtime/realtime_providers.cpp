/*
 * Wires the realtime client into the provider scope. The client is built from the settings, the
 * user id, an endpoint builder, a socket connector and the API authoriser; since these are
 * watched, a change in one replaces the client and disposes the old one. The take-over stream then
 * filters that client's events. Nothing here starts the client.
 */
#include "core/realtime/realtime_providers.h"

#include "core/env/build_settings.h"
#include "core/network/api_providers.h"
#include "core/network/certificate_pinning.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::realtime {

const Provider<PusherEndpointBuilder> pusherEndpointProvider("pusherEndpointProvider", [](Ref&) -> PusherEndpointBuilder {
    return [origin = QString::fromUtf8(env::build_settings::realtimeOrigin)](const PusherSettings& settings) {
        return pusherEndpointAt(origin, settings);
    };
});

const Provider<SocketConnector> pusherSocketConnectorProvider("pusherSocketConnectorProvider", [](Ref& ref) {
    std::function<bool()> pins = ref.watch(network::tlsPinningEnabledProvider);
    // The roots are captured once, but pins() is asked each time the connector opens a wss
    // address, so its current answer decides the trust of that socket.
    auto tls = [pins, roots = network::builtInPinnedRoots()] {
        return pins() ? network::pinnedTlsConfiguration(roots) : QSslConfiguration::defaultConfiguration();
    };
    return webSocketConnector(std::move(tls), *ref.watch(timerFactoryProvider));
});

const Provider<PusherClient*> pusherClientProvider("pusherClientProvider", [](Ref& ref) -> std::unique_ptr<PusherClient> {
    const std::optional<PusherSettings> settings = ref.watch(pusherSettingsProvider);
    const std::optional<QString> userId = ref.watch(realtimeUserIdProvider);
    // An empty user id counts as no user, since the channel name would otherwise be the bare
    // prefix.
    if (!settings || !userId || userId->isEmpty()) return nullptr;
    PusherClientOptions options{ref.watch(pusherSocketConnectorProvider), ref.watch(pusherEndpointProvider)};
    // The same timer factory drives the connector's open timeout and the client's own timers, so
    // both follow one clock.
    options.timers = ref.watch(timerFactoryProvider);
    auto client = std::make_unique<PusherClient>(*settings, *userId,
                                                 apiPusherAuthorizer(*ref.watch(network::apiClientProvider), *settings),
                                                 std::move(options));
    // Closed at once, not when the object goes at the next turn of the loop.
    ref.onDispose([client = client.get()] { runDetached(client->dispose()); });
    return client;
});

const StreamProvider<PlayTakenOverEvent> playTakenOverProvider(
    "playTakenOverProvider", [](Ref& ref, StreamSink<PlayTakenOverEvent> sink) {
        PusherClient* client = ref.watch(pusherClientProvider);
        if (!client) return;
        // The sink's context is the receiver, so the connection goes when that context does. The
        // other event kinds are passed over.
        QObject::connect(client, &PusherClient::eventReceived, sink.context(), [sink](const RealtimeEvent& event) {
            if (const auto* takeOver = std::get_if<PlayTakenOverEvent>(&event)) sink.add(*takeOver);
        });
    });

}  // namespace tavirelo::realtime
