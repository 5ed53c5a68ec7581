#pragma once

// One running copy of the program per user session. Plain C++ so that the Win32 implementation
// needs no Qt.

#include <functional>
#include <memory>

namespace tavirelo::platform {

inline constexpr wchar_t kSingleInstanceMutexName[] = L"Local\\vn.tavirelo.app";
inline constexpr wchar_t kMainWindowClassName[] = L"TAVIRELO_MAIN_WINDOW";

class SingleInstanceLock {
public:
    virtual ~SingleInstanceLock() = default;
    // True when this process is now the only holder; false when another instance holds the lock
    // (or the lock could not be made, which counts the same).
    virtual bool acquire() = 0;
    // In a second instance: bring the running instance's main window to the front, waiting about five seconds
    // for it to appear.
    virtual void activateRunningInstance() = 0;
};

// Where the platform delivers a second start's request to the first process rather than to its window,
// tryActivate runs there: true once the main window was brought forward, false while it does not exist yet.
// The request is then tried again for about five seconds, like the window lookups of a second start.
std::unique_ptr<SingleInstanceLock> createSingleInstanceLock(std::function<bool()> tryActivate);

}  // namespace tavirelo::platform
