#pragma once

#include "core/storage/platform_secure_store.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::storage {

// The scope's secure store. The entry routine creates the program's one PlatformSecureStore itself (it
// needs it before the scope exists) and installs it with overrideWithValue.
inline const auto secureStoreProvider = Provider<SecureStore*>("secureStoreProvider", [](Ref& ref) {
    return std::unique_ptr<SecureStore>(std::make_unique<PlatformSecureStore>(*ref.watch(timerFactoryProvider)));
});

}  // namespace tavirelo::storage
