#pragma once

// A folder of files only this user may read or change: generated files that name what the user watches, and
// the update installer before it runs, live there.
// Plain C++ so that the Win32 implementation needs no Qt.

#include <filesystem>

namespace tavirelo::platform {

// Creates the folder (and its parents) when missing and says whether it is now a private folder of this
// user: a real folder, not a link to one. On Linux it must also belong to this user, and its mode is
// narrowed to 0700; on Windows the folder lives in the user's own temporary folder, which is private already.
bool ensurePrivateFolder(const std::filesystem::path& folder);

// Opens a file of a private folder for writing, never through a link that stands in its place: created when
// missing (for this user only), then emptied, or appended to. Gives a C runtime descriptor that the caller
// owns (QFile::open(int, ..., AutoCloseHandle) takes it), or -1 when the file cannot be opened or a link,
// junction or folder stands under its name.
int openPrivateFileForWriting(const std::filesystem::path& file, bool append);

// Opens a file of a private folder for reading, never through a link: gives a descriptor as above when a
// plain file (on Linux, of this user's own) stands under the name, or -1 when nothing does or a link, junction,
// folder or anything else stands there.
int openPrivateFileForReading(const std::filesystem::path& file);

}  // namespace tavirelo::platform
