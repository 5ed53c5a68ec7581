#pragma once

// Hands a body's bytes to consumers that each run on a thread of their own, in blocks and in order: the
// receiving thread only copies, while writing a file and hashing it run beside it and beside each other.
//
//     auto pipe = std::make_shared<BlockPipe>(std::vector<BlockPipe::Consumer>{writeToFile, addToHash});
//     ... sink = [pipe](const char* data, qint64 size) { return pipe->write(data, size); };
//     const bool complete = co_await pipe->close();  // after the last write

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>

#include <functional>
#include <memory>
#include <vector>

namespace tavirelo::transfer {

class BlockPipe {
public:
    // Called on its own thread with each block in order; false stops the pipe.
    using Consumer = std::function<bool(const char* data, qint64 size)>;

    explicit BlockPipe(std::vector<Consumer> consumers, qint64 blockBytes = 128 * 1024, int blocks = 8);
    // A pipe never closed still ends: its consumers take what was handed over, then their threads end.
    ~BlockPipe();
    BlockPipe(const BlockPipe&) = delete;
    BlockPipe& operator=(const BlockPipe&) = delete;

    // From one thread at a time; waits while every block is still being consumed. False once a consumer
    // stopped the pipe.
    bool write(const char* data, qint64 size);

    // After the last write: hands over the last block and waits for the consumers; true when each took every byte.
    QCoro::Task<bool> close();

private:
    struct State;

    bool handOver();

    std::shared_ptr<State> state_;
    std::vector<QFuture<bool>> consumers_;
    qint64 filled_ = 0;  // bytes in the block being filled
};

}  // namespace tavirelo::transfer
