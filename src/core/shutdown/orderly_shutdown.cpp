#include "core/shutdown/orderly_shutdown.h"

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/netquality/data_meter_providers.h"
#include "toolkit/async/errors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

namespace tavirelo {

OrderlyShutdown::OrderlyShutdown(std::vector<ShutdownStep> steps, Exit exit)
    : steps_(std::move(steps)), exit_(exit ? std::move(exit) : Exit([](int code) { QCoreApplication::exit(code); })) {}

QCoro::Task<> OrderlyShutdown::run() {
    // Copied: the steps may close what owns this object.
    const std::vector<ShutdownStep> steps = steps_;
    const Exit exit = exit_;
    for (const ShutdownStep& step : steps) {
        try {
            co_await step.run();
        } catch (...) {
            qWarning().noquote() << "shutdown:" << step.name << "lỗi:" << describeError(std::current_exception());
        }
    }
    exit(0);
}

std::vector<ShutdownStep> orderlyShutdownSteps(Ref& ref) {
    db::AppDatabase* database = ref.watch(db::appDatabaseProvider);
    const std::shared_ptr<netquality::DataMeterRegistry> meters = ref.watch(netquality::dataMeterRegistryProvider);
    return {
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
