#pragma once

// The configuration's switch for signing in a TV by code, as the TV sign-in and approval pages read it.

#include "core/config/app_config_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::tv {

// "loading" while the configuration loads and none is known yet, "off" when the current or last known one
// turns the switch off, "on" otherwise (also when no configuration could be had).
inline const auto tvLoginSwitchProvider = Provider<QString>(QStringLiteral("tvLoginSwitchProvider"), [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    if (!loaded.hasValue()) return loaded.isLoading() && !loaded.hasError() ? QStringLiteral("loading") : QStringLiteral("on");
    return loaded.value().config.features.tvLogin ? QStringLiteral("on") : QStringLiteral("off");
});

}  // namespace tavirelo::tv
