/*
 * These tests seal bytes for the current Windows user and open them again, first through the
 * functions that throw WindowsError and then through the protector, which reports the same
 * failures in its result. Entropy has to match between sealing and opening.
 */
#include "platform/win/dpapi.h"
#include "win_test.h"

#include <windows.h>

using namespace tavirelo::platform;

namespace {
// The zero byte and 0xFF at the end would be lost or changed if the data were handled as text
// instead of by length.
const Bytes kSecret = {'{', '"', 'k', '"', ':', '"', 'v', '"', '}', 0, 0xFF};
const Bytes kEntropy = {'l', 'a', 'b', 'e', 'l'};
// Differs from kEntropy only in the case of its last letter.
const Bytes kOtherEntropy = {'l', 'a', 'b', 'e', 'L'};
}  // namespace

WIN_TEST(protect_then_unprotect_with_the_same_entropy_gives_the_data_back) {
    const Bytes sealed = dpapiProtect(kSecret, kEntropy);
    WIN_CHECK(sealed != kSecret);
    WIN_CHECK(dpapiUnprotect(sealed, kEntropy) == kSecret);
    WIN_CHECK(dpapiUnprotect(dpapiProtect(kSecret, {}), {}) == kSecret);
}

WIN_TEST(unprotect_with_another_or_no_entropy_fails_with_a_windows_error) {
    const Bytes sealed = dpapiProtect(kSecret, kEntropy);
    for (const Bytes& wrong : {kOtherEntropy, Bytes{}}) {
        bool threw = false;
        try {
            dpapiUnprotect(sealed, wrong);
        } catch (const WindowsError& error) {
            threw = true;
            WIN_CHECK(std::string(error.what()) == "Failure on CryptUnprotectData()");
            // The top bit of an HRESULT marks failure, so a failure is negative as a signed
            // number.
            WIN_CHECK(error.hresult() < 0);
        }
        WIN_CHECK(threw);
    }
}

WIN_TEST(unprotect_of_bytes_that_are_no_blob_fails) {
    bool threw = false;
    try {
        dpapiUnprotect(kSecret, kEntropy);
    } catch (const WindowsError&) {
        threw = true;
    }
    WIN_CHECK(threw);
}

WIN_TEST(protector_reports_through_its_callback) {
    auto protector = createUserDataProtector();
    ProtectionResult sealed;
    // The result is read right after the call with no event loop running, so the callback has to
    // run before protect() returns.
    protector->protect(kSecret, kEntropy, [&](ProtectionResult r) { sealed = std::move(r); });
    WIN_CHECK(sealed.ok);
    ProtectionResult opened;
    protector->unprotect(sealed.data, kEntropy, [&](ProtectionResult r) { opened = std::move(r); });
    WIN_CHECK(opened.ok && opened.data == kSecret);
    ProtectionResult refused;
    protector->unprotect(sealed.data, kOtherEntropy, [&](ProtectionResult r) { refused = std::move(r); });
    WIN_CHECK(!refused.ok);
    // Only the beginning is compared, because the digits of the code follow it.
    WIN_CHECK(refused.error.rfind("Failure on CryptUnprotectData() (HRESULT 0x", 0) == 0);
}

WIN_TEST(hresult_from_win32_sets_facility_and_failure_bit_for_positive_codes) {
    // Code 5 gets facility 7 and the failure bit: 0x80000000 | 7 << 16 | 5 = 0x80070005. Zero
    // stays success, and a value that is already negative passes through unchanged.
    WIN_CHECK(hresultFromWin32(ERROR_ACCESS_DENIED) == static_cast<std::int32_t>(0x80070005U));
    WIN_CHECK(hresultFromWin32(0) == 0);
    WIN_CHECK(hresultFromWin32(static_cast<std::int32_t>(0x8009000BU)) == static_cast<std::int32_t>(0x8009000BU));
}

WIN_TEST_MAIN()
