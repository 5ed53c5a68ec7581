#pragma once

// The providers of the month's metered bytes and of the two meters that feed it.
//
//     const qint64 used = co_await scope.read(monthlyDataUsageProvider)->read();
//     auto chip = scope.listen(playbackDataMeterProvider(engine), [](auto meter) { ... });   // while it plays
//     auto keep = scope.listen(offlineDataMeterProvider, [](auto) {});                      // the queue's life
//     co_await scope.read(dataMeterRegistryProvider)->flushAll();                         // at shut-down

#include "core/db/app_database_provider.h"
#include "core/netquality/data_meters.h"
#include "core/netquality/network_info_providers.h"
#include "core/offline/download_progress.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/scope.h"

#include <memory>

namespace tavirelo::netquality {

// The one record of the scope's database. Meters share it: it may outlive the scope's disposal while their
// last batch runs, and then fails at once.
inline const auto monthlyDataUsageProvider =
    Provider<std::shared_ptr<MonthlyDataUsage>>("monthlyDataUsageProvider", [](Ref& ref) {
        auto usage = std::make_shared<MonthlyDataUsage>(*ref.watch(db::appDatabaseProvider), *ref.watch(clockProvider));
        ref.onDispose([usage] { usage->close(); });
        return usage;
    });

// Every meter of the scope, for the orderly shut-down: flushAll() adds what each one still holds, so that
// nothing waits for a close that the end of the program would cut short.
class DataMeterRegistry {
public:
    void add(const std::shared_ptr<DataMeter>& meter);
    QCoro::Task<> flushAll();

private:
    std::vector<std::weak_ptr<DataMeter>> meters_;
};
inline const auto dataMeterRegistryProvider = Provider<std::shared_ptr<DataMeterRegistry>>(
    "dataMeterRegistryProvider", [](Ref&) { return std::make_shared<DataMeterRegistry>(); });

// The meter of one player engine, while something listens (the watch screen for its life, the chip while
// shown): it follows the network and the engine's statistics; its disposal adds what is pending.
std::shared_ptr<PlaybackDataMeter> makePlaybackDataMeter(Ref& ref, player::PlayerEngine* engine);
inline const auto playbackDataMeterProvider = Provider<std::shared_ptr<PlaybackDataMeter>>::family<player::PlayerEngine*>(
    "playbackDataMeterProvider", makePlaybackDataMeter, AutoDispose);

// The downloads' meter for the whole run: it follows the progress hub and, from the first progress event
// on, the network.
std::shared_ptr<DownloadDataMeter> makeDownloadDataMeter(Ref& ref);
inline const auto offlineDataMeterProvider =
    Provider<std::shared_ptr<DownloadDataMeter>>("offlineDataMeterProvider", makeDownloadDataMeter);

}  // namespace tavirelo::netquality
