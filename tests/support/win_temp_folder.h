#pragma once

// A folder of the given name under the user's temporary folder, removed with all it held (not created).

#include <windows.h>

#include <filesystem>
#include <system_error>

namespace wintest {

inline std::filesystem::path freshTempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return folder;
}

}  // namespace wintest
