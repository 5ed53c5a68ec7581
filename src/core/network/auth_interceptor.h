#pragma once

#include "core/network/api_exception.h"
#include "core/network/http_client.h"
#include "core/network/http_interceptor.h"
#include "core/network/token_refresher.h"
#include "core/network/token_store.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/clock.h"

#include <memory>

namespace tavirelo::network {

// The authentication step of the API's main HTTP client. Before sending it waits for the exclusive gate,
// loads the tokens, refreshes them when the access token is about to expire and attaches the bearer header;
// after an error answer it refreshes and replays the request once (on `replayClient`) when the server says
// the token expired, and drops the tokens when the server says the session was revoked or the account
// locked. Each of its three stages takes one request at a time, in arrival order. A passive interceptor
// attaches the stored token but never refreshes, replays or clears.
class AuthInterceptor : public HttpInterceptor {
public:
    AuthInterceptor(std::shared_ptr<TokenStore> store, std::shared_ptr<TokenRefresher> refresher,
                    std::shared_ptr<HttpClient> replayClient, const Clock& clock, bool passive);

    QCoro::Task<HttpRequestStep> onRequest(HttpRequest request) override;
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpErrorStep> onError(HttpFailure failure) override;

private:
    QCoro::Task<HttpRequestStep> authenticate(HttpRequest request);
    QCoro::Task<HttpErrorStep> handleError(HttpFailure failure);
    QCoro::Task<HttpErrorStep> replayWithNewToken(HttpFailure failure);
    // Ends the count of an authenticated request.
    void finish(HttpRequest& request);

    std::shared_ptr<TokenStore> store_;
    std::shared_ptr<TokenRefresher> refresher_;
    std::shared_ptr<HttpClient> replayClient_;
    const Clock& clock_;
    bool passive_;
    AsyncLock requestStage_;
    AsyncLock responseStage_;
    AsyncLock errorStage_;
};

// Why a refusal of the service ends the session: SESSION_REVOKED and UNAUTHORIZED revoke it, ACCOUNT_LOCKED
// locks it; only with status 401 or 403 unless `anyStatus`.
std::optional<SignOutReason> signOutReasonFor(const ApiException& error, bool anyStatus = false);

// True unless the request's "kx_auth" flag is false.
bool wantsToken(const HttpRequest& request);

}  // namespace tavirelo::network
