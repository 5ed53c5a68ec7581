/*
 * Runs the TV's sign-in as a loop: request a code, show it, poll until it is approved, hand the
 * approval to the adopter, and begin again with a new code when one expires, is refused or cannot
 * be adopted. Replies may come late, so each request raises generation_, and work begun under an
 * older number is dropped, except an approval. accepting_ closes the loop during adoption, and
 * polling_ keeps a single poll in flight.
 */
#include "features/tv_login/tv_login_controller.h"

#include "toolkit/async/detached.h"

namespace tavirelo::tv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using network::ApiException;
using std::chrono::milliseconds;

namespace {

const QString kUsedNotice = u"Mã vừa rồi đã được dùng. TV đã đổi mã mới, hãy quét lại."_s;
const QString kAdoptionFailedNotice = u"Chưa đăng nhập được trên TV. TV đã đổi mã mới, hãy thử lại."_s;

// An error without a status counts as 0, so it is server trouble only when it is a network
// failure.
bool serverTrouble(const ApiException& error) {
    return error.isNetwork() || error.statusCode().value_or(0) >= 500;
}

// base × 2^(failures − 1), failures held within 1 … maxDoublings + 1, at most `longest`.
milliseconds doubled(milliseconds base, int failures, int maxDoublings, milliseconds longest) {
    // The clamp also bounds the shift. With 5 s, 4 doublings and a 60 s ceiling, failures 1 to 5
    // give 5, 10, 20, 40 and 60 s (80 capped), and later ones stay at 60.
    const int doublings = std::clamp(failures, 1, maxDoublings + 1) - 1;
    return std::min(milliseconds(base.count() << doublings), longest);
}

ApiException failureOf(const std::exception_ptr& failure, const QString& message) {
    if (std::optional<ApiException> error = ApiException::of(failure)) return *error;
    return ApiException(u"BAD_RESPONSE"_s, message);
}

}  // namespace

std::optional<milliseconds> createRetryDelay(const ApiException& error, int failures) {
    if (error.code() == u"RATE_LIMITED") {
        // Waits as long as the service asks, within 5 s and 10 minutes, or 60 s when it names no
        // time.
        return milliseconds(std::clamp(error.retryAfterSec().value_or(60), 5, 600) * 1000);
    }
    if (serverTrouble(error) || error.code() == u"TRY_AGAIN") return doubled(5s, failures, 4, 60s);
    // No automatic retry: the error phase stays until retry() is called.
    return std::nullopt;
}

milliseconds pollRetryDelay(const ApiException& error, milliseconds pollInterval, int failures) {
    const std::optional<int> retryAfter = error.retryAfterSec();
    if (error.code() == u"RATE_LIMITED" && retryAfter.value_or(0) > 0) {
        return milliseconds(std::clamp(*retryAfter, 1, 60) * 1000);
    }
    // Also taken by RATE_LIMITED without a positive wait. A 4 s interval gives 4, 8, 16 and then
    // 30 s (32 capped).
    return doubled(pollInterval, failures, 3, 30s);
}

TvLoginController::TvLoginController(TvSessionAdopter& adopter, TvCodeApi& api, SignedInCallback onSignedIn,
                                     TvScheduler& scheduler, QObject* parent)
    : QObject(parent), adopter_(&adopter), api_(&api), onSignedIn_(std::move(onSignedIn)), scheduler_(&scheduler) {}

TvLoginController::~TvLoginController() {
    dispose();
}

milliseconds TvLoginController::remaining() const {
    if (!state_.expiresAt) return 0ms;
    // Turns negative once the expiry has passed.
    return milliseconds(scheduler_->now().msecsTo(*state_.expiresAt));
}

void TvLoginController::start() {
    // A repeated call must not throw away the code on screen.
    if (started_) return;
    started_ = true;
    requestCode(std::nullopt);
}

void TvLoginController::retry() {
    requestCode(std::nullopt);
}

void TvLoginController::dispose() {
    if (disposed()) return;
    // Ends the life first, so that a coroutine resuming later leaves before it touches the
    // controller.
    life_.dispose();
    cancelTimers();
    disconnect(this, &TvLoginController::changed, nullptr, nullptr);
}

void TvLoginController::cancelTimers() {
    pollTask_.reset();
    refreshTask_.reset();
    retryTask_.reset();
}

void TvLoginController::publish(TvLoginState next) {
    if (disposed()) return;
    state_ = std::move(next);
    emit changed();
}

void TvLoginController::requestCode(std::optional<QString> notice) {
    // accepting_ stays set after a successful adoption, so a signed-in controller asks for no
    // further code.
    if (disposed() || accepting_) return;
    cancelTimers();
    ticket_.reset();
    // createFailures_ is not reset here, so that the waits keep growing over failed requests in a
    // row; only a received ticket clears it.
    pollFailures_ = 0;
    const quint64 generation = ++generation_;
    publish({.phase = TvLoginPhase::loading, .notice = notice});
    runDetached(receiveTicket(generation, std::move(notice)));
}

