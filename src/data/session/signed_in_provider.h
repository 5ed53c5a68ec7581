#pragma once

// The signed-in state alone, for what depends on who is signed in rather than on the whole session.

#include "data/session/session_controller.h"

namespace tavirelo::auth {

// The current SignedIn state; none while the session loads, after a failure without a state, or while
// signed out. Changes whenever the session does.
inline const auto signedInProvider = Provider<std::optional<SignedIn>>(
    QStringLiteral("signedInProvider"), [](Ref& ref) -> std::optional<SignedIn> {
        const std::optional<SessionState> session = presentSession(ref.watch(sessionControllerProvider));
        if (!session) return std::nullopt;
        if (const auto* signedIn = std::get_if<SignedIn>(&*session)) return *signedIn;
        return std::nullopt;
    });

// Watches who is signed in and nothing more: the user's id, none while signed out. The provider that calls
// it rebuilds when the user changes (sign-in, sign-out, another account), not on other changes of the session.
inline std::optional<QString> watchSignedInUserId(Ref& ref) {
    return ref.select(signedInProvider, [](const std::optional<SignedIn>& signedIn) {
        return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
    });
}

}  // namespace tavirelo::auth
