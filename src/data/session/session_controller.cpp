#include "data/session/session_controller.h"

namespace tavirelo::auth {

QCoro::Task<SessionState> SessionController::build(Ref&) { co_return SignedOut{}; }

std::optional<SessionState> presentSession(const AsyncValue<SessionState>& value) {
    if (!value.hasValue()) return std::nullopt;
    return value.value();
}

}  // namespace tavirelo::auth
