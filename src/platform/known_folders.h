#pragma once

// The per-user folders the module keeps its files in. Plain C++ so that the Win32 implementation needs
// no Qt.

#include <optional>
#include <string>

namespace tavirelo::platform {

// The program's own folder inside each of the known folders.
inline constexpr wchar_t kAppFolderName[] = L"TAVIRELO";

enum class KnownFolder {
    localAppData,    // per-user data that stays on this machine
    roamingAppData,  // per-user data that may follow the user between machines
    documents,       // the user's documents
    downloads,       // the user's downloads
};

// The folder's absolute path, or nothing when the system cannot give it.
std::optional<std::wstring> knownFolderPath(KnownFolder folder);

}  // namespace tavirelo::platform
