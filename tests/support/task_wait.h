// Runs a coroutine to its end in a nested event loop and gives its result or rethrows its failure
// (QCoro::waitFor never returns when the task fails).
#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QEventLoop>

#include <exception>
#include <stdexcept>
#include <optional>
#include <type_traits>

namespace tavirelo::test {

namespace detail {
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>& result,
                     std::exception_ptr& error, bool& done, QEventLoop& loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            result = true;
        } else {
            result = co_await task;
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
}  // namespace detail

template <typename T>
T waitForTask(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    detail::settle(std::move(task), result, error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The failure of a call that must fail with an exception of type E.
template <typename E, typename T>
E failureOf(QCoro::Task<T> call) {
    try {
        waitForTask(std::move(call));
    } catch (const E& error) {
        return error;
    }
    throw std::runtime_error("the call did not fail as expected");
}

}  // namespace tavirelo::test
