#pragma once

// The session's controller and its provider. Until sign-in is built this controller only says "signed
// out"; the router and the shells already listen to it, so the real one takes its place unchanged.

#include "data/session/session_state.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::auth {

class SessionController : public AsyncNotifier<SessionState> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;
    QCoro::Task<SessionState> build(Ref& ref) override;
};

// The sign-in state as an asynchronous value: none while it first loads or after a failure.
inline const auto sessionControllerProvider = NotifierProvider<SessionController>(QStringLiteral("sessionControllerProvider"));

// The present state, or none while loading or failed without a value.
std::optional<SessionState> presentSession(const AsyncValue<SessionState>& value);

}  // namespace tavirelo::auth
