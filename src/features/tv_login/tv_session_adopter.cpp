/*
 * Saves the tokens of an approved answer, then adopts its session, and takes the saved tokens back
 * if either step fails.
 */
#include "features/tv_login/tv_session_adopter.h"

#include "data/session/session_controller.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::tv {

QCoro::Task<auth::SignedIn> TvSessionAdopter::call(QJsonObject answer) {
    auth::AuthSession session = auth::AuthSession::fromJson(answer);
    // Copied into the coroutine, so the steps after a suspension do not read the adopter's
    // members.
    const std::shared_ptr<network::TokenStore> tokens = tokens_;
    const Adopt adopt = adopt_;
    // Kept apart because the session is moved into adopt, while the clean-up still needs the token
    // to recognise its own pair.
    const QString savedAccessToken = session.tokens.accessToken;
    std::exception_ptr failure;
    try {
        co_await tokens->save(session.tokens);
        co_return co_await adopt(std::move(session));
    } catch (...) {
        // C++ forbids co_await inside a handler, so the failure is held here and rethrown after
        // the clean-up.
        failure = std::current_exception();
    }
    try {
        co_await tokens->clearIfCurrent(savedAccessToken, std::nullopt, std::nullopt);
    } catch (...) {
        // The adoption's failure is the one to report; the pair is already gone from memory.
    }
    std::rethrow_exception(failure);
}

std::unique_ptr<TvSessionAdopter> buildTvSessionAdopter(Ref& ref) {
    ProviderScope* scope = &ref.scope();
    return std::make_unique<TvSessionAdopter>(ref.watch(network::tokenStoreProvider), [scope](auth::AuthSession session) {
        return scope->notifier(auth::sessionControllerProvider)->adopt(std::move(session));
    });
}

}  // namespace tavirelo::tv
