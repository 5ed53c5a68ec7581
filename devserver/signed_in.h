// Routes of a signed-in user: the handler runs with the caller, or the refusal of the bearer check
// (UNAUTHORIZED, TOKEN_EXPIRED, SESSION_REVOKED, ACCOUNT_LOCKED) is the answer.
#pragma once

#include "accounts.h"

#include <functional>

namespace tavirelo::devserver {

using SignedInHandler = std::function<HttpResponse(const HttpRequest&, const Accounts::Caller&)>;

inline RouteHandler signedIn(const Accounts& accounts, SignedInHandler handler) {
    return [&accounts, handler = std::move(handler)](const HttpRequest& request) {
        const Accounts::Caller caller = accounts.authenticate(request);
        return caller.refusal ? *caller.refusal : handler(request, caller);
    };
}

// Routes that anyone may read and a signed-in user reads with more: the handler runs with the caller's
// user, or none when no token is sent; a token that is sent must be good.
using MaybeSignedInHandler = std::function<HttpResponse(const HttpRequest&, const User* user)>;

inline RouteHandler maybeSignedIn(const Accounts& accounts, MaybeSignedInHandler handler) {
    return [&accounts, handler = std::move(handler)](const HttpRequest& request) {
        if (request.header("authorization").isEmpty())
            return handler(request, nullptr);
        const Accounts::Caller caller = accounts.authenticate(request);
        return caller.refusal ? *caller.refusal : handler(request, caller.user);
    };
}

}  // namespace tavirelo::devserver
