#pragma once

#include "core/network/http_client.h"
#include "core/network/latch.h"
#include "core/network/token_store.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavirelo::network {

// Runs at most one token refresh at a time, counts the authenticated requests in flight, and keeps the
// exclusive gate: an operation that replaces the tokens (a password change, an account deletion request)
// runs alone, after the requests in flight have drained (15 s at most), while new authenticated requests
// wait. Refreshes go out on `client`, which has no authentication step. Lives on the UI thread.
class TokenRefresher {
public:
    static constexpr std::chrono::milliseconds kDrainTimeout{15000};

    TokenRefresher(std::shared_ptr<TokenStore> store, QString deviceId, std::shared_ptr<HttpClient> client,
                   TimerFactory& timers);

    // A new pair from POST /api/v1/auth/refresh; concurrent callers share one refresh and its outcome. Only
    // code inside the running exclusive operation passes owner; others first wait for that operation, and
    // get the pair it stored without a refresh when it replaced the pair.
    QCoro::Task<TokenPair> refresh(bool owner = false);

    // Runs action() (a callable giving a QCoro::Task) alone, after earlier exclusive operations, and gives
    // its result.
    template <typename F>
    auto exclusive(F action) -> std::invoke_result_t<F> {
        Section section = co_await enterExclusive();
        co_return co_await action();
    }

    // Completes when no exclusive operation is waiting or running.
    QCoro::Task<> waitExclusive();
    // Completes when the refresh in flight, if any, has ended (its failure is ignored).
    QCoro::Task<> waitIdle();

    void authRequestStarted() { ++requestsInFlight_; }
    void authRequestFinished();

    bool refreshInFlight() const { return inFlight_ != nullptr; }
    int exclusiveCount() const { return exclusiveCount_; }
    int requestsInFlight() const { return requestsInFlight_; }

private:
    struct Refresh {
        Latch done;
        std::optional<TokenPair> pair;
        std::exception_ptr error;
    };

    // Ends the exclusive section it stands for when it goes, however the operation ended.
    class Section {
    public:
        Section(TokenRefresher* owner, Latch tail) : owner_(owner), tail_(std::move(tail)) {}
        Section(Section&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)), tail_(other.tail_) {}
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;
        Section& operator=(Section&&) = delete;
        ~Section();

    private:
        TokenRefresher* owner_;
        Latch tail_;
    };

    QCoro::Task<Section> enterExclusive();
    // The one refresh request; settles `refresh` and forgets it.
    QCoro::Task<> perform(std::shared_ptr<Refresh> refresh);
    QCoro::Task<TokenPair> requestNewPair();

    std::shared_ptr<TokenStore> store_;
    QString deviceId_;
    std::shared_ptr<HttpClient> client_;
    TimerFactory& timers_;

    std::shared_ptr<Refresh> inFlight_;
    int exclusiveCount_ = 0;
    Latch exclusiveTail_;
    std::optional<Latch> exclusiveRunning_;
    int requestsInFlight_ = 0;
    std::optional<Latch> drained_;
};

}  // namespace tavirelo::network
