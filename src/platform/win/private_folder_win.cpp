#include "platform/private_folder.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <system_error>

namespace tavirelo::platform {

namespace {

// A file itself, not a reparse point (link, junction) or a folder.
bool isPlainFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

bool ensurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // A junction or symbolic link in place of the folder is refused, not followed.
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

int openPrivateFileForWriting(const std::filesystem::path& file, bool append) {
    // The reparse point itself is opened, not what it names, so a link under the name is seen and refused.
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const bool placed = isPlainFile(handle) &&
                        (append ? ::SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_END) : ::SetEndOfFile(handle));
    const int descriptor =
        placed ? ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY | (append ? _O_APPEND : 0))
               : -1;
    if (descriptor < 0) ::CloseHandle(handle);
    return descriptor;
}

int openPrivateFileForReading(const std::filesystem::path& file) {
    // As for writing: the reparse point itself is opened, and refused.
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const int descriptor = isPlainFile(handle) ? ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY) : -1;
    if (descriptor < 0) ::CloseHandle(handle);
    return descriptor;
}

}  // namespace tavirelo::platform