QCoro::Task<> TvLoginController::receiveTicket(quint64 generation, std::optional<QString> notice) {
    // Taken before the first suspension: the controller may be destroyed during the request, and
    // none of its members may be read until this has been checked.
    const AliveToken alive = life_.alive();
    TvCodeApi* api = api_;
    std::optional<TvCodeTicket> ticket;
    std::exception_ptr failure;
    try {
        ticket = co_await api->create();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation_ != generation || accepting_) co_return;

    if (ticket) {
        createFailures_ = 0;
        ticket_ = ticket;
        const QDateTime now = scheduler_->now();
        // The published expiry is rebuilt from this lifetime and not copied from the ticket, so
        // the time shown and the refresh timer agree even when the service's expiry was not used.
        const milliseconds lifetime = tvCodeLifetime(ticket->expiresAt, now);
        publish({.phase = TvLoginPhase::waiting,
                 .code = ticket->code,
                 .expiresAt = now.addMSecs(lifetime.count()),
                 .notice = std::move(notice)});
        refreshTask_ = scheduler_->after(lifetime, [this, generation] {
            if (generation_ == generation) requestCode(std::nullopt);
        });
        schedulePoll(ticket->pollInterval);
        co_return;
    }

    const ApiException error = failureOf(failure, u"Không lấy được mã đăng nhập."_s);
    ++createFailures_;
    publish({.phase = TvLoginPhase::error, .error = error});
    if (const std::optional<milliseconds> delay = createRetryDelay(error, createFailures_)) {
        retryTask_ = scheduler_->after(*delay, [this, generation] {
            if (generation_ == generation) requestCode(std::nullopt);
        });
    }
}

void TvLoginController::schedulePoll(milliseconds delay) {
    pollTask_.reset();
    const quint64 generation = generation_;
    pollTask_ = scheduler_->after(delay, [this, generation] {
        if (generation_ == generation) poll();
    });
}

void TvLoginController::poll() {
    if (!ticket_ || disposed() || accepting_) return;
    // A poll for an earlier code may still be unanswered. Trying again one interval later keeps to
    // one request without losing the new code's turn.
    if (polling_) {
        schedulePoll(ticket_->pollInterval);
        return;
    }
    polling_ = true;
    // The coroutine gets its own copy, since requestCode may reset ticket_ while the answer is
    // awaited.
    runDetached(receivePoll(generation_, *ticket_));
}

QCoro::Task<> TvLoginController::receivePoll(quint64 generation, TvCodeTicket ticket) {
    const AliveToken alive = life_.alive();
    TvCodeApi* api = api_;
    std::optional<TvPollResult> result;
    std::exception_ptr failure;
    try {
        result = co_await api->poll(ticket);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    // Must come before the generation check: a stale answer that left it set would keep the new
    // code from ever being polled.
    polling_ = false;

    // An approval the service reports is adopted even when the code was replaced meanwhile.
    if (result && std::holds_alternative<TvPollApproved>(*result)) {
        accept(std::get<TvPollApproved>(*result).answer);
        co_return;
    }
    if (generation_ != generation || accepting_) co_return;
    if (result) {
        // A pending answer ends the run of failures, and polling returns to the ticket's own
        // interval.
        pollFailures_ = 0;
        setRetrying(false);
        schedulePoll(ticket.pollInterval);
        co_return;
    }
    onPollError(failureOf(failure, u"Phản hồi không hợp lệ."_s), ticket);
}

void TvLoginController::onPollError(const ApiException& error, const TvCodeTicket& ticket) {
    const QString& code = error.code();
    if (code == u"CODE_EXPIRED" || code == u"CODE_NOT_FOUND") {
        requestCode(std::nullopt);
    } else if (code == u"CODE_USED") {
        requestCode(kUsedNotice);
    } else if (code == u"ACCOUNT_LOCKED") {
        requestCode(error.message().isEmpty() ? u"Tài khoản đã bị khóa"_s : error.message());
    } else {
        // Other errors keep the code on screen and go on polling it, at growing intervals.
        ++pollFailures_;
        setRetrying(serverTrouble(error) || code == u"RATE_LIMITED");
        schedulePoll(pollRetryDelay(error, ticket.pollInterval, pollFailures_));
    }
}

void TvLoginController::setRetrying(bool retrying) {
    // Spares the views a signal at each successful poll.
    if (state_.retrying == retrying) return;
    TvLoginState next = state_;
    next.retrying = retrying;
    next.error.reset();
    publish(std::move(next));
}

void TvLoginController::accept(QJsonObject answer) {
    if (accepting_) return;
    accepting_ = true;
    // Timers, ticket and generation are all cleared or moved on before the new phase goes out, so
    // that no late reply can bring back the old code.
    cancelTimers();
    ticket_.reset();
    ++generation_;
    publish({.phase = TvLoginPhase::signingIn, .code = state_.code, .expiresAt = state_.expiresAt});
    runDetached(adopt(std::move(answer)));
}

QCoro::Task<> TvLoginController::adopt(QJsonObject answer) {
    const AliveToken alive = life_.alive();
    TvSessionAdopter* adopter = adopter_;
    std::optional<auth::SignedIn> signedIn;
    try {
        signedIn = co_await adopter->call(std::move(answer));
    } catch (...) {
        // The reason is not passed on; the viewer gets a fixed notice with the next code.
        signedIn.reset();
    }
    if (!alive) co_return;
    if (signedIn) {
        publish({.phase = TvLoginPhase::done});
        // Called after done is published, so the callback finds the controller in its final phase.
        if (onSignedIn_) onSignedIn_(*signedIn);
        co_return;
    }
    // Cleared first, because requestCode returns at once while it is set.
    accepting_ = false;
    requestCode(kAdoptionFailedNotice);
}

}  // namespace tavirelo::tv
