#pragma once

// How the program ends in order: when the update installer takes its place, and when the window closes or
// the system ends the program (the host then ends the event loop itself). Its steps run one after another,
// each once the one before has finished; a step that fails is logged and the next one runs, so the program
// always ends.
//
//     co_await scope.read(orderlyShutdownProvider)->run();        // the steps, then exit code 0
//     co_await scope.read(orderlyShutdownProvider)->runSteps();   // the steps only

#include "core/network/latch.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace tavirelo {

struct ShutdownStep {
    QString name;  // for the console line of a failure
    std::function<QCoro::Task<>()> run;
};

class OrderlyShutdown {
public:
    using Exit = std::function<void(int code)>;

    // `exit` ends the program (by default the application's event loop).
    explicit OrderlyShutdown(std::vector<ShutdownStep> steps, Exit exit = {});

    const std::vector<ShutdownStep>& steps() const { return steps_; }
    // The steps, then the exit.
    QCoro::Task<> run();
    // The steps once: a second call waits for the run under way.
    QCoro::Task<> runSteps();

private:
    std::vector<ShutdownStep> steps_;
    Exit exit_;
    std::optional<network::Latch> finished_;  // once the steps began
};

// The program's steps, in order: the playing episodes closed (their last progress, stop heartbeat and
// statistics sent), the data meters flushed, the settings written (every change issued so far is on disk),
// then the database worker closed.
std::vector<ShutdownStep> orderlyShutdownSteps(Ref& ref);

inline const auto orderlyShutdownProvider = Provider<OrderlyShutdown*>("orderlyShutdownProvider", [](Ref& ref) {
    return std::make_unique<OrderlyShutdown>(orderlyShutdownSteps(ref));
});

}  // namespace tavirelo
