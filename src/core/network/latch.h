#pragma once

#include "toolkit/async/detached.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavirelo::network {

// A one-shot signal on the UI thread: open() once, and every coroutine awaiting wait() resumes (at once,
// inside open(), in the order they came). Copies share one state; waiters keep it alive.
class Latch {
    struct State {
        bool open = false;
        std::vector<std::function<void()>> onOpen;
    };

public:
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool await_ready() const { return state_->open; }
        void await_suspend(std::coroutine_handle<> waiter) {
            state_->onOpen.push_back([waiter] { waiter.resume(); });
        }
        void await_resume() const {}

    private:
        std::shared_ptr<State> state_;
    };

    Latch() : state_(std::make_shared<State>()) {}

    void open() const {
        if (state_->open) return;
        state_->open = true;
        const auto keep = state_;
        for (auto& callback : std::exchange(state_->onOpen, {})) callback();
    }
    bool isOpen() const { return state_->open; }
    [[nodiscard]] Awaiter wait() const { return Awaiter(state_); }
    // Calls fn when the latch opens (at once when it is open).
    void whenOpen(std::function<void()> fn) const {
        if (state_->open) {
            fn();
        } else {
            state_->onOpen.push_back(std::move(fn));
        }
    }
    bool operator==(const Latch& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<State> state_;
};

// Completes when the latch opens or `limit` has passed on the factory's clock, whichever comes first.
QCoro::Task<> waitAtMost(Latch latch, std::chrono::milliseconds limit, TimerFactory& timers);

// The task's result when it completes within `limit` on the factory's clock; none when time runs out first
// or the task fails. A task that runs out of time goes on unobserved.
template <typename T>
QCoro::Task<std::optional<T>> resultWithin(QCoro::Task<T> task, std::chrono::milliseconds limit, TimerFactory& timers) {
    struct Outcome {
        Latch done;
        std::optional<T> value;
    };
    const auto outcome = std::make_shared<Outcome>();
    runDetached([](QCoro::Task<T> running, std::shared_ptr<Outcome> into) -> QCoro::Task<> {
        try {
            into->value = co_await running;
        } catch (...) {
        }
        into->done.open();
    }(std::move(task), outcome));
    co_await waitAtMost(outcome->done, limit, timers);
    co_return outcome->done.isOpen() ? outcome->value : std::nullopt;
}

}  // namespace tavirelo::network
