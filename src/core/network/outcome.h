#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace tavirelo::network {

// What a task gave, or the error it threw: callers that react to a failure with a co_await cannot do so
// inside a catch block.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

}  // namespace tavirelo::network
