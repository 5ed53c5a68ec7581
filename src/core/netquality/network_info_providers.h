#pragma once

// The providers of the network's kind and metered flag. The entry routine installs the platform's probe.

#include "core/netquality/network_info_source.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider.h"
#include "toolkit/scope/stream_provider.h"

#include <memory>

namespace tavirelo::netquality {

// None by default: metered then follows the kind alone (cellular).
inline const auto platformNetProbeProvider = Provider<std::shared_ptr<PlatformNetProbe>>(
    "platformNetProbeProvider", [](Ref&) -> std::shared_ptr<PlatformNetProbe> { return nullptr; });

inline const auto networkInfoSourceProvider =
    Provider<NetworkInfoSource*>("networkInfoSourceProvider", [](Ref& ref) -> std::unique_ptr<NetworkInfoSource> {
        return std::make_unique<ConnectivityNetworkInfoSource>(std::make_unique<SystemConnectivity>(),
                                                               ref.watch(platformNetProbeProvider),
                                                               ref.watch(timerFactoryProvider));
    });

// The source's current() first, then every value of one stream of its changes, for the whole run.
void followNetworkInfo(NetworkInfoSource* source, StreamSink<NetworkInfo> sink);

inline const auto networkInfoProvider =
    StreamProvider<NetworkInfo>("networkInfoProvider", [](Ref& ref, StreamSink<NetworkInfo> sink) {
        followNetworkInfo(ref.watch(networkInfoSourceProvider), std::move(sink));
    });

}  // namespace tavirelo::netquality
