#pragma once

// What start-up and the configuration gate use of realtime updates and notifications. Until the realtime
// client and the notification poller exist, the controller and the bootstraps are created (so the gate's
// rules about when they start hold) but do nothing; their owners replace the bodies.

#include "core/realtime/play_taken_over.h"
#include "toolkit/scope/provider.h"
#include "toolkit/scope/stream_provider.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::realtime {

// The realtime connection settings.
struct PusherSettings {
    QString key;
    QString cluster;
    QString channelPrefix;
    QString authPath;
    bool operator==(const PusherSettings&) const = default;
};

// The realtime client is created only when this gives settings and a user id is present. The entry
// routine computes it from the configuration.
inline const auto pusherSettingsProvider = Provider<std::optional<PusherSettings>>(
    "pusherSettingsProvider", [](Ref&) -> std::optional<PusherSettings> { return std::nullopt; });

// The signed-in user's id for the realtime client and the notification poller. The entry routine computes
// it from the session.
inline const auto realtimeUserIdProvider =
    Provider<std::optional<QString>>("realtimeUserIdProvider", [](Ref&) -> std::optional<QString> { return std::nullopt; });

// Runs the realtime client and the notification poller for the signed-in user. Created by the gate once a
// configuration and a signed-in session are present, and kept for the run.
class RealtimeController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

inline const auto realtimeControllerProvider = Provider<RealtimeController*>("realtimeControllerProvider", [](Ref&) {
    return std::make_unique<RealtimeController>();
});

// The take-over pushes of the account's playback that the realtime client receives; nothing until that
// client exists.
inline const auto playTakenOverProvider =
    StreamProvider<PlayTakenOverEvent>("playTakenOverProvider", [](Ref&, StreamSink<PlayTakenOverEvent>) {});

// Providers whose creation starts a service for the rest of the run; they have no value of their own.
struct Started {
    bool operator==(const Started&) const = default;
};

// Registers the background notification poll's clean-up at sign-out (the poll itself does nothing on
// Windows).
inline const auto backgroundPollBootstrapProvider =
    Provider<Started>("backgroundPollBootstrapProvider", [](Ref&) { return Started{}; });

// Starts the system notifier where the platform has one.
inline const auto systemNotifyBootstrapProvider =
    Provider<Started>("systemNotifyBootstrapProvider", [](Ref&) { return Started{}; });

}  // namespace tavirelo::realtime
