/*
 * These tests start a real program and compare what it received with what was sent. A copy of
 * dummy_setup.exe records its folder and arguments in a file in the temporary folder, and the test
 * polls for that file because the started process is not waited on. The quoting of the command
 * line is also checked alone, by splitting the built line again with CommandLineToArgvW.
 */
#include "platform/detached_process.h"
#include "platform/win/detached_process_win.h"
#include "win_test.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

using namespace tavirelo::platform;

namespace {

std::string Utf8(const std::wstring& text) {
    // Because the length is passed explicitly, the size leaves out a terminating NUL and fits the
    // string exactly.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// GetTempPathW ends its result with a backslash, so callers append names directly.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

std::wstring BesideThisProgram(const std::wstring& name) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

// Reads at most 64 KiB, and gives an empty string when the file cannot be opened, so a missing
// file fails the comparison with expected text.
std::string ReadFile(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content(1 << 16, '\0');
    DWORD read = 0;
    ::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    CloseHandle(file);
    content.resize(read);
    return content;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// The setup is started in its own folder with exactly the switches and the log path, whatever blanks and
// letters the paths hold, and runs on its own.
WIN_TEST(the_dummy_setup_receives_exactly_the_switches_and_the_log_path) {
    // Blanks and Vietnamese letters in the folder name put both the quoting and the UTF-8 to
    // UTF-16 conversion to the test.
    const std::wstring folder = TempFolder() + L"Bản cập nhật TAVIRELO";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring setup = folder + L"\\TAVIRELO Setup 1.0.60.exe";
    WIN_CHECK(CopyFileW(BesideThisProgram(L"dummy_setup.exe").c_str(), setup.c_str(), FALSE));
    const std::wstring record = TempFolder() + L"tavirelo-dummy-setup.txt";
    const std::wstring log = TempFolder() + L"tavirelo-cap-nhat.log";
    // Files left by an earlier run would end the wait below at once and could pass for this run's
    // output.
    DeleteFileW(record.c_str());
    DeleteFileW(log.c_str());

    const std::vector<std::string> arguments{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/RELAUNCH=1",
                                             "/LOG=" + Utf8(log)};
    const DetachedStart start = startDetachedProcess(Utf8(setup), arguments, Utf8(folder));
    WIN_CHECK(start.started);
    // Waits up to 200 × 50 ms, about 10 seconds. The dummy writes the log before it renames the
    // record into place, so once the record exists the log is there too.
    for (int i = 0; i < 200 && !Exists(record); ++i) Sleep(50);
    // Six lines are expected: the working folder, then the five arguments in order.
    std::string expected = Utf8(folder) + "\n";
    for (const std::string& argument : arguments) expected += argument + "\n";
    WIN_CHECK(ReadFile(record) == expected);
    WIN_CHECK(ReadFile(log) == "Setup started\r\n");
    DeleteFileW(setup.c_str());
    RemoveDirectoryW(folder.c_str());
}

WIN_TEST(a_program_that_cannot_start_gives_the_system_error_code) {
    const DetachedStart start = startDetachedProcess(Utf8(TempFolder() + L"không có\\setup.exe"), {}, "");
    WIN_CHECK(!start.started);
    // Windows may name either the missing folder or the missing file, so both codes are accepted.
    WIN_CHECK(start.errorCode == ERROR_PATH_NOT_FOUND || start.errorCode == ERROR_FILE_NOT_FOUND);
}

// What the command line holds comes back, through the C runtime's rules, as exactly the arguments given.
WIN_TEST(the_command_line_splits_back_into_the_arguments) {
    // Each argument tests one quoting rule. The empty one needs a pair of quotes to survive, and
    // inner quotes need a backslash. The one that ends in a backslash also holds a blank, so
    // inside quotes that backslash must be doubled or it would escape the closing quote.
    // Backslashes not followed by a quote stay as they are.
    const std::vector<std::wstring> arguments{L"/LOG=C:\\Users\\An Nguyễn\\tavirelo-cap-nhat.log", L"", L"say \"hi\"",
                                              L"ends in\\", L"C:\\a\\\\b", L"plain"};
    const std::wstring line = BuildCommandLine(L"C:\\Program Files\\TAVIRELO\\setup.exe", arguments);
    int count = 0;
    wchar_t** split = CommandLineToArgvW(line.c_str(), &count);
    WIN_CHECK(count == static_cast<int>(arguments.size()) + 1);
    // Guards the indexing below, since a wrong split could give fewer entries than arguments.
    if (count == static_cast<int>(arguments.size()) + 1) {
        WIN_CHECK(std::wstring(split[0]) == L"C:\\Program Files\\TAVIRELO\\setup.exe");
        for (size_t i = 0; i < arguments.size(); ++i) WIN_CHECK(split[i + 1] == arguments[i]);
    }
    // The array and its strings are one block, released by a single call.
    LocalFree(split);
}

WIN_TEST_MAIN()
