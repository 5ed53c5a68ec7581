#pragma once

// The sign-in state of the run: signed in as a user (with what the user must still do), or signed out
// and why.

#include "core/network/token_store.h"
#include "data/account/app_user.h"

#include <optional>
#include <variant>

namespace tavirelo::auth {

struct SignedIn {
    AppUser user;
    bool needsSecurityQuestion = false;
    bool mustChangePassword = false;
    bool offline = false;  // restored from the device without reaching the service
    bool operator==(const SignedIn&) const = default;
};

struct SignedOut {
    network::SignOutReason reason = network::SignOutReason::manual;
    std::optional<QString> message;
    bool operator==(const SignedOut&) const = default;
};

using SessionState = std::variant<SignedIn, SignedOut>;

}  // namespace tavirelo::auth
