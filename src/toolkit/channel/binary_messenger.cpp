#include "toolkit/channel/binary_messenger.h"

#include <coroutine>

namespace tavirelo::channel {

namespace {

// Suspends until the messenger hands over the reply; the messenger always replies from the event loop, so
// the coroutine is resumed outside of send().
class ReplyAwaiter {
public:
    ReplyAwaiter(BinaryMessenger& messenger, const QString& channel, const QByteArray& message)
        : messenger_(messenger), channel_(channel), message_(message) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting) {
        messenger_.send(channel_, message_, [this, waiting](const QByteArray& reply) {
            reply_ = reply;
            waiting.resume();
        });
    }

    QByteArray await_resume() { return std::move(reply_); }

private:
    BinaryMessenger& messenger_;
    const QString& channel_;
    const QByteArray& message_;
    QByteArray reply_;
};

}  // namespace

QCoro::Task<QByteArray> BinaryMessenger::request(QString channel, QByteArray message) {
    co_return co_await ReplyAwaiter(*this, channel, message);
}

}  // namespace tavirelo::channel
