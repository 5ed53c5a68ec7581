/*
 * Checks the GUID text parser byte by byte and the network cost reading through the state it
 * leaves COM in. Each reading runs on a thread of its own, because COM initialisation belongs to a
 * thread and one left over from another test would change the result. The thread is joined before
 * its captured results are checked. Having no cost to report is an accepted outcome.
 */
#include "platform/network_cost.h"
#include "platform/win/com_guid.h"
#include "win_test.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <optional>
#include <thread>

using namespace tavirelo::platform;

namespace {

// Runs fn on a fresh thread, as each reading runs in the program, and waits for it.
template <typename F>
void onFreshThread(F fn) {
    std::thread worker(fn);
    worker.join();
}

bool isKnownCost(std::uint32_t cost) {
    constexpr std::uint32_t known = kCostUnrestricted | kCostFixed | kCostVariable | kCostOverDataLimit |
                                    kCostCongested | kCostRoaming | kCostApproachingDataLimit;
    // Clears the known bits and looks for a remainder: 0 or a combination of known flags passes,
    // one bit outside the set fails.
    return (cost & ~known) == 0;
}

}  // namespace

WIN_TEST(guid_bytes_have_the_in_memory_layout_of_a_windows_guid) {
    const GUID expected = {0xDCB00C01, 0x570F, 0x4A9B, {0x8D, 0x69, 0x19, 0x9F, 0xDB, 0xA5, 0x72, 0x3B}};
    const auto bytes = guidBytes("DCB00C01-570F-4A9B-8D69-199FDBA5723B");
    WIN_CHECK(std::memcmp(bytes.data(), &expected, sizeof(expected)) == 0);
    // The first three fields lie in memory with their low byte first, so 0xDCB00C01 begins with 01
    // and ends with DC. The last eight bytes keep the order of the text, so byte 8 is 8D.
    WIN_CHECK(bytes[0] == 0x01 && bytes[3] == 0xDC && bytes[4] == 0x0F && bytes[7] == 0x4A && bytes[8] == 0x8D);
    // Dashes are ignored wherever they stand; lower case is the same GUID.
    WIN_CHECK(guidBytes("dcb00c01570f4a9b8d69199fdba5723b") == bytes);
}

WIN_TEST(malformed_guid_texts_are_refused_on_their_argument) {
    // The second text has 31 digits, the third 33, and the last one starts with a letter that is
    // not hexadecimal.
    for (const char* text : {"", "DCB00C01-570F-4A9B-8D69-199FDBA5723", "DCB00C01-570F-4A9B-8D69-199FDBA5723B0",
                             "XCB00C01-570F-4A9B-8D69-199FDBA5723B"}) {
        bool refused = false;
        try {
            guidBytes(text);
        } catch (const InvalidArgumentError& error) {
            refused = error.argument() == "s" && std::strcmp(error.what(), "GUID không hợp lệ") == 0;
        }
        WIN_CHECK(refused);
    }
}

WIN_TEST(a_reading_gives_a_cost_or_no_answer_and_leaves_com_uninitialised) {
    std::optional<std::uint32_t> cost;
    // Starts as a failure, so a thread that never reaches the call below cannot pass the check.
    HRESULT afterwards = E_FAIL;
    onFreshThread([&] {
        cost = readNlmCostSync();
        afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // S_OK: the reading uninitialised
        if (SUCCEEDED(afterwards)) CoUninitialize();
    });
    WIN_CHECK(!cost || isKnownCost(*cost));
    WIN_CHECK(afterwards == S_OK);
}

WIN_TEST(com_initialised_in_another_mode_is_used_and_left_to_its_owner) {
    std::optional<std::uint32_t> ownCost;
    onFreshThread([&] { ownCost = readNlmCostSync(); });
    std::optional<std::uint32_t> cost;
    HRESULT afterwards = E_FAIL;
    onFreshThread([&] {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return;
        cost = readNlmCostSync();
        // S_FALSE: the thread's own initialisation still stands, the reading did not uninitialise it.
        afterwards = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // A successful CoInitializeEx needs its own CoUninitialize even when it returned S_FALSE,
        // hence two here: one for the probe, one for the thread's own initialisation.
        if (SUCCEEDED(afterwards)) CoUninitialize();
        CoUninitialize();
    });
    // Compares the optionals whole, so no answer on one thread requires no answer on the other.
    WIN_CHECK(cost == ownCost);
    WIN_CHECK(afterwards == S_FALSE);
}

WIN_TEST_MAIN()
