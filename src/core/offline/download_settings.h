#pragma once

// Where new downloads go and when they may run: one JSON record under "offline.settings" {"dir", "storageId",
// "night"}. Writes merge into the stored record, so keys they do not set (another writer's, an older
// version's) stay; a broken or foreign record reads as nothing saved.
//
//     const DownloadSettings saved = co_await scope.future(downloadSettingsProvider);
//     co_await scope.notifier(downloadSettingsProvider)->setLocation(folder, QStringLiteral("internal"));

#include "core/db/app_database_provider.h"
#include "core/offline/download_window.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QJsonObject>

namespace tavirelo::offline {

struct DownloadSettings {
    std::optional<QString> dir;        // the folder of new downloads; never empty
    std::optional<QString> storageId;  // the storage location's id, or "win-folder"
    std::optional<DownloadWindow> night;

    bool hasLocation() const { return dir && !dir->isEmpty(); }

    static DownloadSettings fromJson(const QJsonObject& object);
    // The folder and storage id replaced, the window kept.
    DownloadSettings copyWith(std::optional<QString> dir, std::optional<QString> storageId) const;
    DownloadSettings withNightWindow(std::optional<DownloadWindow> window) const;

    bool operator==(const DownloadSettings&) const = default;
};

class DownloadSettingsStore {
public:
    static inline const QString kKey = QStringLiteral("offline.settings");

    explicit DownloadSettingsStore(db::AppDatabase& database) : database_(database) {}

    QCoro::Task<DownloadSettings> read();
    // Sets "dir" and "storageId" where the settings have them; every other key stays.
    QCoro::Task<> write(DownloadSettings settings);
    // Sets "night", or removes it for none or an invalid window.
    QCoro::Task<> writeNightWindow(std::optional<DownloadWindow> window);

private:
    // The stored object, or an empty one for an absent, broken or non-object record.
    QCoro::Task<QJsonObject> readRecord();
    QCoro::Task<> writeRecord(const QJsonObject& record);

    db::AppDatabase& database_;
    AsyncLock writes_;  // each write reads and merges after the one before it has stored
};

inline const auto downloadSettingsStoreProvider =
    Provider<DownloadSettingsStore*>("downloadSettingsStoreProvider", [](Ref& ref) {
        return std::make_unique<DownloadSettingsStore>(*ref.watch(db::appDatabaseProvider));
    });

class DownloadSettingsNotifier : public AsyncNotifier<DownloadSettings> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<DownloadSettings> build(Ref& ref) override;

    // Stores, then publishes and gives the new settings (after the first load, waiting for it when it runs).
    QCoro::Task<DownloadSettings> setLocation(QString dir, QString storageId);
    QCoro::Task<DownloadSettings> setNightWindow(std::optional<DownloadWindow> window);

private:
    QCoro::Task<DownloadSettings> current();
};

inline const auto downloadSettingsProvider = AsyncNotifierProvider<DownloadSettingsNotifier>("downloadSettingsProvider");

}  // namespace tavirelo::offline
