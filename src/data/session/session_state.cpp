/*
 * Builds new session values without changing the old ones: a signed-in state is copied with the
 * chosen fields replaced, and a signed-out state is made from its reason.
 */
#include "data/session/session_state.h"

namespace tavirelo::auth {

SignedIn SignedIn::copyWith(const SignedInChanges& changes) const {
    SignedIn next = *this;
    if (changes.user) {
        next.user = *changes.user;
        if (!changes.user->id.isEmpty()) next.lastUserId.reset();
    }
    if (changes.vip) next.vip = *changes.vip;
    if (changes.needsSecurityQuestion) next.needsSecurityQuestion = *changes.needsSecurityQuestion;
    if (changes.mustChangePassword) next.mustChangePassword = *changes.mustChangePassword;
    // The outer optional says whether to change the field and the inner one is the new value, so a
    // change holding an inner nullopt clears the row id.
    if (changes.deviceRowId) next.deviceRowId = *changes.deviceRowId;
    if (changes.deviceType) next.deviceType = *changes.deviceType;
    if (changes.offline) next.offline = *changes.offline;
    return next;
}

SignedOut SignedOut::of(network::SignOutReason reason) {
    switch (reason) {
    case network::SignOutReason::revoked:
        return {reason, QStringLiteral("Phiên đăng nhập đã kết thúc trên thiết bị này")};
    case network::SignOutReason::locked:
        return {reason, QStringLiteral("Tài khoản đã bị khóa")};
    case network::SignOutReason::manual:
        // No text here: the user asked for this sign-out.
        break;
    }
    return {reason, std::nullopt};
}

}  // namespace tavirelo::auth
