#include "platform/private_folder.h"
#include "win_test.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

using namespace tavirelo::platform;

namespace {

std::filesystem::path freshTempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return folder;
}

}  // namespace

WIN_TEST(a_missing_folder_is_created_with_its_parents_and_an_existing_one_is_kept) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-test");
    const std::filesystem::path folder = root / L"parent" / L"tavirelo-sub";
    WIN_CHECK(ensurePrivateFolder(folder));
    WIN_CHECK(std::filesystem::is_directory(folder));
    WIN_CHECK(ensurePrivateFolder(folder));
    std::filesystem::remove_all(root);
}

WIN_TEST(a_file_in_place_of_the_folder_is_refused) {
    const std::filesystem::path root = freshTempFolder(L"tavirelo-private-file-test");
    std::filesystem::create_directories(root);
    const std::filesystem::path folder = root / L"tavirelo-sub";
    std::ofstream(folder) << "not a folder";
    WIN_CHECK(!ensurePrivateFolder(folder));
    std::filesystem::remove_all(root);
}

WIN_TEST_MAIN()
