#pragma once

// The connection cost of the machine's network as a whole, as the Network List Manager describes it.
// Plain C++ so that the Win32 implementation needs no Qt.

#include <cstdint>
#include <optional>

namespace tavirelo::platform {

// Connection-cost flags (NLM_CONNECTION_COST).
inline constexpr std::uint32_t kCostUnknown = 0;
inline constexpr std::uint32_t kCostUnrestricted = 0x1;
inline constexpr std::uint32_t kCostFixed = 0x2;
inline constexpr std::uint32_t kCostVariable = 0x4;
inline constexpr std::uint32_t kCostOverDataLimit = 0x10000;
inline constexpr std::uint32_t kCostCongested = 0x20000;
inline constexpr std::uint32_t kCostRoaming = 0x40000;
inline constexpr std::uint32_t kCostApproachingDataLimit = 0x80000;

// Blocks while it asks the system: call it on a worker thread of its own, never on the UI thread.
// Nothing when the system gives no answer; may throw on an unexpected failure.
std::optional<std::uint32_t> readNlmCostSync();

}  // namespace tavirelo::platform
