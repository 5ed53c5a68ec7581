#pragma once

// A file opened for writing, and the rename that moves one into place, whose every failure carries the system's error code (a full disk is ENOSPC 28 on
// Linux, ERROR_DISK_FULL 112 or ERROR_HANDLE_DISK_FULL 39 on Windows), so callers can tell a full disk from
// other storage errors. Plain C++ so that the Win32 implementation needs no Qt.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavirelo::platform {

// A failed file operation: the system's message (UTF-8) and code.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Whether a FileError's code says the volume is full: 28, 39 and 112 on Windows; ENOSPC (28) and EDQUOT
// (122, the user's quota) on Linux.
bool isDiskFullCode(int code);

class OutputFile {
public:
    // Opens the file for writing, creating it when missing; emptied unless keepContent. Throws FileError.
    OutputFile(const std::filesystem::path& path, bool keepContent);
    // Closes the file; a failure to close is ignored.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each throws FileError.
    void truncate(std::uint64_t size);
    void seek(std::uint64_t position);
    void write(const char* data, std::size_t size);
    // Makes what was written durable on the disk.
    void flush();

private:
    std::intptr_t handle_;
};

// Renames `from` to `to` on one volume and never replaces: an existing `to` fails (EEXIST 17 on Linux,
// ERROR_ALREADY_EXISTS 183 or ERROR_FILE_EXISTS 80 on Windows), as does a move to another volume, where the
// caller copies. Throws FileError.
void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tavirelo::platform
