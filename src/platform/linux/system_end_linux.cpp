// SIGTERM: the handler only writes a byte into a pipe; the UI thread reads it through a socket notifier and
// runs the finish there. The signal's earlier disposition comes back with the watch's end.

#include "platform/system_end.h"

#include <QtCore/QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavirelo::platform {
namespace {

int signalPipeWriteEnd = -1;

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipeWriteEnd, &byte, 1);
}

class TerminateSignalWatch final : public SystemEndWatch {
public:
    explicit TerminateSignalWatch(std::function<void()> finish) : finish_(std::move(finish)) {}

    bool start() {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
            char bytes[16];
            while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
            }
            notifier_->setEnabled(false);  // once: later signals wait for the end under way
            finish_();
        });
        signalPipeWriteEnd = pipe_[1];
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        return ::sigaction(SIGTERM, &action, &previous_) == 0;
    }

    ~TerminateSignalWatch() override {
        ::sigaction(SIGTERM, &previous_, nullptr);
        signalPipeWriteEnd = -1;
        notifier_.reset();
        for (const int end : pipe_) {
            if (end >= 0)
                ::close(end);
        }
    }

private:
    std::function<void()> finish_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ = {};
};

}  // namespace

std::unique_ptr<SystemEndWatch> watchSystemEnd(std::function<void()> finish) {
    auto watch = std::make_unique<TerminateSignalWatch>(std::move(finish));
    if (!watch->start())
        return nullptr;
    return watch;
}

}  // namespace tavirelo::platform
