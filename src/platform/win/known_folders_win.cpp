// Known folders of the current user, from the shell.

#include "platform/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace tavirelo::platform {

// Gives nullopt both when the lookup fails and when the shell answers with an empty path. A
// KnownFolder value outside the three tested ones resolves to Documents.
std::optional<std::wstring> knownFolderPath(KnownFolder folder) {
    const KNOWNFOLDERID& id = folder == KnownFolder::localAppData     ? FOLDERID_LocalAppData
                              : folder == KnownFolder::roamingAppData ? FOLDERID_RoamingAppData
                              : folder == KnownFolder::downloads      ? FOLDERID_Downloads
                                                                      : FOLDERID_Documents;
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::wstring> found;
    // The shell allocated this text, so it is copied before CoTaskMemFree takes it back.
    if (SUCCEEDED(result) && path && *path) found = std::wstring(path);
    CoTaskMemFree(path);  // required even when the call failed
    return found;
}

}  // namespace tavirelo::platform
