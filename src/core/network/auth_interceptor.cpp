#include "core/network/auth_interceptor.h"

#include "core/network/api_exception.h"
#include "core/network/request_flags.h"

#include <QtCore/QLoggingCategory>

namespace tavirelo::network {

namespace {

Q_LOGGING_CATEGORY(authLog, "tavirelo.network.auth")

void setBearer(HttpRequest& request, const QString& accessToken) {
    request.headers.set("Authorization", "Bearer " + accessToken.toUtf8());
    request.extra[flags::kUsedToken] = accessToken;
}

}  // namespace

std::optional<SignOutReason> signOutReasonFor(const ApiException& error, bool anyStatus) {
    const int status = error.statusCode().value_or(0);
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
    const auto stage = co_await requestStage_.lock();
    co_return co_await authenticate(std::move(request));
}

QCoro::Task<HttpRequestStep> AuthInterceptor::authenticate(HttpRequest request) {
    if (!wantsToken(request)) co_return request;
    co_await refresher_->waitExclusive();

    std::optional<TokenPair> pair;
    std::exception_ptr unreadable;
    try {
        pair = co_await store_->load();
    } catch (...) {
        unreadable = std::current_exception();
    }
    if (unreadable) {
        // Reported to the caller as a network failure; this line says where it really came from.
        qCWarning(authLog).noquote() << "the secure store holding the tokens could not be read:"
                                     << describeError(unreadable);
        throw HttpFailure(HttpFailure::Kind::Unknown, request, QStringLiteral("token store unreadable"));
    }

    if (!pair) {
        if (request.extra.value(flags::kAuthOptional).toBool()) co_return request;
        throw ApiException::unauthorized();
    }

    if (!passive_ && pair->accessExpiringSoon(clock_.nowUtc())) {
        std::exception_ptr refreshFailure;
        try {
            pair = co_await refresher_->refresh();
        } catch (...) {
            refreshFailure = std::current_exception();
        }
        if (refreshFailure) {
            try {
                std::rethrow_exception(refreshFailure);
            } catch (const ApiException& error) {
                // Offline: the old token may still be good; the server decides.
                if (!error.isNetwork()) throw;
            } catch (...) {
                throw HttpFailure(HttpFailure::Kind::Unknown, request, QStringLiteral("token refresh failed"))
                    .withCause(refreshFailure);
            }
        }
    }

    setBearer(request, pair->accessToken);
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
    HttpRequest request = failure.request();
    std::exception_ptr handlingFailed;
    std::optional<HttpErrorStep> step;
    try {
        step = co_await handleError(std::move(failure));
    } catch (...) {
        handlingFailed = std::current_exception();
    }
    finish(request);
    if (handlingFailed) std::rethrow_exception(handlingFailed);
    co_return std::move(*step);
}

void AuthInterceptor::finish(HttpRequest& request) {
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
        if (request.extra.value(flags::kRetried).toBool()) co_return failure;
        co_return co_await replayWithNewToken(std::move(failure));
    }
    const QVariant usedToken = request.extra.value(flags::kUsedToken);
    if (const auto reason = signOutReasonFor(error); reason && usedToken.typeId() == QMetaType::QString) {
        co_await store_->clearIfCurrent(usedToken.toString(), std::nullopt, reason);
    }
    co_return failure;
}

QCoro::Task<HttpErrorStep> AuthInterceptor::replayWithNewToken(HttpFailure failure) {
    const QString usedToken = failure.request().extra.value(flags::kUsedToken).toString();
    std::optional<TokenPair> pair;
    std::exception_ptr refreshFailure;
    try {
        const auto& held = store_->current();
        if (held && held->accessToken != usedToken) {
            pair = *held;  // another request refreshed meanwhile
        } else {
            pair = co_await refresher_->refresh();
        }
    } catch (...) {
        refreshFailure = std::current_exception();
    }
    if (refreshFailure) {
        try {
            std::rethrow_exception(refreshFailure);
        } catch (const ApiException&) {
            co_return failure.withCause(refreshFailure);  // the refresh's error, with the first answer
        } catch (...) {
            co_return HttpFailure(HttpFailure::Kind::Unknown, failure.request(), QStringLiteral("token refresh failed"))
                .withCause(refreshFailure);
        }
    }

    HttpRequest replay = failure.request();
    setBearer(replay, pair->accessToken);
    replay.extra[flags::kRetried] = true;
    replay.extra.remove(flags::kCounted);
    std::optional<HttpFailure> replayFailure;
    try {
        co_return co_await replayClient_->send(replay);
    } catch (const HttpFailure& refused) {
        replayFailure = refused;
    }
    const ApiException error = ApiException::fromHttpError(*replayFailure);
    // The replay's own refusal ends the session whatever its status.
    if (const auto reason = signOutReasonFor(error, true)) {
        co_await store_->clearIfCurrent(pair->accessToken, std::nullopt, reason);
    }
    co_return *replayFailure;
}

}  // namespace tavirelo::network
