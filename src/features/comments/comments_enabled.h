// Whether comments are switched on: only once the configuration has loaded with its comments switch on.
#pragma once

#include "core/config/app_config_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::comments {

inline const auto commentsEnabledProvider = Provider<bool>(QStringLiteral("commentsEnabledProvider"), [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() && loaded.value().config.features.comments;
});

}  // namespace tavirelo::comments
