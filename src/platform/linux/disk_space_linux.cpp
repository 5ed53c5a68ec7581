/*
 * Reads a volume's space in bytes through statvfs, and gives nothing when that call fails.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

namespace tavirelo::platform {

std::optional<VolumeSpace> volumeSpace(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    // Widened to 64 bits before multiplying. f_bavail counts the blocks open to unprivileged
    // users.
    return VolumeSpace{std::uint64_t(info.f_bavail) * info.f_frsize, std::uint64_t(info.f_blocks) * info.f_frsize};
}

}  // namespace tavirelo::platform
