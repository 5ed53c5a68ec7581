#pragma once

// What the host does with its own process before the window exists: the argument list for the module,
// a console for diagnostics, and the COM apartment of the UI thread. Plain C++ so that the Win32
// implementation needs no Qt.

#include <string>
#include <vector>

namespace tavirelo::platform {

// The program's arguments after the program name, as UTF-8. Windows reads its own command line (argc and
// argv are ignored there); an argument that is not valid UTF-16 is an empty string.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Diagnostics reach the console the program was started from, or a new one when it runs under a debugger
// without one.
void attachConsole();

// The UI thread's single-threaded COM apartment, from start until the message loop has ended.
void enterComApartment();
void leaveComApartment();

}  // namespace tavirelo::platform
