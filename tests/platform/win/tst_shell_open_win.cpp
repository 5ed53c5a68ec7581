/*
 * Checks that opening and revealing return false when given nothing to open or a scheme that no
 * program handles.
 */
#include "platform/shell_open.h"
#include "win_test.h"

using namespace tavirelo::platform;

WIN_TEST(nothing_is_handed_on_without_an_address_or_a_path) {
    WIN_CHECK(!openWithRegisteredHandler(""));
    WIN_CHECK(!revealInFileManager(""));
}

WIN_TEST(a_scheme_without_a_handler_is_not_opened) {
    WIN_CHECK(!openWithRegisteredHandler("tavirelo-no-such-scheme://https://a.vn/m.mkv?x=1"));
}

WIN_TEST_MAIN()
