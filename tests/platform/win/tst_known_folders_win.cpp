/*
 * Looks up the known folders and the device information on the running system and compares them
 * with what Windows itself reports. A folder has to be an existing drive-letter path that differs
 * from the others in its test, and the computer name has to match GetComputerNameW. The results
 * are optionals: a test checks them and then returns by itself when one is missing, so the
 * dereferences after that point have a value.
 */
#include "platform/host_device_info.h"
#include "platform/known_folders.h"
#include "win_test.h"

#include <windows.h>

using namespace tavirelo::platform;

namespace {
bool isExistingFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so without the first test a
    // missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

WIN_TEST(the_three_known_folders_are_distinct_absolute_existing_folders) {
    const auto local = knownFolderPath(KnownFolder::localAppData);
    const auto roaming = knownFolderPath(KnownFolder::roamingAppData);
    const auto documents = knownFolderPath(KnownFolder::documents);
    WIN_CHECK(local && roaming && documents);
    if (!local || !roaming || !documents) return;
    for (const std::wstring* path : {&*local, &*roaming, &*documents}) {
        WIN_CHECK(path->size() > 3 && (*path)[1] == L':' && (*path)[2] == L'\\');
        WIN_CHECK(isExistingFolder(*path));
    }
    WIN_CHECK(*local != *roaming && *roaming != *documents && *local != *documents);
    WIN_CHECK(local->find(L"AppData\\Local") != std::wstring::npos);
    WIN_CHECK(roaming->find(L"AppData\\Roaming") != std::wstring::npos);
}

WIN_TEST(the_downloads_folder_is_an_absolute_folder_of_its_own) {
    const auto downloads = knownFolderPath(KnownFolder::downloads);
    const auto documents = knownFolderPath(KnownFolder::documents);
    WIN_CHECK(downloads && documents);
    if (!downloads || !documents) return;
    WIN_CHECK(downloads->size() > 3 && (*downloads)[1] == L':' && (*downloads)[2] == L'\\');
    WIN_CHECK(*downloads != *documents);
}

WIN_TEST(device_info_gives_the_computer_name_and_real_version_numbers) {
    const auto info = readHostDeviceInfo();
    WIN_CHECK(info.has_value());
    if (!info) return;
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    // Goes in as the capacity with the terminator and comes back as the length without it, which
    // the cut below relies on.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    WIN_CHECK(GetComputerNameW(name, &size));
    WIN_CHECK(!info->computerName.empty());
    // The NetBIOS name is the host name in capitals, cut to 15 characters.
    const std::wstring prefix = info->computerName.substr(0, size);
    WIN_CHECK(CompareStringOrdinal(prefix.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL);
    WIN_CHECK(info->majorVersion >= 6);
    WIN_CHECK(info->buildNumber > 0);
}

WIN_TEST_MAIN()
