// Win32 single-instance lock: the named mutex of the session, and activation of the running instance's
// main window found by its class name.

#include "platform/single_instance.h"
#include "platform/win/win32_window.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

constexpr int kWindowLookups = 50;
constexpr DWORD kLookupPauseMs = 100;

class MutexInstanceLock final : public SingleInstanceLock {
public:
    ~MutexInstanceLock() override {
        if (mutex_) CloseHandle(mutex_);
    }

    bool acquire() override {
        HANDLE handle = CreateMutexW(nullptr, FALSE, kSingleInstanceMutexName);
        if (!handle) return false;
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(handle);
            return false;
        }
        mutex_ = handle;
        return true;
    }

    // The running instance may still be starting: look for its window for about five seconds.
    void activateRunningInstance() override {
        for (int lookup = 0; lookup < kWindowLookups; ++lookup) {
            if (HWND window = FindWindowW(kMainWindowClassName, nullptr)) {
                BringForward(window);
                return;
            }
            Sleep(kLookupPauseMs);
        }
    }

private:
    HANDLE mutex_ = nullptr;
};

}  // namespace

// Windows delivers activation to the window itself, so the callback is not needed here.
std::unique_ptr<SingleInstanceLock> createSingleInstanceLock(std::function<bool()>) {
    return std::make_unique<MutexInstanceLock>();
}

}  // namespace tavirelo::platform
