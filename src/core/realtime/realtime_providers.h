#pragma once

// The realtime client of the signed-in viewer and what it hands to the screens. Start-up computes the
// settings and the user id; the realtime controller (features/realtime) starts and stops the client.

#include "core/realtime/play_taken_over.h"
#include "core/realtime/pusher_client.h"
#include "toolkit/scope/provider.h"
#include "toolkit/scope/stream_provider.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::realtime {

// The realtime connection settings; none unless the configuration has them and turns realtime on. The entry
// routine computes it from the configuration.
inline const auto pusherSettingsProvider = Provider<std::optional<PusherSettings>>(
    "pusherSettingsProvider", [](Ref&) -> std::optional<PusherSettings> { return std::nullopt; });

// The signed-in user's id for the realtime client and the notification poller. The entry routine computes
// it from the session.
inline const auto realtimeUserIdProvider =
    Provider<std::optional<QString>>("realtimeUserIdProvider", [](Ref&) -> std::optional<QString> { return std::nullopt; });

// Where the client connects for the settings: the build's TAVIRELO_REALTIME_ORIGIN (the demo's stand-in by
// default), or the realtime service's host for the cluster when that is empty. Tests point it at their stand-in.
extern const Provider<PusherEndpointBuilder> pusherEndpointProvider;

// How the client opens its socket: a WebSocket, over TLS with the API client's trust (the pinned roots while
// the configuration pins).
extern const Provider<SocketConnector> pusherSocketConnectorProvider;

// The client for the viewer's channel; none without settings or a user. A new configuration or user makes a
// new client; the old one closes its socket.
extern const Provider<PusherClient*> pusherClientProvider;

// The client's take-over events; nothing without a client.
extern const StreamProvider<PlayTakenOverEvent> playTakenOverProvider;

// Providers whose creation starts a service for the rest of the run; they have no value of their own.
struct Started {
    bool operator==(const Started&) const = default;
};

}  // namespace tavirelo::realtime
