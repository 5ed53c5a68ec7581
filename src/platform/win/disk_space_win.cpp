#include "platform/disk_space.h"

#include <windows.h>

namespace tavirelo::platform {

std::optional<VolumeSpace> volumeSpace(const std::filesystem::path& folder) {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    // A missing floppy or card drive must fail the call rather than show the system's "insert a disk" box.
    // The worker thread's own mode only: other threads keep theirs.
    DWORD previousMode = 0;
    const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const BOOL ok = ::GetDiskFreeSpaceExW(folder.c_str(), &available, &total, nullptr);
    if (quiet) ::SetThreadErrorMode(previousMode, nullptr);
    if (!ok) return std::nullopt;
    return VolumeSpace{available.QuadPart, total.QuadPart};
}

}  // namespace tavirelo::platform
