/*
 * Runs the private folder and file functions against temporary folders and looks at the result on
 * disk. A test works below a fresh root of its own name and removes that root at the end. Files
 * are opened as C runtime descriptors, negative on refusal, which the caller has to close before
 * the root can be removed.
 */
#include "platform/private_folder.h"
#include "win_temp_folder.h"
#include "win_test.h"

#include <windows.h>

#include <io.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace tavirelo::platform;

using wintest::freshTempFolder;

WIN_TEST(a_missing_folder_is_created_with_its_parents_and_an_existing_one_is_kept) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-test");
    const std::filesystem::path folder = root / L"parent" / L"tavirelo-sub";
    WIN_CHECK(ensurePrivateFolder(folder));
    WIN_CHECK(std::filesystem::is_directory(folder));
    // The second call meets the folder made by the first and still has to report success.
    WIN_CHECK(ensurePrivateFolder(folder));
    std::filesystem::remove_all(root);
}

WIN_TEST(a_file_in_place_of_the_folder_is_refused) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-file-test");
    std::filesystem::create_directories(root);
    const std::filesystem::path folder = root / L"tavirelo-sub";
    // The temporary stream is closed at the end of this statement, so the file exists and is no
    // longer open when the folder is asked for.
    std::ofstream(folder) << "not a folder";
    WIN_CHECK(!ensurePrivateFolder(folder));
    std::filesystem::remove_all(root);
}

WIN_TEST(a_private_file_is_written_emptied_appended_to_and_read) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-write-test");
    WIN_CHECK(ensurePrivateFolder(root));
    const std::filesystem::path file = root / L"setup.exe.part";
    const auto write = [&](bool append, const char* text) {
        const int descriptor = openPrivateFileForWriting(file, append);
        if (descriptor < 0) return false;
        const int length = static_cast<int>(std::strlen(text));
        const bool written = ::_write(descriptor, text, length) == length;
        // The close stands on the left so that it also runs after a short write; otherwise the
        // descriptor would stay open and could block the later opens and the removal.
        return ::_close(descriptor) == 0 && written;
    };
    // Reads in binary mode so that the bytes are compared untranslated; the stream closes when the
    // lambda returns.
    const auto content = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    WIN_CHECK(write(false, "first"));
    WIN_CHECK(write(true, "+more"));
    WIN_CHECK(content() == "first+more");
    // Shorter than the text already there: if the file were not emptied first, the content would
    // be newst+more.
    WIN_CHECK(write(false, "new"));
    WIN_CHECK(content() == "new");
    const int reading = openPrivateFileForReading(file);
    WIN_CHECK(reading >= 0);
    // The zeros leave a terminator behind the 3 bytes read, which the conversion to a string
    // needs.
    char read[8] = {};
    WIN_CHECK(::_read(reading, read, sizeof read) == 3 && std::string(read) == "new");
    WIN_CHECK(::_close(reading) == 0);
    WIN_CHECK(openPrivateFileForReading(root / L"missing.part") < 0);
    std::filesystem::remove_all(root);
}

// (A symbolic link under the name is refused as well; wine's links are host links that it reports as plain
// files, so only a folder is tried here.)
WIN_TEST(a_folder_under_the_name_is_refused) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-folder-name-test");
    WIN_CHECK(ensurePrivateFolder(root));
    const std::filesystem::path folder = root / L"setup.exe.part";
    std::filesystem::create_directories(folder);
    WIN_CHECK(openPrivateFileForWriting(folder, false) < 0);
    WIN_CHECK(openPrivateFileForReading(folder) < 0);
    // The refusals must leave the folder in place, neither deleted nor replaced by a file.
    WIN_CHECK(std::filesystem::is_directory(folder));
    std::filesystem::remove_all(root);
}

WIN_TEST_MAIN()
