#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavirelo {

// Runs blocking work (a system query, a walk over files) on a new thread of its own and gives its result, or
// rethrows its failure, on the calling thread. The work shares nothing with the caller but what it captures.
// The answer comes back through a future, which is read correctly however early the thread ends (waiting
// for the thread's finished signal could miss it).
//
//     const qint64 bytes = co_await runOnWorkerThread<qint64>([folder] { return measure(folder); });
template <typename T>
QCoro::Task<T> runOnWorkerThread(std::function<T()> work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> answer = promise->future();
    promise->start();
    QThread* worker = QThread::create([promise, work = std::move(work)] {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
            } else {
                promise->addResult(work());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    co_return co_await answer;
}

// As runOnWorkerThread, but gives none once `limit` has passed without an answer; the thread is then left to
// end on its own (a drive that hangs is never waited for) and its result is dropped.
//
//     const std::optional<bool> found = co_await runOnWorkerThreadWithin<bool>(2s, [folder] { return isDir(folder); });
template <typename T>
QCoro::Task<std::optional<T>> runOnWorkerThreadWithin(std::chrono::milliseconds limit, std::function<T()> work) {
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    auto settled = std::make_shared<std::atomic_flag>();
    QFuture<std::optional<T>> answer = promise->future();
    promise->start();
    // The first of the work's end and the limit settles the answer.
    const auto settle = [promise, settled](std::optional<T> value, std::exception_ptr failure) {
        if (settled->test_and_set()) return;
        if (failure) promise->setException(failure);
        else promise->addResult(std::move(value));
        promise->finish();
    };
    QThread* worker = QThread::create([settle, work = std::move(work)] {
        try {
            settle(work(), nullptr);
        } catch (...) {
            settle(std::nullopt, std::current_exception());
        }
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    QTimer::singleShot(limit, [settle] { settle(std::nullopt, nullptr); });
    co_return co_await answer;
}

// Runs `work` on a thread of `pool`; the future ends when it has. For short work that must not queue behind
// long runs on another pool (give it a pool of its own); `work` must not throw.
//
//     hashing = runOnPool(pool, [hash, bytes] { hash->addData(bytes); });
inline QFuture<void> runOnPool(QThreadPool& pool, std::function<void()> work) {
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> finished = done->future();
    pool.start([work = std::move(work), done] {
        work();
        done->finish();
    });
    return finished;
}

}  // namespace tavirelo
