/*
 * Checks the single-instance lock and how a second start brings the first instance's window
 * forward. The activation is tested against windows of the main window class, which a test
 * registers for itself: one that is minimised, one that appears late, and none at all. Windows of
 * that class must be gone before the next test, or the activation would find the wrong one.
 */
#include "platform/single_instance.h"
#include "win_test.h"

#include <windows.h>

using tavirelo::platform::createSingleInstanceLock;

WIN_TEST(first_holder_takes_the_lock_and_a_second_sees_it_taken) {
    // Both locks live in this one process, so the second has to be refused even though its process
    // already holds the lock.
    auto first = createSingleInstanceLock({});
    auto second = createSingleInstanceLock({});
    WIN_CHECK(first->acquire());
    WIN_CHECK(!second->acquire());
}

WIN_TEST(lock_is_free_again_once_the_holder_is_gone) {
    {
        auto holder = createSingleInstanceLock({});
        WIN_CHECK(holder->acquire());
    }
    auto next = createSingleInstanceLock({});
    WIN_CHECK(next->acquire());
}

namespace {

// The main window class of a first instance, registered for one test.
class MainWindowClass {
public:
    MainWindowClass() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = tavirelo::platform::kMainWindowClassName;
        registered = RegisterClassW(&wc) != 0;
    }
    // Windows does not unregister a class while a window of it exists, so a test has to destroy
    // its window before this object goes.
    ~MainWindowClass() { UnregisterClassW(tavirelo::platform::kMainWindowClassName, GetModuleHandleW(nullptr)); }
    bool registered;
};

}  // namespace

WIN_TEST(activation_restores_a_minimised_main_window) {
    MainWindowClass mainWindowClass;
    WIN_CHECK(mainWindowClass.registered);
    HWND window = CreateWindowExW(0, tavirelo::platform::kMainWindowClassName, L"TAVIRELO", WS_OVERLAPPEDWINDOW, 10,
                                  10, 320, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    WIN_CHECK(window != nullptr);
    ShowWindow(window, SW_SHOWMINIMIZED);
    WIN_CHECK(IsIconic(window));
    createSingleInstanceLock({})->activateRunningInstance();
    WIN_CHECK(!IsIconic(window));
    DestroyWindow(window);
}

namespace {

// Creates a hidden main window after a delay on its own thread, as a first instance that is still starting.
struct LateWindow {
    // Both events are manual-reset: once set they stay set, however late the other thread looks.
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;

    static DWORD WINAPI run(void* context) {
        auto* self = static_cast<LateWindow*>(context);
        Sleep(300);
        // Has to happen on this thread, since a window's messages go to the thread that created it
        // and only that thread can destroy it.
        self->window = CreateWindowExW(0, tavirelo::platform::kMainWindowClassName, L"TAVIRELO", WS_OVERLAPPEDWINDOW,
                                       10, 10, 320, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Set after the window is stored, so whoever sees the event also sees the handle.
        SetEvent(self->created);
        // Returns WAIT_OBJECT_0 for done and the next value for waiting messages. The messages
        // have to be served meanwhile, or a call from the activating thread that sends to this
        // window would hang.
        while (MsgWaitForMultipleObjects(1, &self->done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        DestroyWindow(self->window);
        return 0;
    }
};

}  // namespace

WIN_TEST(activation_waits_for_a_window_that_appears_later_and_does_not_show_it_while_hidden) {
    MainWindowClass mainWindowClass;
    WIN_CHECK(mainWindowClass.registered);
    LateWindow late;
    HANDLE thread = CreateThread(nullptr, 0, LateWindow::run, &late, 0, nullptr);
    createSingleInstanceLock({})->activateRunningInstance();
    // A timeout of 0 only polls: the activation itself must have lasted until the window was
    // there, about 300 ms.
    WIN_CHECK(WaitForSingleObject(late.created, 0) == WAIT_OBJECT_0);
    WIN_CHECK(late.window != nullptr && !IsWindowVisible(late.window));
    SetEvent(late.done);
    // The thread works on late through a pointer and its window uses the registered class, so it
    // must end before either goes out of scope.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

WIN_TEST(activation_gives_up_after_about_five_seconds_without_a_window) {
    const ULONGLONG start = GetTickCount64();
    createSingleInstanceLock({})->activateRunningInstance();
    const ULONGLONG elapsed = GetTickCount64() - start;
    // A wait of 5000 ms passes with 500 ms to spare below and almost 3000 ms above for a slow
    // machine.
    WIN_CHECK(elapsed >= 4500 && elapsed < 8000);
}

WIN_TEST_MAIN()
