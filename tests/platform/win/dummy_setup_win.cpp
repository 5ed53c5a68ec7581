// Stands in for the update's setup program: records how it was started (its folder, then each argument
// after its name, one UTF-8 line each) in "tavirelo-dummy-setup.txt" in the temporary folder, and writes
// the log that its "/LOG=" switch names, as a real setup would.

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

void WriteFile(const std::wstring& path, const std::string& content) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int wmain() {
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::string record = Utf8(folder) + "\n";
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        record += Utf8(argument) + "\n";
        if (argument.rfind(L"/LOG=", 0) == 0) WriteFile(argument.substr(5), "Setup started\r\n");
    }
    LocalFree(arguments);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Written last and renamed into place, so that a reader sees the whole record or none.
    const std::wstring recordPath = std::wstring(temp) + L"tavirelo-dummy-setup.txt";
    WriteFile(recordPath + L".tmp", record);
    MoveFileExW((recordPath + L".tmp").c_str(), recordPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
