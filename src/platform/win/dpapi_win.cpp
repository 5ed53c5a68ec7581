// DPAPI for the current user (no machine-wide flag, so only the same Windows user can unprotect).

#include "platform/win/dpapi.h"

#include <windows.h>
#include <dpapi.h>

#include <cstdio>

namespace tavirelo::platform {
namespace {

constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x8007000EU);  // E_OUTOFMEMORY

// Goes through the unsigned type so that a negative HRESULT prints as its bit pattern: -2147024891
// gives "0x80070005". That is 10 characters and a terminator, within the 16 of the buffer.
std::string hresultText(std::int32_t hresult) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(hresult)));
    return text;
}

enum class Direction { protect, unprotect };

// Shared body of both directions. It works on copies because DATA_BLOB takes non-const pointers
// while the arguments are const.
Bytes runCrypt(Direction direction, const Bytes& data, const Bytes& entropy) {
    const char* functionName = direction == Direction::protect ? "CryptProtectData" : "CryptUnprotectData";
    // The native buffers live until the call returns.
    Bytes input = data;
    Bytes extra = entropy;
    DATA_BLOB in{static_cast<DWORD>(input.size()), input.empty() ? nullptr : input.data()};
    DATA_BLOB entropyBlob{static_cast<DWORD>(extra.size()), extra.empty() ? nullptr : extra.data()};
    DATA_BLOB out{};
    // Built before the call, so that no string work comes between a failure and GetLastError.
    const std::string failure = std::string("Failure on ") + functionName + "()";
    // Empty entropy is passed as none at all; unprotecting needs the same entropy that protecting
    // was given.
    DATA_BLOB* entropyArg = extra.empty() ? nullptr : &entropyBlob;
    const BOOL ok = direction == Direction::protect
        ? CryptProtectData(&in, nullptr, entropyArg, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
        : CryptUnprotectData(&in, nullptr, entropyArg, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok) {
        throw WindowsError(failure, hresultFromWin32(static_cast<std::int32_t>(GetLastError())));
    }
    if (!out.pbData) throw WindowsError(failure, kOutOfMemory);
    // Windows allocated the output, so it is copied before LocalFree releases it. A failed release
    // is only logged, since the result is already complete.
    Bytes result(out.pbData, out.pbData + out.cbData);
    if (LocalFree(out.pbData) != nullptr) {
        std::fprintf(stderr, "%s: Failed to LocalFree with: %s\n", functionName,
                     hresultText(hresultFromWin32(static_cast<std::int32_t>(GetLastError()))).c_str());
    }
    return result;
}

// Works synchronously: done runs on the calling thread before protect or unprotect returns.
class DpapiProtector final : public DataProtector {
public:
    void protect(const Bytes& data, const Bytes& entropy, Done done) override {
        done(run([&] { return dpapiProtect(data, entropy); }));
    }
    void unprotect(const Bytes& data, const Bytes& entropy, Done done) override {
        done(run([&] { return dpapiUnprotect(data, entropy); }));
    }

private:
    // Turns a WindowsError into a failed result; other exceptions pass through to the caller. done
    // is called outside this try, so what it throws is not taken for a DPAPI failure.
    template <typename Call>
    static ProtectionResult run(Call call) {
        try {
            return {true, call(), {}};
        } catch (const WindowsError& error) {
            return {false, {}, std::string(error.what()) + " (HRESULT " + hresultText(error.hresult()) + ")"};
        }
    }
};

}  // namespace

WindowsError::WindowsError(const std::string& message, std::int32_t hresult)
    : std::runtime_error(message), hresult_(hresult) {}

std::int32_t hresultFromWin32(std::int32_t code) {
    if (code <= 0) return code;
    // Example: code 5 keeps its low 16 bits, gains facility 7 as 0x00070000 and the top bit, and
    // becomes 0x80070005.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(code) & 0x0000FFFFU) | (FACILITY_WIN32 << 16) |
                                     0x80000000U);
}

Bytes dpapiProtect(const Bytes& data, const Bytes& entropy) {
    return runCrypt(Direction::protect, data, entropy);
}

Bytes dpapiUnprotect(const Bytes& data, const Bytes& entropy) {
    return runCrypt(Direction::unprotect, data, entropy);
}

std::unique_ptr<DataProtector> createUserDataProtector() {
    return std::make_unique<DpapiProtector>();
}

}  // namespace tavirelo::platform
