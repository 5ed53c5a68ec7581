#pragma once

// The failure a task ends with, for checking its code and message.

#include "core/player/method_channel_desktop_hdr_platform.h"
#include "task_wait.h"

#include <optional>

namespace tavirelo::test {

// None when the task succeeds; a failure of another type goes on.
template <typename E = player::MethodCallException, typename T>
std::optional<E> failureOf(QCoro::Task<T> task) {
    try {
        waitForTask(std::move(task));
    } catch (const E& failure) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace tavirelo::test
