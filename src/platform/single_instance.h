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
    // In a second instance: bring the running instance's main window to the front.
    virtual void activateRunningInstance() = 0;
};

// onActivationRequested runs in the first instance when a second one asks it to come forward
// (where the platform delivers such requests to the process rather than to the window).
std::unique_ptr<SingleInstanceLock> createSingleInstanceLock(std::function<void()> onActivationRequested);

}  // namespace tavirelo::platform
