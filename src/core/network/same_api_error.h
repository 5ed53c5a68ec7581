#pragma once

#include "core/network/api_exception.h"

#include <optional>

namespace tavirelo::network {

// Whether two states carry the same failure: none in both, or the same code, message and status (the rest
// of the server's error object aside).
inline bool sameApiError(const std::optional<ApiException>& a, const std::optional<ApiException>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->code() == b->code() && a->message() == b->message() && a->statusCode() == b->statusCode();
}

}  // namespace tavirelo::network
