#include "platform/host_process.h"
#include "platform/win/host_process_win.h"
#include "win_test.h"

#include <windows.h>

#include <string>

using tavirelo::platform::Utf8FromUtf16;

WIN_TEST(utf16_conversion_table) {
    WIN_CHECK(Utf8FromUtf16(nullptr).empty());
    WIN_CHECK(Utf8FromUtf16(L"").empty());
    WIN_CHECK(Utf8FromUtf16(L"\u00fc") == "\xC3\xBC");
    WIN_CHECK(Utf8FromUtf16(L"Ho\u00e0ng h\u00f4n") == "Ho\xC3\xA0ng h\xC3\xB4n");
    // A pair stays one character; an unpaired half makes the whole text invalid.
    WIN_CHECK(Utf8FromUtf16(L"\xD83C\xDF38") == "\xF0\x9F\x8C\xB8");
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    WIN_CHECK(Utf8FromUtf16(unpaired).empty());
    // The text ends at the first NUL.
    const wchar_t embedded[] = {L'a', 0, L'b', 0};
    WIN_CHECK(Utf8FromUtf16(embedded) == "a");
}

WIN_TEST(utf16_conversion_stops_at_32767_units) {
    std::wstring longText(32768, L'x');
    const std::string converted = Utf8FromUtf16(longText.c_str());
    WIN_CHECK(converted == std::string(32767, 'x'));

    // A surrogate pair whose second half would be unit 32,768 is cut, and the cut half is invalid.
    std::wstring cutPair(32766, L'x');
    cutPair += L"\xD83C\xDF38";
    WIN_CHECK(Utf8FromUtf16(cutPair.c_str()).empty());
    std::wstring wholePair(32765, L'x');
    wholePair += L"\xD83C\xDF38";
    WIN_CHECK(Utf8FromUtf16(wholePair.c_str()).size() == 32765 + 4);
}

WIN_TEST(no_arguments_give_an_empty_list) {
    // The runner starts this program without arguments; the program name is dropped.
    WIN_CHECK(tavirelo::platform::GetCommandLineArguments().empty());
    WIN_CHECK(tavirelo::platform::commandLineArguments(0, nullptr).empty());
}

WIN_TEST_MAIN()
