#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

namespace tavirelo {

// Called with the failure of a detached task. It runs on the UI thread; whatever it throws is logged.
using DetachedErrorHandler = std::function<void(std::exception_ptr)>;

namespace detail {
void reportDetachedFailure(const std::exception_ptr& error, const DetachedErrorHandler& onError) noexcept;

template <typename T>
QCoro::Task<> runGuarded(QCoro::Task<T> task, DetachedErrorHandler onError) {
    try {
        co_await task;
    } catch (...) {
        reportDetachedFailure(std::current_exception(), onError);
    }
}
}  // namespace detail

// Starts a task that nobody awaits (from a slot, a timer, a constructor). The task runs on; when it fails,
// its failure goes to onError (or, without a handler, to the log) and never reaches the event loop.
//
//     runDetached(refreshInBackground(), [this, alive = life_.alive()](std::exception_ptr e) {
//         if (alive) showFailure(describeError(e));
//     });
template <typename T>
void runDetached(QCoro::Task<T> task, DetachedErrorHandler onError = {}) {
    // The wrapper's frame frees itself when it finishes, even though its Task is dropped here.
    detail::runGuarded(std::move(task), std::move(onError));
}

}  // namespace tavirelo
