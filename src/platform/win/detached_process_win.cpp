#include "platform/detached_process.h"
#include "platform/win/detached_process_win.h"

#include <windows.h>

namespace tavirelo::platform {

namespace {

// One argument as the C runtime reads it back: quoted when it holds a blank or a quote (or is empty);
// backslashes are doubled only where a quote follows them.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

std::wstring Utf16FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::wstring BuildCommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    // The program name is read up to the next quote, without escapes: it is always quoted and holds none.
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments) {
        line += L' ';
        AppendQuoted(line, argument);
    }
    return line;
}

DetachedStart startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingFolder) {
    const std::wstring wideProgram = Utf16FromUtf8(program);
    std::vector<std::wstring> wideArguments;
    for (const std::string& argument : arguments) wideArguments.push_back(Utf16FromUtf8(argument));
    std::wstring commandLine = BuildCommandLine(wideProgram, wideArguments);
    const std::wstring folder = Utf16FromUtf8(workingFolder);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The program is named on its own, so no search path decides what runs.
    const BOOL created = CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    if (!created) return {false, GetLastError()};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {true, 0};
}

}  // namespace tavirelo::platform
