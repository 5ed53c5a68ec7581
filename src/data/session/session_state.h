#pragma once

// The sign-in state of the run: signed in as a user (with what the user must still do), or signed out
// and why.

#include "core/network/token_store.h"
#include "data/account/app_user.h"
#include "data/account/vip_status.h"

#include <optional>
#include <variant>

namespace tavirelo::auth {

// The values SignedIn::copyWith may replace; the others are kept.
struct SignedInChanges {
    std::optional<AppUser> user;
    std::optional<VipStatus> vip;
    std::optional<bool> needsSecurityQuestion;
    std::optional<bool> mustChangePassword;
    std::optional<std::optional<QString>> deviceRowId;
    std::optional<std::optional<QString>> deviceType;
    std::optional<bool> offline;
};

struct SignedIn {
    AppUser user;  // the empty user in an offline session without a cached one
    VipStatus vip;
    bool needsSecurityQuestion = false;
    bool mustChangePassword = false;
    std::optional<QString> deviceRowId;  // the service's id of this device's row
    std::optional<QString> deviceType;
    bool offline = false;  // restored from the device without reaching the service
    // Only in an offline session without a cached one: the last signed-in user, the owner of local data.
    std::optional<QString> lastUserId;

    // The owner of per-user local data: the user's id, or lastUserId when that is empty.
    QString ownerId() const { return user.id.isEmpty() ? lastUserId.value_or(QString()) : user.id; }

    // lastUserId stays unless a user with a non-empty id is given.
    SignedIn copyWith(const SignedInChanges& changes) const;

    bool operator==(const SignedIn&) const = default;
};

struct SignedOut {
    std::optional<network::SignOutReason> reason;  // none at a start-up without stored tokens
    std::optional<QString> message;

    // The value of each reason, with the text the sign-in screens show.
    static SignedOut of(network::SignOutReason reason);

    bool operator==(const SignedOut&) const = default;
};

using SessionState = std::variant<SignedIn, SignedOut>;

}  // namespace tavirelo::auth
