// The shell's handler of a scheme (ShellExecuteW), and Explorer with "/select," and the path as two
// arguments, so that a path with commas or blanks selects that very file.

#include "platform/shell_open.h"
#include "platform/win/detached_process_win.h"

#include <windows.h>
#include <shellapi.h>

namespace tavirelo::platform {

namespace {

std::wstring windowsFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring(L"C:\\Windows");
}

}  // namespace

bool openWithRegisteredHandler(const std::string& address) {
    const std::wstring target = Utf16FromUtf8(address);
    if (target.empty()) return false;
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

bool revealInFileManager(const std::string& path) {
    const std::wstring file = Utf16FromUtf8(path);
    if (file.empty()) return false;
    const std::wstring explorer = windowsFolder() + L"\\explorer.exe";
    std::wstring commandLine = BuildCommandLine(explorer, {L"/select,", file});
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace tavirelo::platform
