#pragma once

// The configuration switch the app shell follows besides the free catalogue's.

#include "core/config/app_config_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

// The loaded configuration's "shop" switch; off while no configuration is loaded.
inline const auto shopEnabledProvider = Provider<bool>(QStringLiteral("shopEnabledProvider"), [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() && loaded.value().config.features.shop;
});

}  // namespace tavirelo
