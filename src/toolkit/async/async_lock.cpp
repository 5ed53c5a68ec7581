/*
 * Grants and passes on a coroutine lock: an awaiter takes it when free, and a released guard frees
 * it or resumes the first waiter.
 */
#include "toolkit/async/async_lock.h"

namespace tavirelo {

bool AsyncLock::Awaiter::await_ready() {
    if (state_->locked) return false;
    state_->locked = true;
    return true;
}

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::move(other.state_);
    }
    return *this;
}

void AsyncLock::Guard::release() {
    // Emptied first, so a repeated release does nothing, while the local pointer keeps the state
    // alive through the resume.
    auto state = std::move(state_);
    if (!state) return;
    if (state->waiters.empty()) {
        state->locked = false;
        return;
    }
    // Hand-off: the lock stays taken and passes to the first waiter.
    auto next = state->waiters.front();
    state->waiters.pop_front();
    next.resume();
}

}  // namespace tavirelo
