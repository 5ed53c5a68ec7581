#pragma once

// How the program ends on its own (the update installer takes its place): its steps run one after
// another, each once the one before has finished, then the event loop ends with exit code 0. A step that
// fails is logged and the next one runs, so the program always ends.
//
//     co_await scope.read(orderlyShutdownProvider)->run();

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
    QCoro::Task<> run();

private:
    std::vector<ShutdownStep> steps_;
    Exit exit_;
};

// The program's steps, in order: the settings written (every change issued so far is on disk), then the
// database worker closed. The data meters' flush goes first once they exist.
std::vector<ShutdownStep> orderlyShutdownSteps(Ref& ref);

inline const auto orderlyShutdownProvider = Provider<OrderlyShutdown*>("orderlyShutdownProvider", [](Ref& ref) {
    return std::make_unique<OrderlyShutdown>(orderlyShutdownSteps(ref));
});

}  // namespace tavirelo
