#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QHash>

#include <coroutine>
#include <deque>
#include <memory>
#include <type_traits>

namespace tavirelo {

// "One at a time", first come first served, for coroutines on the UI thread:
//
//     auto guard = co_await lock.lock();   // waits behind earlier holders and waiters
//     ...                                  // exclusive until guard goes out of scope (or guard.release())
//
// or `co_return co_await lock.run([&]() -> QCoro::Task<R> { ... });`. A released lock hands itself to the
// next waiter directly, so no later arrival can overtake a waiter. The lock's state is shared with its guards
// and waiters: destroying the AsyncLock object while it is held or awaited is harmless.
class AsyncLock {
    struct State : std::enable_shared_from_this<State> {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
    };

public:
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept : state_(std::move(other.state_)) {}
        Guard& operator=(Guard&& other) noexcept;
        ~Guard() { release(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        // Hands the lock to the next waiter (which resumes before this returns) or frees it.
        void release();
        bool ownsLock() const { return state_ != nullptr; }

    private:
        friend class AsyncLock;
        explicit Guard(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    // Holds a plain pointer (GCC 12 may destroy a co_await temporary twice): the state lives on through the
    // lock object until the awaiter is ready, and through the holder's guard while it waits.
    class Awaiter {
    public:
        explicit Awaiter(State* state) : state_(state) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter) { state_->waiters.push_back(waiter); }
        Guard await_resume() { return Guard(state_->shared_from_this()); }

    private:
        State* state_;
    };

    AsyncLock() : state_(std::make_shared<State>()) {}

    [[nodiscard]] Awaiter lock() { return Awaiter(state_.get()); }
    bool isLocked() const { return state_->locked; }
    int waiting() const { return int(state_->waiters.size()); }

    // Runs f() (a callable giving a QCoro::Task) while holding the lock and gives its result.
    template <typename F>
    auto run(F f) -> std::invoke_result_t<F> {
        auto guard = co_await lock();
        co_return co_await f();
    }

private:
    std::shared_ptr<State> state_;
};

// One AsyncLock per key ("one update of a list at a time, lists in parallel"). Idle keys are forgotten.
template <typename Key>
class KeyedAsyncLock {
public:
    [[nodiscard]] QCoro::Task<AsyncLock::Guard> lock(Key key) {
        locks_.removeIf([](auto it) { return !it.value().isLocked(); });
        AsyncLock lock = locks_.value(key);
        locks_.insert(key, lock);
        auto guard = co_await lock.lock();
        co_return guard;
    }
    // Keys that are held or awaited (idle ones are dropped at the next lock()).
    int size() const { return int(locks_.size()); }

private:
    QHash<Key, AsyncLock> locks_;
};

}  // namespace tavirelo
