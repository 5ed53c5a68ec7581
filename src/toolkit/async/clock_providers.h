#pragma once

#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"
#include "toolkit/scope/provider.h"

namespace tavirelo {

// The clock and timer factory of a scope: the system ones, a VirtualClock in tests
// (ProviderScope scope({clockProvider.overrideWithValue(&clock), timerFactoryProvider.overrideWithValue(&clock)})).
inline const auto clockProvider = Provider<Clock*>("clockProvider", [](Ref&) -> Clock* { return &SystemClock::instance(); });
inline const auto timerFactoryProvider = Provider<TimerFactory*>(
    "timerFactoryProvider", [](Ref&) -> TimerFactory* { return &SystemTimerFactory::instance(); });

}  // namespace tavirelo
