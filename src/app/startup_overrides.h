#pragma once

// The provider overrides with which the entry routine starts the run: the platform's implementations and
// the values computed from the configuration and the session.

#include "core/config/config_repository.h"
#include "core/device/device_identity.h"
#include "core/realtime/realtime_providers.h"
#include "core/storage/secure_store.h"
#include "data/session/session_state.h"
#include "toolkit/scope/provider_scope.h"

#include <vector>

class QWindow;

namespace tavirelo {

// The secure store, the identity and the main window as fixed values, the desktop device kind, no tablet, the
// connection-cost probe re-read every 30 s, the system's free space, the desktop display's capabilities, the
// download folder as the settings' location label, the realtime settings and user id that follow the
// configuration and the session, and the router as the navigator of players that present their own page.
std::vector<ProviderOverride> startupOverrides(storage::SecureStore* store, device::DeviceIdentity identity,
                                               QWindow* mainWindow);

// The loaded configuration, also while it is being reloaded; none before the first and after a failure.
std::optional<config::LoadedConfig> loadedConfigOf(const AsyncValue<config::LoadedConfig>& config);

// The realtime settings of a configuration whose realtime switch is on; none otherwise. Each loaded
// configuration gives a new value (settings have no equality), so each one replaces the realtime client.
std::optional<realtime::PusherSettings> pusherSettingsOf(const std::optional<config::LoadedConfig>& config);

// The signed-in user's id; none while signed out, loading or failed.
std::optional<QString> realtimeUserIdOf(const AsyncValue<auth::SessionState>& session);

// The user's text scale as the views apply it: at most 1.3, no lower limit.
double clampedTextScale(double systemScale);

}  // namespace tavirelo
