#pragma once

// Why the user is signed out (a revoked session, a locked account), for the sign-in form: the text of the
// present SignedOut state, or "" when there is none to show.

#include "data/session/session_controller.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::auth {

inline const auto signOutNoticeProvider = Provider<QString>(QStringLiteral("signOutNoticeProvider"), [](Ref& ref) {
    const std::optional<SessionState> session = presentSession(ref.watch(sessionControllerProvider));
    const auto* signedOut = session ? std::get_if<SignedOut>(&*session) : nullptr;
    return signedOut ? signedOut->message.value_or(QString()) : QString();
});

}  // namespace tavirelo::auth
