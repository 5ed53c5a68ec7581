#pragma once

namespace tavirelo {

// A value of the service, or its stored copy when the request failed (fromCache), so that a screen can say
// that it shows stored data.
template <typename T>
struct Cached {
    T data;
    bool fromCache = false;

    friend bool operator==(const Cached&, const Cached&) = default;
};

}  // namespace tavirelo
