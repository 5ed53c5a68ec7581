// For the benchmarks that time coroutines: runs one to its end in a nested event loop and gives its result.
#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QEventLoop>

#include <optional>

namespace tavirelo::bench {

template <typename T>
T runToEnd(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    auto finish = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
        result = co_await std::move(inner);
        loop.quit();
    };
    QCoro::Task<> wrapper = finish(std::move(task));
    if (!result) loop.exec();
    return *result;
}

inline void runToEnd(QCoro::Task<> task) {
    runToEnd([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

}  // namespace tavirelo::bench
