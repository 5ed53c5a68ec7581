/*
 * Writes files through a Win32 handle that an OutputFile keeps as an integer from construction to
 * destruction. A failed operation other than closing ends in fail(), which throws the thread's
 * last error as a FileError with its text and code. Data goes to the handle's current position,
 * which seek and truncate move and write advances.
 */
#include "platform/output_file.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
        message.resize(std::size_t(size));
        ::WideCharToMultiByte(CP_UTF8, 0, text, int(length), message.data(), size, nullptr, nullptr);
        // System messages end in a line break, which would spoil a one-line error text.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
            message.pop_back();
    }
    ::LocalFree(text);
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

[[noreturn]] void fail() {
    // Read first, because the calls inside systemMessage can overwrite the thread's last error.
    const DWORD code = ::GetLastError();
    throw FileError(systemMessage(code), int(code));
}

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// Both modes start at position 0, so adding to kept content needs a seek first. Others may read
// the file meanwhile but not write it.
OutputFile::OutputFile(const std::filesystem::path& path, bool keepContent)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                            keepContent ? OPEN_ALWAYS : CREATE_ALWAYS,
                                                            FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (handleOf(handle_) == INVALID_HANDLE_VALUE) fail();
}

OutputFile::~OutputFile() { ::CloseHandle(handleOf(handle_)); }

// SetEndOfFile cuts or extends at the current position, hence the seek; later writes continue from
// size.
void OutputFile::truncate(std::uint64_t size) {
    seek(size);
    if (!::SetEndOfFile(handleOf(handle_))) fail();
}

void OutputFile::seek(std::uint64_t position) {
    LARGE_INTEGER to{};
    to.QuadPart = LONGLONG(position);
    if (!::SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN)) fail();
}

void OutputFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile counts in 32 bits, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
        DWORD written = 0;
        if (!::WriteFile(handleOf(handle_), data, chunk, &written, nullptr)) fail();
        // Success with nothing written would repeat forever, and has no error code of its own.
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            fail();
        }
        data += written;
        size -= written;
    }
}

void OutputFile::flush() {
    if (!::FlushFileBuffers(handleOf(handle_))) fail();
}

bool isDiskFullCode(int code) { return code == 28 || code == ERROR_HANDLE_DISK_FULL || code == ERROR_DISK_FULL; }

void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing destination fails the call; without MOVEFILE_COPY_ALLOWED
    // so does another volume.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) fail();
}

}  // namespace tavirelo::platform
