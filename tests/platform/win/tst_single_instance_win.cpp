#include "platform/single_instance.h"
#include "win_test.h"

#include <windows.h>

using tavirelo::platform::createSingleInstanceLock;

WIN_TEST(first_holder_takes_the_lock_and_a_second_sees_it_taken) {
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

WIN_TEST(activation_restores_a_minimised_main_window) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = tavirelo::platform::kMainWindowClassName;
    WIN_CHECK(RegisterClassW(&wc) != 0);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"TAVIRELO", WS_OVERLAPPEDWINDOW, 10, 10, 320, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    WIN_CHECK(window != nullptr);
    ShowWindow(window, SW_SHOWMINIMIZED);
    WIN_CHECK(IsIconic(window));
    createSingleInstanceLock({})->activateRunningInstance();
    WIN_CHECK(!IsIconic(window));
    DestroyWindow(window);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

WIN_TEST_MAIN()
