#pragma once

// A folder of files only this user may read: generated files that name what the user watches live there.
// Plain C++ so that the Win32 implementation needs no Qt.

#include <filesystem>

namespace tavirelo::platform {

// Creates the folder (and its parents) when missing and says whether it is now a private folder of this
// user: a real folder, not a link to one. On Linux it must also belong to this user, and its mode is
// narrowed to 0700; on Windows the folder lives in the user's own temporary folder, which is private already.
bool ensurePrivateFolder(const std::filesystem::path& folder);

}  // namespace tavirelo::platform
