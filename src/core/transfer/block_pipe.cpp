/*
 * Carries bytes from one writer to its consumers through a ring of fixed-size blocks that the
 * consumers share. write fills a block outside the lock, handOver publishes it by raising
 * produced, and each consumer's pool task reads it and then raises its own count in consumed. A
 * place is filled again once the slowest count has passed its block, so a slow consumer holds the
 * writer back. One mutex and one condition variable guard these counts and the two end flags.
 */
#include "core/transfer/block_pipe.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace tavirelo::transfer {

// Block n lives at place n % blockCount; it is free again once every consumer is past it.
struct BlockPipe::State {
    State(qint64 blockBytes, int blockCount, size_t consumers)
        : blockBytes(blockBytes), blockCount(blockCount), storage(size_t(blockBytes) * size_t(blockCount)), sizes(size_t(blockCount)),
          consumed(consumers, 0) {}

    char* block(qint64 number) { return storage.data() + (number % blockCount) * blockBytes; }
    qint64 slowest() const { return *std::min_element(consumed.begin(), consumed.end()); }

    const qint64 blockBytes;
    const int blockCount;
    std::vector<char> storage;
    std::vector<qint64> sizes;
    std::mutex mutex;
    std::condition_variable changed;
    qint64 produced = 0;
    std::vector<qint64> consumed;
    bool closed = false;
    bool failed = false;
};


BlockPipe::BlockPipe(std::vector<Consumer> consumers, qint64 blockBytes, int blocks)
    : state_(std::make_shared<State>(blockBytes, blocks, consumers.size())) {
    for (size_t index = 0; index < consumers.size(); ++index) {
        auto promise = std::make_shared<QPromise<bool>>();
        consumers_.push_back(promise->future());
        promise->start();
        // The task holds the state by shared pointer, so the blocks outlive the pipe object while
        // a consumer still works on them.
        QThreadPool::globalInstance()->start([state = state_, index, consumer = std::move(consumers[index]), promise] {
            const bool complete = [&] {
                for (;;) {
                    qint64 number = 0;
                    {
                        std::unique_lock lock(state->mutex);
                        state->changed.wait(lock, [&] {
                            return state->failed || state->consumed[index] < state->produced || state->closed;
                        });
                        // Failure comes first and leaves the remaining blocks unread. A closed
                        // pipe, by contrast, is drained: true is returned once this consumer's
                        // count has reached produced.
                        if (state->failed) return false;
                        if (state->consumed[index] == state->produced) return true;
                        number = state->consumed[index];
                    }
                    const bool taken = consumer(state->block(number), state->sizes[size_t(number % state->blockCount)]);
                    const std::lock_guard lock(state->mutex);
                    if (!taken) state->failed = true;
                    ++state->consumed[index];
                    state->changed.notify_all();
                    if (!taken) return false;
                }
            }();
            promise->addResult(complete);
            promise->finish();
        });
    }
}

BlockPipe::~BlockPipe() {
    const std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->changed.notify_all();
}

bool BlockPipe::write(const char* data, qint64 size) {
    while (size > 0) {
        if (filled_ == 0) {
            std::unique_lock lock(state_->mutex);
            // With 8 blocks, 9 produced and the slowest consumer at 1, the difference is 8 and the
            // writer waits. With the slowest at 2 it may refill place 9 % 8 = 1, which held block
            // 1.
            state_->changed.wait(lock, [&] { return state_->failed || state_->produced - state_->slowest() < state_->blockCount; });
            if (state_->failed || state_->closed) return false;
        }
        const qint64 taken = qMin(size, state_->blockBytes - filled_);
        // The copy needs no lock: consumers stay below produced, and this block becomes visible to
        // them in handOver.
        memcpy(state_->block(state_->produced) + filled_, data, size_t(taken));
        filled_ += taken;
        data += taken;
        size -= taken;
        if (filled_ == state_->blockBytes && !handOver()) return false;
    }
    return true;
}

bool BlockPipe::handOver() {
    const std::lock_guard lock(state_->mutex);
    if (state_->failed) return false;
    state_->sizes[size_t(state_->produced % state_->blockCount)] = filled_;
    ++state_->produced;
    filled_ = 0;
    state_->changed.notify_all();
    return true;
}

QCoro::Task<bool> BlockPipe::close() {
    bool complete = filled_ == 0 || handOver();
    {
        const std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->changed.notify_all();
    }
    // Each future is awaited even after one gave false, so that no consumer is still being called
    // when close returns.
    for (QFuture<bool>& consumer : consumers_) {
        const bool taken = co_await consumer;
        complete = complete && taken;
    }
    co_return complete;
}

}  // namespace tavirelo::transfer
