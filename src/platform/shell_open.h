#pragma once

// Handing things to the desktop shell: an address to the application registered for its scheme, and a file
// shown selected in the file manager. Plain C++ so that the Win32 implementation needs no Qt.

#include <string>

namespace tavirelo::platform {

// Opens the address (UTF-8, passed on as it is, never re-encoded) with the application registered for its
// scheme; false when none took it.
bool openWithRegisteredHandler(const std::string& address);

// Shows the file (an absolute UTF-8 path) selected in the system's file manager and waits for the request to
// be taken; false when it could not be shown.
bool revealInFileManager(const std::string& path);

}  // namespace tavirelo::platform
