/*
 * These tests exercise the file operations behind downloads on a real volume: free space, writing
 * and resuming a file, recognising a full disk, and renaming without replacing. Tests that touch
 * files work in their own freshly made folder and remove it at the end. Results are read back
 * through the standard library, independently of the code under test.
 */
#include "platform/disk_space.h"
#include "platform/output_file.h"
#include "win_temp_folder.h"
#include "win_test.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace tavirelo::platform;

namespace {

// An empty folder of that name under the temporary folder.
std::filesystem::path emptyTempFolder(const wchar_t* name) {
    const std::filesystem::path folder = wintest::freshTempFolder(name);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A drive letter that names no volume here.
std::wstring missingDrive() {
    // Bit 0 stands for A:, so Z: is bit 25. The search runs from Z down to D and gives an empty
    // string if all of those are taken, which the caller checks before using it.
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'Z'; letter >= L'D'; --letter)
        if ((drives & (1u << (letter - L'A'))) == 0) return std::wstring(1, letter) + L":\\";
    return L"";
}

}  // namespace

WIN_TEST(the_volume_of_a_temporary_folder_has_space_and_a_missing_drive_has_none) {
    const std::filesystem::path folder = emptyTempFolder(L"tavirelo-disk-space-test");
    const std::optional<VolumeSpace> space = volumeSpace(folder.wstring() + L"\\");
    WIN_CHECK(space.has_value());
    // The available space can be below the total but never above it.
    WIN_CHECK(space->total > 0 && space->available <= space->total);
    const std::wstring drive = missingDrive();
    WIN_CHECK(!drive.empty());
    WIN_CHECK(!volumeSpace(drive).has_value());
    std::filesystem::remove_all(folder);
}

WIN_TEST(a_file_is_written_cut_resumed_and_emptied) {
    const std::filesystem::path folder = emptyTempFolder(L"tavirelo-write-file-test");
    const std::filesystem::path file = folder / L"Tập 1.mkv.part";
    {
        // With false the file starts empty; with true, below, its content is kept. The inner
        // blocks close the file before it is read back.
        OutputFile out(file, false);
        out.write("0123456789", 10);
        out.flush();
    }
    WIN_CHECK(contentOf(file) == "0123456789");
    {
        OutputFile out(file, true);
        // Cutting ten digits to four leaves "0123", and writing "ab" at offset 4 gives "0123ab".
        // The seek makes the write start right at the cut.
        out.truncate(4);
        out.seek(4);
        out.write("ab", 2);
    }
    WIN_CHECK(contentOf(file) == "0123ab");
    { OutputFile emptied(file, false); }
    WIN_CHECK(contentOf(file).empty());
    std::filesystem::remove_all(folder);
}

WIN_TEST(a_folder_under_the_name_fails_with_the_system_code) {
    const std::filesystem::path folder = emptyTempFolder(L"tavirelo-write-refused-test");
    // Stays 0 if nothing is thrown, so a missing exception fails the check on the code.
    int code = 0;
    std::string message;
    try {
        OutputFile out(folder, false);
    } catch (const FileError& error) {
        code = error.code();
        message = error.what();
    }
    WIN_CHECK(code == ERROR_ACCESS_DENIED);
    WIN_CHECK(!message.empty());
    std::filesystem::remove_all(folder);
}

WIN_TEST(the_full_disk_codes_are_known) {
    WIN_CHECK(isDiskFullCode(ERROR_DISK_FULL));
    WIN_CHECK(isDiskFullCode(ERROR_HANDLE_DISK_FULL));
    // Plain 28 counts as a full disk beside the two Windows codes.
    WIN_CHECK(isDiskFullCode(28));
    WIN_CHECK(!isDiskFullCode(ERROR_ACCESS_DENIED));
}

WIN_TEST(a_rename_moves_a_file_but_never_replaces_one) {
    const std::filesystem::path folder = emptyTempFolder(L"tavirelo-rename-test");
    const std::filesystem::path from = folder / L"Tập 1.mkv";
    const std::filesystem::path to = folder / L"Tập 1 mới.mkv";
    // The temporary stream closes at the end of the statement, so the file is complete and no
    // longer open when it is renamed.
    std::ofstream(from, std::ios::binary) << "old";
    renameNoReplace(from, to);
    WIN_CHECK(!std::filesystem::exists(from) && contentOf(to) == "old");

    std::ofstream(from, std::ios::binary) << "new";
    int code = 0;
    try {
        renameNoReplace(from, to);
    } catch (const FileError& error) {
        code = error.code();
    }
    // Either code says that the target exists. Both files must then still hold their own content.
    WIN_CHECK(code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS);
    WIN_CHECK(contentOf(from) == "new" && contentOf(to) == "old");
    std::filesystem::remove_all(folder);
}

WIN_TEST_MAIN()
