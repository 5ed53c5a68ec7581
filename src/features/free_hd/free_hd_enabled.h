#pragma once

// Whether the free catalogue is offered: never once the service switched it off during this run, never on a
// TV, otherwise the configuration's "hoatHinh" switch, on when the switch is absent or no configuration is
// loaded.

#include "core/config/app_config_provider.h"
#include "core/layout/layout_providers.h"
#include "data/free_hd/free_hd_providers.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto freeHdEnabledProvider = Provider<bool>(QStringLiteral("freeHdEnabledProvider"), [](Ref& ref) {
    if (ref.watch(freeHdOffProvider)) return false;
    if (ref.watch(layout::deviceKindProvider) == layout::DeviceKind::tv) return false;
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return !loaded.hasValue() || loaded.value().config.features.hoatHinh;
});

}  // namespace tavirelo
