#include "platform/private_folder.h"

#include <windows.h>

#include <system_error>

namespace tavirelo::platform {

bool ensurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // A junction or symbolic link in place of the folder is refused, not followed.
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace tavirelo::platform
