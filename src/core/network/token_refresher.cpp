/*
 * Trades the stored refresh token for a new pair and keeps this apart from sections that need the
 * session to themselves. Callers of refresh() share the one exchange in inFlight_, whose latch
 * perform() opens with a pair or an error. enterExclusive() queues sections by chained latches,
 * drains running requests and refreshes, then sets exclusiveRunning_, which holds back callers
 * that are not the owner until the Section is destroyed.
 */
#include "core/network/token_refresher.h"

#include "core/network/api_exception.h"
#include "toolkit/async/detached.h"

namespace tavirelo::network {

TokenRefresher::TokenRefresher(std::shared_ptr<TokenStore> store, QString deviceId, std::shared_ptr<HttpClient> client,
                               TimerFactory& timers)
    : store_(std::move(store)), deviceId_(std::move(deviceId)), client_(std::move(client)), timers_(timers) {
    // No section precedes the first one, so its wait must pass at once.
    exclusiveTail_.open();
}

QCoro::Task<TokenPair> TokenRefresher::refresh(bool owner) {
    if (!owner && exclusiveRunning_) {
        const auto noted = store_->current() ? std::optional(store_->current()->refreshToken) : std::nullopt;
        while (exclusiveRunning_) {
            const Latch running = *exclusiveRunning_;
            co_await running.wait();
        }
        const auto& held = store_->current();
        if (!held) throw ApiException::unauthorized();
        // If the section replaced token A with B, the caller gets B's pair without another
        // request; if A is still stored, a refresh follows.
        if (std::optional(held->refreshToken) != noted) co_return TokenPair(*held);
    }
    auto refresh = inFlight_;
    if (!refresh) {
        // Set before perform() starts, which may finish at once and clear inFlight_; the local
        // pointer still holds the result.
        refresh = inFlight_ = std::make_shared<Refresh>();
        runDetached(perform(refresh));
    }
    co_await refresh->done.wait();
    if (refresh->error) std::rethrow_exception(refresh->error);
    co_return TokenPair(*refresh->pair);  // a copy: QCoro moves from a co_returned lvalue, and others share it
}

QCoro::Task<> TokenRefresher::perform(std::shared_ptr<Refresh> refresh) {
    try {
        refresh->pair = co_await requestNewPair();
    } catch (...) {
        refresh->error = std::current_exception();
    }
    // Cleared before the latch opens, since open() resumes waiters at once and loops on inFlight_
    // must find it empty.
    if (inFlight_ == refresh) inFlight_.reset();
    refresh->done.open();
}

QCoro::Task<TokenPair> TokenRefresher::requestNewPair() {
    const auto held = store_->current();
    if (!held) throw ApiException::unauthorized();

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/auth/refresh");
    request.body = QJsonDocument(
        QJsonObject{{QStringLiteral("refreshToken"), held->refreshToken}, {QStringLiteral("deviceId"), deviceId_}});
    request.extra[QStringLiteral("kx_auth")] = false;

    std::optional<ApiException> refused;
    HttpResponse response;
    try {
        response = co_await client_->send(request);
    } catch (const HttpFailure& failure) {
        refused = ApiException::fromHttpError(failure);
    }
    if (refused) {
        // A refusal of the refresh token ends the session; a failure without an answer clears nothing.
        std::optional<SignOutReason> reason;
        // A 403 with another code, or a 500, keeps the stored tokens and is only thrown.
        if (refused->statusCode() == 401) {
            reason = SignOutReason::revoked;
        } else if (refused->statusCode() == 403 && refused->code() == QLatin1String("ACCOUNT_LOCKED")) {
            reason = SignOutReason::locked;
        }
        if (reason) co_await store_->clearIfCurrent(std::nullopt, held->refreshToken, reason);
        throw *refused;
    }

    const auto pair = TokenPair::fromApi(response.json.toObject());
    if (!pair) throw ApiException::badResponse();
    co_await store_->save(*pair);
    co_return *pair;
}

QCoro::Task<TokenRefresher::Section> TokenRefresher::enterExclusive() {
    ++exclusiveCount_;
    // Each section waits for the latch its predecessor left and leaves its own: B waits for A's
    // tail, C for B's.
    const Latch previous = std::exchange(exclusiveTail_, Latch());
    const Latch tail = exclusiveTail_;
    co_await previous.wait();

    if (requestsInFlight_ > 0) {
        if (!drained_) drained_ = Latch();
        co_await waitAtMost(*drained_, kDrainTimeout, timers_);
    }
    while (inFlight_) co_await waitIdle();

    exclusiveRunning_ = Latch();
    co_return Section(this, tail);
}

TokenRefresher::Section::~Section() {
    if (!owner_) return;
    // Emptied before opening, because the resumed callers test it again at once.
    const Latch running = *std::exchange(owner_->exclusiveRunning_, std::nullopt);
    running.open();
    // Lowered before the tail opens, so that waitExclusive() sees the new count when it resumes.
    --owner_->exclusiveCount_;
    tail_.open();
}

QCoro::Task<> TokenRefresher::waitExclusive() {
    while (exclusiveCount_ > 0) {
        const Latch tail = exclusiveTail_;
        co_await tail.wait();
    }
}

QCoro::Task<> TokenRefresher::waitIdle() {
    if (const auto refresh = inFlight_) co_await refresh->done.wait();
}

void TokenRefresher::authRequestFinished() {
    // A surplus call is ignored, so the count never drops below zero.
    if (requestsInFlight_ <= 0) return;
    if (--requestsInFlight_ == 0 && drained_) std::exchange(drained_, std::nullopt)->open();
}

}  // namespace tavirelo::network
