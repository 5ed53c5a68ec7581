#pragma once

// Protection of small secrets for the current user: Windows DPAPI, and on Linux a sealed blob whose key
// lives in the user's keychain. Plain C++ so that the Win32 implementation needs no Qt. Completion is
// reported through a callback because the Linux twin may have to wait for the keychain; the Win32 one
// calls it before returning.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavirelo::platform {

using Bytes = std::vector<std::uint8_t>;

struct ProtectionResult {
    bool ok = false;
    Bytes data;         // the output when ok
    std::string error;  // a short English description when not ok
    // Not ok because the protection could not run at all (its key is out of reach), so the data was not
    // judged: it is not to be taken for damaged.
    bool unavailable = false;
};

class DataProtector {
public:
    using Done = std::function<void(ProtectionResult)>;

    virtual ~DataProtector() = default;
    // The entropy is extra secret input: data protected with one entropy cannot be unprotected with
    // another. An empty entropy means none.
    virtual void protect(const Bytes& data, const Bytes& entropy, Done done) = 0;
    virtual void unprotect(const Bytes& data, const Bytes& entropy, Done done) = 0;
};

// The current user's protector of this platform.
std::unique_ptr<DataProtector> createUserDataProtector();

}  // namespace tavirelo::platform
