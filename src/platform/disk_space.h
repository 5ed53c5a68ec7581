#pragma once

// The space of the volume that holds a folder, as the system reports it to this user.
// Plain C++ so that the Win32 implementation needs no Qt.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavirelo::platform {

struct VolumeSpace {
    std::uint64_t available = 0;  // bytes this user may still write
    std::uint64_t total = 0;      // bytes of the whole volume
};

// Asks about the folder (on Windows a path ending in a separator, as GetDiskFreeSpaceExW wants it); none when
// the system refuses (no such folder or drive, no access). Blocks: call it on a worker.
std::optional<VolumeSpace> volumeSpace(const std::filesystem::path& folder);

}  // namespace tavirelo::platform
