/*
 * Writes a file through the raw descriptor in handle_ and turns failed system calls into a
 * FileError carrying errno, whose code isDiskFullCode can then classify.
 */
#include "platform/output_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace tavirelo::platform {
namespace {

[[noreturn]] void fail() {
    // Copied first, since strerror may itself change errno.
    const int code = errno;
    throw FileError(std::strerror(code), code);
}

}  // namespace

// Without O_APPEND, writing into kept content starts at byte 0 until seek moves it.
OutputFile::OutputFile(const std::filesystem::path& path, bool keepContent)
    : handle_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (keepContent ? 0 : O_TRUNC), 0666)) {
    if (handle_ < 0) fail();
}

OutputFile::~OutputFile() { ::close(int(handle_)); }

void OutputFile::truncate(std::uint64_t size) {
    if (::ftruncate(int(handle_), off_t(size)) != 0) fail();
}

void OutputFile::seek(std::uint64_t position) {
    if (::lseek(int(handle_), off_t(position), SEEK_SET) < 0) fail();
}

// One call may take fewer bytes than asked: 4 written of 10 leaves data 4 further on and size at
// 6.
void OutputFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(int(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        data += written;
        size -= std::size_t(written);
    }
}

void OutputFile::flush() {
    if (::fsync(int(handle_)) != 0 && errno != EINVAL) fail();  // EINVAL: a device that keeps nothing
}

bool isDiskFullCode(int code) { return code == ENOSPC || code == EDQUOT; }

// The kernel checks and renames in one step, so an existing target fails with EEXIST and stays as
// it was.
void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) fail();
}

}  // namespace tavirelo::platform
