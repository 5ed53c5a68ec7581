/*
 * Empties the two in-memory notes of the sign-in flow as the session changes. Both build() methods
 * register a session listener and then start at none, and both listeners skip an update that
 * carries no present session state.
 */
#include "features/auth/sign_in_flow_state.h"

#include "data/session/session_controller.h"

namespace tavirelo::auth {

namespace {

std::optional<SessionState> sessionBefore(const std::optional<AsyncValue<SessionState>>& previous) {
    return previous ? presentSession(*previous) : std::nullopt;
}

}  // namespace

std::optional<PendingDeviceLimit> PendingDeviceLimitNotifier::build(Ref& ref) {
    ref.listen(sessionControllerProvider, [this](const std::optional<AsyncValue<SessionState>>& previous,
                                                 const AsyncValue<SessionState>& next) {
        const std::optional<SessionState> now = presentSession(next);
        if (!now) return;
        const std::optional<SessionState> before = sessionBefore(previous);
        // Only the step from SignedIn to SignedOut counts here: a SignedOut that follows another
        // SignedOut, or no known state, leaves the pending sign-in in place.
        const bool signedOutFromSignedIn =
            std::holds_alternative<SignedOut>(*now) && before && std::holds_alternative<SignedIn>(*before);
        if (std::holds_alternative<SignedIn>(*now) || signedOutFromSignedIn) clear();
    });
    return std::nullopt;
}

std::optional<QString> RecentPasswordNotifier::build(Ref& ref) {
    ref.listen(sessionControllerProvider,
               [this](const std::optional<AsyncValue<SessionState>>&, const AsyncValue<SessionState>& next) {
                   const std::optional<SessionState> now = presentSession(next);
                   if (!now) return;
                   const auto* signedIn = std::get_if<SignedIn>(&*now);
                   // The password outlasts an update only if that update is a SignedIn still
                   // needing the security question.
                   if (!signedIn || !signedIn->needsSecurityQuestion) clear();
               });
    return std::nullopt;
}

}  // namespace tavirelo::auth
