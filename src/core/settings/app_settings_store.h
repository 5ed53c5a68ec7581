#pragma once

// Where the app settings live for a run. The store reads and writes them in the key-value database (moving
// the two older storage forms on every load); the controller holds the loaded snapshot for the whole run and
// is the only way anything changes a setting: the new value is published to every watcher before it is
// stored, and a failed write reaches the caller (the value stays in memory for the run).
//
//     const AppSettings settings = scope.read(appSettingsValueProvider);      // defaults until loaded
//     co_await scope.notifier(appSettingsProvider)->set(settingKeys::trueHdr, false);

#include "core/db/app_database_provider.h"
#include "core/settings/app_settings.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::settings {

class AppSettingsStore {
public:
    // The older homes of two settings: the metered-warning switch ("0" meant off) and the download engine's
    // JSON record whose "wifiOnly" field held the Wi-Fi rule.
    static inline const QString kLegacyMeteredWarningKey = QStringLiteral("metered.warn.enabled.v1");
    static inline const QString kLegacyOfflineSettingsKey = QStringLiteral("offline.settings");

    explicit AppSettingsStore(db::AppDatabase& database) : database_(database) {}

    // Moves the older forms, then reads the twenty keys; a failed read or write fails the load, and so does
    // the store's end (the run's scope going away) while it runs.
    QCoro::Task<AppSettings> load();
    // Stores the key's text of the value under the key's storage key.
    QCoro::Task<> write(SettingKey key, SettingValue value);

private:
    QCoro::Task<> moveLegacyMeteredWarning(AliveToken alive);
    QCoro::Task<> moveLegacyWifiOnly(AliveToken alive);

    db::AppDatabase& database_;
    LifeGuard life_;
};

inline const auto appSettingsStoreProvider = Provider<AppSettingsStore*>("appSettingsStoreProvider", [](Ref& ref) {
    return std::make_unique<AppSettingsStore>(*ref.watch(db::appDatabaseProvider));
});

class AppSettingsController : public AsyncNotifier<AppSettings> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<AppSettings> build(Ref& ref) override;

    // Publishes the new value at once (after the first load, waiting for it when it runs), then stores it.
    // Two quick calls publish and write in call order. Fails when the value is not of the key's type, when
    // the first load failed, or when the write fails.
    QCoro::Task<> set(SettingKey key, SettingValue value);
};

// The loaded snapshot, kept for the whole run.
inline const auto appSettingsProvider = AsyncNotifierProvider<AppSettingsController>("appSettingsProvider");

// The current snapshot (the last good one after a failure), or all defaults until the first load ends.
inline const auto appSettingsValueProvider = Provider<AppSettings>("appSettingsValueProvider", [](Ref& ref) {
    return ref.watch(appSettingsProvider).valueOr(AppSettings());
});

inline const auto playerGestureSettingsProvider =
    Provider<player::PlayerGestureSettings>("playerGestureSettingsProvider", [](Ref& ref) {
        return ref.watch(appSettingsValueProvider).playerGestures();
    });

// The gesture settings of the loaded snapshot, read once; the defaults when the settings cannot be loaded.
QCoro::Task<player::PlayerGestureSettings> readPlayerGestures(ProviderScope& scope);

}  // namespace tavirelo::settings
