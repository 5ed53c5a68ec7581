// Win32 start-up of the host: the UTF-8 argument list, the diagnostics console and the COM apartment.

#include "platform/host_process.h"
#include "platform/win/host_process_win.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace tavirelo::platform {
namespace {

// The longest text Windows hands a program as one argument.
constexpr int kMaxUnits = 32767;

void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (_wfreopen_s(&reopened, L"CONOUT$", L"w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

}  // namespace

std::string Utf8FromUtf16(const wchar_t* text) {
    if (!text) return {};
    int units = 0;
    while (units < kMaxUnits && text[units] != L'\0') ++units;
    if (units == 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), bytes, nullptr, nullptr) != bytes)
        return {};
    return utf8;
}

std::vector<std::string> GetCommandLineArguments() {
    int count = 0;
    wchar_t** parts = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!parts) return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromUtf16(parts[i]));
    LocalFree(parts);
    return arguments;
}

void CreateAndAttachConsole() {
    if (!AllocConsole()) return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    // The C++ streams follow the reopened C streams again.
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}

std::vector<std::string> commandLineArguments(int, char**) {
    return GetCommandLineArguments();
}

void attachConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) CreateAndAttachConsole();
}

void enterComApartment() {
    // A failure leaves COM as it was; the parts that need it report their own errors.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void leaveComApartment() {
    CoUninitialize();
}

}  // namespace tavirelo::platform
