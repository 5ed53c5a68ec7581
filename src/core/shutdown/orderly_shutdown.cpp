#include "core/shutdown/orderly_shutdown.h"

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/netquality/data_meter_providers.h"
#include "core/player/open_playback_sessions.h"
#include "toolkit/async/errors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

namespace tavirelo {

OrderlyShutdown::OrderlyShutdown(std::vector<ShutdownStep> steps, Exit exit)
    : steps_(std::move(steps)), exit_(exit ? std::move(exit) : Exit([](int code) { QCoreApplication::exit(code); })) {}

QCoro::Task<> OrderlyShutdown::run() {
    const Exit exit = exit_;  // the steps may close what owns this object
    co_await runSteps();
    exit(0);
}

QCoro::Task<> OrderlyShutdown::runSteps() {
    if (finished_) {
        const network::Latch running = *finished_;
        co_await running.wait();
        co_return;
    }
    finished_.emplace();
    // Copied: the steps may close what owns this object.
    const network::Latch finished = *finished_;
    const std::vector<ShutdownStep> steps = steps_;
    for (const ShutdownStep& step : steps) {
        try {
            co_await step.run();
        } catch (...) {
            qWarning().noquote() << "shutdown:" << step.name << "lỗi:" << describeError(std::current_exception());
        }
    }
    finished.open();
}

std::vector<ShutdownStep> orderlyShutdownSteps(Ref& ref) {
    db::AppDatabase* database = ref.watch(db::appDatabaseProvider);
    const std::shared_ptr<netquality::DataMeterRegistry> meters = ref.watch(netquality::dataMeterRegistryProvider);
    player::OpenPlaybackSessions* playback = ref.watch(player::openPlaybackSessionsProvider);
    return {
        // The service learns where each episode stopped, and that its stream is free, while it still can.
        {QStringLiteral("playback finished"), [playback]() -> QCoro::Task<> { co_await playback->closeAll(); }},
        // What the meters hold goes into the month's count before the database closes.
        {QStringLiteral("meters flushed"), [meters]() -> QCoro::Task<> { co_await meters->flushAll(); }},
        // Every settings change issues its write as it is published.
        {QStringLiteral("settings written"), [database]() -> QCoro::Task<> { co_await database->drain(); }},
        {QStringLiteral("database closed"), [database]() -> QCoro::Task<> {
             database->close();
             co_return;
         }},
    };
}

}  // namespace tavirelo
