/*
 * Runs a self-renewing poll: pollNow() lets one request run at a time, poll() does the request and
 * gives the delay to the next, and a single-shot timer is armed with that delay while the poller
 * is running. Calls made during a poll collapse into one flag. Code after an await checks the
 * alive token before it touches members, as the poller may be destroyed meanwhile.
 */
#include "data/notifications/notification_poller.h"

#include "core/db/app_database.h"
#include "core/network/api_exception.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace tavirelo {

using namespace std::chrono_literals;

NotificationPoller::NotificationPoller(NotificationRepository& repository, db::AppDatabase& store, const Clock& clock,
                                       TimerFactory& timers)
    : repository_(repository), store_(store), clock_(clock) {
    // Single-shot, so the next poll is timed from the end of the last one.
    timer_ = timers.createSingleShot(this, [this] { runDetached(pollNow()); });
}

void NotificationPoller::start() {
    if (disposed_ || running_) return;
    // Set before polling, because pollNow() arms the timer only if it finds this flag set.
    running_ = true;
    runDetached(pollNow());
}

void NotificationPoller::stop() {
    running_ = false;
    timer_->stop();
}

void NotificationPoller::dispose() {
    stop();
    disposed_ = true;
}

QCoro::Task<> NotificationPoller::pollNow() {
    if (disposed_) co_return;
    if (polling_) {
        pending_ = true;
        co_return;
    }
    polling_ = true;
    const AliveToken alive = life_.alive();
    std::chrono::milliseconds delay = kInterval;
    try {
        delay = co_await poll();
    } catch (...) {
        // The local store failed; the service is asked again after the interval all the same.
        qWarning().noquote() << "notifications: poll failed:" << describeError(std::current_exception());
    }
    if (!alive) co_return;
    polling_ = false;
    if (disposed_ || !running_) co_return;
    // polling_ is already false here, otherwise the nested call would only set pending_ again.
    // That call arms the timer itself. Under a fresh rate limit the extra poll is dropped and the
    // timer waits out the limit.
    if (pending_) {
        pending_ = false;
        if (!rateLimitLeft()) {
            co_await pollNow();
            co_return;
        }
    }
    timer_->start(delay);
}

std::optional<std::chrono::milliseconds> NotificationPoller::rateLimitLeft() const {
    if (!rateLimitEndMs_) return std::nullopt;
    const qint64 left = *rateLimitEndMs_ - clock_.monotonicMs();
    if (left <= 0) return std::nullopt;
    return std::chrono::milliseconds(left);
}

QCoro::Task<std::chrono::milliseconds> NotificationPoller::poll() {
    if (const auto left = rateLimitLeft()) co_return *left;
    const AliveToken alive = life_.alive();
    std::optional<QString> cursor = co_await store_.getValue(kCursorKey);
    bool cursorRefused = false;
    while (alive) {
        try {
            const NotificationPoll answer = co_await repository_.poll(cursor);
            if (!alive) co_return kInterval;
            rateLimitEndMs_.reset();
            // Saved before announcing: if the store throws, this batch is not announced and the
            // error ends in pollNow().
            if (!answer.serverTime.isEmpty()) co_await store_.setValue(kCursorKey, answer.serverTime);
            if (alive) publish(answer);
            co_return kInterval;
        } catch (const network::ApiException& error) {
            if (!alive) co_return kInterval;
            // Only the first refusal retries, without a cursor; a second one falls through to the
            // plain interval.
            if (error.code() == QLatin1String("INVALID_SINCE") && !cursorRefused) {
                cursorRefused = true;
                cursor.reset();
            } else if (error.code() == QLatin1String("RATE_LIMITED")) {
                const int asked = error.retryAfterSec().value_or(0);
                // A wait of 90 s is kept, 7200 s is cut to 3600 s, and none or 0 becomes 60 s.
                const std::chrono::milliseconds wait =
                    asked > 0 ? std::min<std::chrono::milliseconds>(std::chrono::seconds(asked), kMaxRateLimitWait) : kInterval;
                rateLimitEndMs_ = clock_.monotonicMs() + wait.count();
                co_return wait;
            } else {
                co_return kInterval;
            }
        }
        // Placed after the handler because C++ forbids co_await inside a catch block.
        co_await store_.removeValue(kCursorKey);
    }
    co_return kInterval;  // the poller went meanwhile
}

void NotificationPoller::publish(const NotificationPoll& answer) {
    if (disposed_) return;
    if (answer.unread && answer.unread != lastUnread_) {
        // Stored before the signal, so a slot that reads lastUnread() sees the new count.
        lastUnread_ = answer.unread;
        emit unreadChanged(*answer.unread);
    }
    if (!answer.items.isEmpty()) emit incoming(answer.items);
}

}  // namespace tavirelo
