// The download engine in a provider scope of its own: records in a database file, a network kind the test
// switches, the test device's identity, a virtual clock for every timer, and no data meter (it would follow
// the machine's network). Providers of the engine are read from `scope` as the program reads them; `another()`
// makes a scope of the same kind that the test can dispose while the database stays.
//
//     test::DownloadEngineScope engine;
//     DownloadQueue* queue = engine.scope.read(offline::downloadQueueProvider);
#pragma once

#include "core/db/app_database_provider.h"
#include "core/device/device_identity.h"
#include "core/netquality/data_meter_providers.h"
#include "core/offline/download_engine.h"
#include "test_identity.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>

#include <memory>

namespace tavirelo::test {

// A network kind that changes when the test says so.
class SwitchedNetworkKind final : public offline::NetworkKindProvider {
public:
    QCoro::Task<offline::NetworkKind> current() override { co_return kind; }
    void report(offline::NetworkKind next) {
        kind = next;
        emit changed(next);
    }
    offline::NetworkKind kind = offline::NetworkKind::wifi;
};

// A record of the "1080p" source in `folder`, owned by `owner` when one is given.
inline offline::OfflineItem engineRecord(const QString& episodeId, offline::OfflineStatus status,
                                         const QString& owner = QString(),
                                         const QString& folder = QStringLiteral("/khong-co")) {
    offline::OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = QStringLiteral("1080p");
    item.dirPath = folder;
    item.createdAt = QDateTime::currentDateTimeUtc();
    item.status = status;
    if (!owner.isEmpty()) item.meta.insert(QStringLiteral("userId"), owner);
    return item;
}

struct DownloadEngineScope {
    QTemporaryDir home;
    db::AppDatabase database{[this] { return home.filePath(QStringLiteral("tavirelo.sqlite")); }};
    SwitchedNetworkKind network;
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    ProviderScope scope;

    explicit DownloadEngineScope(std::vector<ProviderOverride> more = {})
        : scope(overrides(std::move(more))) {}

    // A second scope over the same database, network and clock, for a test that disposes a scope on its own.
    std::unique_ptr<ProviderScope> another(std::vector<ProviderOverride> more = {}) {
        return std::make_unique<ProviderScope>(overrides(std::move(more)));
    }

    offline::OfflineStore& store() { return *scope.read(offline::offlineStoreProvider); }
    QString folder() const { return home.filePath(QStringLiteral("offline")); }

    // The overrides of `scope`, with more of the test's own (for a scope the test makes, such as a view's).
    std::vector<ProviderOverride> overrides(std::vector<ProviderOverride> more) {
        more.push_back(db::appDatabaseProvider.overrideWithValue(&database));
        more.push_back(offline::networkKindProvider.overrideWithValue(&network));
        more.push_back(device::deviceIdentityProvider.overrideWithValue(testDeviceIdentity()));
        more.push_back(netquality::offlineDataMeterProvider.overrideWithValue(nullptr));
        more.push_back(clockProvider.overrideWithValue(&clock));
        more.push_back(timerFactoryProvider.overrideWithValue(&clock));
        return more;
    }
};

}  // namespace tavirelo::test
