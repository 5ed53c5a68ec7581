/*
 * Attaches the stored access token to outgoing requests and handles the refusals that concern it.
 * authenticate records in the request's extra map which token was sent and that the request was
 * counted. onResponse or onError later takes the count mark to tell the refresher the request is
 * over, while handleError uses the recorded token to choose between a refresh with replay and
 * clearing the store. Each hook holds its own stage lock for its whole run, so an error can be
 * handled while another request is being authenticated.
 */
#include "core/network/auth_interceptor.h"

#include "core/network/api_exception.h"
#include "core/network/outcome.h"
#include "core/network/request_flags.h"

#include <QtCore/QLoggingCategory>

namespace tavirelo::network {

namespace {

Q_LOGGING_CATEGORY(authLog, "tavirelo.network.auth")

void setBearer(HttpRequest& request, const QString& accessToken) {
    request.headers.set("Authorization", "Bearer " + accessToken.toUtf8());
    // Kept beside the header so the error path can compare the token that was sent with the one
    // now stored.
    request.extra[flags::kUsedToken] = accessToken;
}

}  // namespace

std::optional<SignOutReason> signOutReasonFor(const ApiException& error, bool anyStatus) {
    // An error without a status counts as 0, so by default it never ends the session.
    const int status = error.statusCode().value_or(0);
    // A 500 carrying SESSION_REVOKED yields nothing by default but yields revoked with anyStatus.
    if (!anyStatus && status != 401 && status != 403) return std::nullopt;
    const QString& code = error.code();
    if (code == QLatin1String("SESSION_REVOKED") || code == QLatin1String("UNAUTHORIZED")) {
        return SignOutReason::revoked;
    }
    if (code == QLatin1String("ACCOUNT_LOCKED")) return SignOutReason::locked;
    return std::nullopt;
}

bool wantsToken(const HttpRequest& request) { return request.extra.value(flags::kAuth, true).toBool(); }

AuthInterceptor::AuthInterceptor(std::shared_ptr<TokenStore> store, std::shared_ptr<TokenRefresher> refresher,
                                 std::shared_ptr<HttpClient> replayClient, const Clock& clock, bool passive)
    : store_(std::move(store)),
      refresher_(std::move(refresher)),
      replayClient_(std::move(replayClient)),
      clock_(clock),
      passive_(passive) {}

QCoro::Task<HttpRequestStep> AuthInterceptor::onRequest(HttpRequest request) {
    // The lock spans the refresh inside authenticate, so requests arriving meanwhile wait here and
    // load the tokens only afterwards.
    const auto stage = co_await requestStage_.lock();
    co_return co_await authenticate(std::move(request));
}

QCoro::Task<HttpRequestStep> AuthInterceptor::authenticate(HttpRequest request) {
    if (!wantsToken(request)) co_return request;
    // Waits before loading, so the pair is read after the gate has opened and not before.
    co_await refresher_->waitExclusive();

    const auto loaded = co_await outcomeOf(store_->load());
    if (loaded.error) {
        // Reported to the caller as a network failure; this line says where it really came from.
        qCWarning(authLog).noquote() << "the secure store holding the tokens could not be read:"
                                     << describeError(loaded.error);
        throw HttpFailure(HttpFailure::Kind::Unknown, request, QStringLiteral("token store unreadable"));
    }
    // Two levels of empty differ here: a failed load has thrown above, while an empty optional
    // means the store was read and holds no tokens.
    std::optional<TokenPair> pair = *loaded.value;
    if (!pair) {
        // Goes out with no bearer, no recorded token and no count, so finish and the clearing in
        // handleError pass it by.
        if (request.extra.value(flags::kAuthOptional).toBool()) co_return request;
        throw ApiException::unauthorized();
    }

    if (!passive_ && pair->accessExpiringSoon(clock_.nowUtc())) {
        const auto refreshed = co_await outcomeOf(refresher_->refresh());
        if (!refreshed.error) {
            pair = *refreshed.value;
        } else if (const auto error = ApiException::of(refreshed.error)) {
            // Offline: the old token may still be good; the server decides.
            if (!error->isNetwork()) std::rethrow_exception(refreshed.error);
        } else {
            // An error that is not an ApiException is wrapped, with the original kept as the
            // cause.
            throw HttpFailure(HttpFailure::Kind::Unknown, request, QStringLiteral("token refresh failed"))
                .withCause(refreshed.error);
        }
    }

    setBearer(request, pair->accessToken);
    // Marked only after the steps above that can throw, so a request that fails here is not
    // counted. The mark and authRequestStarted belong together, because finish reports the end
    // only when it finds the mark.
    request.extra[flags::kCounted] = true;
    refresher_->authRequestStarted();
    co_return request;
}

QCoro::Task<HttpResponse> AuthInterceptor::onResponse(HttpResponse response) {
    const auto stage = co_await responseStage_.lock();
    finish(response.request);
    co_return response;
}

QCoro::Task<HttpErrorStep> AuthInterceptor::onError(HttpFailure failure) {
    const auto stage = co_await errorStage_.lock();
    // Copied before the failure is moved away, because finish still needs the count mark.
    HttpRequest request = failure.request();
    auto handled = co_await outcomeOf(handleError(std::move(failure)));
    // Runs after handleError, so the count covers a refresh and replay too, and before the
    // rethrow, so a throwing handler still ends it.
    finish(request);
    if (handled.error) std::rethrow_exception(handled.error);
    co_return std::move(*handled.value);
}

void AuthInterceptor::finish(HttpRequest& request) {
    // take removes the mark, so a second call on the same object does nothing; a missing mark
    // reads as false.
    if (request.extra.take(flags::kCounted).toBool()) refresher_->authRequestFinished();
}

QCoro::Task<HttpErrorStep> AuthInterceptor::handleError(HttpFailure failure) {
    const HttpRequest& request = failure.request();
    const int status = failure.statusCode();
    if (passive_ || !wantsToken(request) || !failure.response() || (status != 401 && status != 403)) {
        co_return failure;
    }
    const ApiException error = ApiException::fromHttpError(failure);
    if (error.code() == QLatin1String("TOKEN_EXPIRED")) {
        // A request already marked as a replay gets no second refresh, which stops a server that
        // keeps answering TOKEN_EXPIRED from causing a loop.
        if (request.extra.value(flags::kRetried).toBool()) co_return failure;
        co_return co_await replayWithNewToken(std::move(failure));
    }
    const QVariant usedToken = request.extra.value(flags::kUsedToken);
    // Without a recorded token the request carried none, so its refusal says nothing about the
    // stored session. The token that was sent is passed on, since a newer pair may have been
    // stored meanwhile.
    if (const auto reason = signOutReasonFor(error); reason && usedToken.typeId() == QMetaType::QString) {
        co_await store_->clearIfCurrent(usedToken.toString(), std::nullopt, reason);
    }
    co_return failure;
}

QCoro::Task<HttpErrorStep> AuthInterceptor::replayWithNewToken(HttpFailure failure) {
    const QString usedToken = failure.request().extra.value(flags::kUsedToken).toString();
    std::optional<TokenPair> pair = store_->current();
    // Suppose two requests went out with token A and both expired. The first finds A still current
    // and refreshes; the second, held back by the error stage lock, then finds B stored and
    // replays with B without refreshing again.
    if (!pair || pair->accessToken == usedToken) {
        const auto refreshed = co_await outcomeOf(refresher_->refresh());
        if (ApiException::of(refreshed.error)) {
            co_return failure.withCause(refreshed.error);  // the refresh's error, with the first answer
        }
        if (refreshed.error) {
            co_return HttpFailure(HttpFailure::Kind::Unknown, failure.request(), QStringLiteral("token refresh failed"))
                .withCause(refreshed.error);
        }
        pair = *refreshed.value;
    }  // else another request refreshed meanwhile

    HttpRequest replay = failure.request();
    setBearer(replay, pair->accessToken);
    replay.extra[flags::kRetried] = true;
    // The count belongs to the original request and onError ends it; a copied mark could end it
    // twice.
    replay.extra.remove(flags::kCounted);
    auto replayed = co_await outcomeOf(replayClient_->send(replay));
    // A successful replay becomes the answer to the original request.
    if (!replayed.error) co_return std::move(*replayed.value);

    const HttpFailure refused = HttpFailure::from(replay, replayed.error);
    // The replay's own refusal ends the session whatever its status.
    if (const auto reason = signOutReasonFor(ApiException::fromHttpError(refused), true)) {
        // Names the token the replay carried, not the one first refused.
        co_await store_->clearIfCurrent(pair->accessToken, std::nullopt, reason);
    }
    // Later interceptors and the caller see the replay's failure instead of the first one.
    co_return refused;
}

}  // namespace tavirelo::network
