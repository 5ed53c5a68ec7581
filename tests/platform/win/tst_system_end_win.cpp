// The end of the session as Windows announces it, to the watch's hidden top-level window: the question is
// answered yes, an end that was called off changes nothing, and the end runs the finish once.

#include "platform/system_end.h"
#include "win_test.h"

#include <windows.h>

WIN_TEST(the_end_of_the_session_runs_the_finish_once) {
    int finished = 0;
    const auto watch = tavirelo::platform::watchSystemEnd([&finished] { ++finished; });
    WIN_CHECK(watch != nullptr);
    const HWND window = FindWindowW(tavirelo::platform::kSystemEndWindowClassName, nullptr);
    WIN_CHECK(window != nullptr);
    WIN_CHECK(!IsWindowVisible(window));
    WIN_CHECK(GetAncestor(window, GA_PARENT) == GetDesktopWindow());  // top-level: it hears the broadcast

    WIN_CHECK(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE);
    SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    WIN_CHECK(finished == 0);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    WIN_CHECK(finished == 1);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    WIN_CHECK(finished == 1);
}

WIN_TEST(the_window_and_its_class_go_with_the_watch) {
    tavirelo::platform::watchSystemEnd([] {}).reset();
    WIN_CHECK(FindWindowW(tavirelo::platform::kSystemEndWindowClassName, nullptr) == nullptr);
    const auto again = tavirelo::platform::watchSystemEnd([] {});
    WIN_CHECK(again != nullptr);
}

WIN_TEST_MAIN()
