#pragma once

// GUIDs written as text ("DCB00C01-570F-4A9B-8D69-199FDBA5723B") turned into their in-memory layout.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavirelo::platform {

// A malformed argument: argument() names the parameter, what() says what is wrong with it.
class InvalidArgumentError : public std::invalid_argument {
public:
    InvalidArgumentError(std::string argument, const std::string& message)
        : std::invalid_argument(message), argument_(std::move(argument)) {}
    const std::string& argument() const noexcept { return argument_; }

private:
    std::string argument_;
};

// The 16 bytes of a Windows GUID: the first group as a 32-bit little-endian number, the next two as 16-bit
// little-endian numbers, the last 16 digits byte by byte. Dashes are ignored; anything but 32 hexadecimal
// digits throws InvalidArgumentError on "s" with "GUID không hợp lệ".
std::array<unsigned char, 16> guidBytes(std::string_view s);

}  // namespace tavirelo::platform
