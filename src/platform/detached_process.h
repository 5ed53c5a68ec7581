#pragma once

// Starts another program that outlives this one: no shell, no console window, no inherited handles, its
// standard streams not connected to ours. Plain C++ so that the Win32 implementation needs no Qt.

#include <string>
#include <vector>

namespace tavirelo::platform {

struct DetachedStart {
    bool started = false;
    unsigned long errorCode = 0;  // the system's error code when it refused
};

// The program (an absolute path), its arguments and its working folder, all UTF-8.
DetachedStart startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingFolder);

}  // namespace tavirelo::platform
