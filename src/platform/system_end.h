#pragma once

// The system asking the program to end: SIGTERM on Linux, the end of the user's session on Windows (sign-out,
// restart, shut-down). Plain C++ so that the Win32 implementation needs no Qt.

#include <functional>
#include <memory>

namespace tavirelo::platform {

inline constexpr wchar_t kSystemEndWindowClassName[] = L"TAVIRELO_SYSTEM_END";

// Watches while it lives.
class SystemEndWatch {
public:
    virtual ~SystemEndWatch() = default;
};

// Runs `finish` on the UI thread, once, when the system asks the program to end. The process may be ended as
// soon as `finish` returns, so it returns only once the program has done what it must (running the event loop
// meanwhile). One watch at a time; nothing when the watch could not be set up.
std::unique_ptr<SystemEndWatch> watchSystemEnd(std::function<void()> finish);

}  // namespace tavirelo::platform
