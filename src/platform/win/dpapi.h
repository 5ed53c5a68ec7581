#pragma once

// Windows DPAPI for the current user: CryptProtectData and CryptUnprotectData with an optional entropy,
// never a prompt.

#include "platform/data_protector.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tavirelo::platform {

// A failed Windows call: its message and the HRESULT of the error.
class WindowsError : public std::runtime_error {
public:
    WindowsError(const std::string& message, std::int32_t hresult);
    std::int32_t hresult() const { return hresult_; }

private:
    std::int32_t hresult_;
};

// HRESULT_FROM_WIN32: a positive code gets the Win32 facility and the failure bit; zero or a negative
// code is kept.
std::int32_t hresultFromWin32(std::int32_t code);

// Both throw WindowsError on failure.
Bytes dpapiProtect(const Bytes& data, const Bytes& entropy);
Bytes dpapiUnprotect(const Bytes& data, const Bytes& entropy);

}  // namespace tavirelo::platform
