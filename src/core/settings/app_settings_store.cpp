/*
 * Loads the stored settings into one snapshot, writes single settings back and publishes changes
 * to readers. A load first moves two legacy records to their present keys, then reads the keys one
 * after another, and checks after each wait that the store still exists. The controller takes its
 * first state from that load; a change waits for it, then queues its write and publishes the new
 * snapshot in one step.
 */
#include "core/settings/app_settings_store.h"

#include "toolkit/async/errors.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tavirelo::settings {
namespace {

// The database goes with the run's scope: a load still running then stops at its next step.
void requireAlive(const AliveToken& alive) {
    if (!alive) throw Exception(QStringLiteral("Không đọc được cài đặt: ứng dụng đang đóng."));
}

}  // namespace

QCoro::Task<AppSettings> AppSettingsStore::load() {
    // The token and the database reference are taken before the first wait, because the store may
    // be destroyed during a wait and its members are then out of reach.
    const AliveToken alive = life_.alive();
    db::AppDatabase& database = database_;
    // The moves come first so that the loop below already finds the moved values.
    co_await moveLegacyMeteredWarning(alive);
    requireAlive(alive);
    co_await moveLegacyWifiOnly(alive);
    requireAlive(alive);
    AppSettings settings;
    for (const SettingKey* key : settingKeys::all()) {
        const QString storageKey = key->storageKey();
        const std::optional<QString> stored = co_await database.getValue(storageKey);
        requireAlive(alive);
        if (stored) settings = settings.withValue(*key, key->decode(*stored));
    }
    co_return settings;
}

QCoro::Task<> AppSettingsStore::write(SettingKey key, SettingValue value) {
    const QString storageKey = key.storageKey();
    const QString text = key.encode(value);
    co_await database_.setValue(storageKey, text);
}

QCoro::Task<> AppSettingsStore::moveLegacyMeteredWarning(AliveToken alive) {
    db::AppDatabase& database = database_;
    const QString legacyKey = kLegacyMeteredWarningKey;
    const std::optional<QString> legacy = co_await database.getValue(legacyKey);
    requireAlive(alive);
    if (!legacy) co_return;
    const QString target = settingKeys::meteredWarning.storageKey();
    const std::optional<QString> current = co_await database.getValue(target);
    requireAlive(alive);
    if (!current) {
        // Only "0" becomes "false"; any other text, even an empty one, becomes "true".
        const QString text = settingKeys::meteredWarning.encode(*legacy != u"0");
        co_await database.setValue(target, text);
        requireAlive(alive);
    }
    // Removed last: a load that stops earlier leaves the old key for the next one, which then does
    // not overwrite a value already moved.
    co_await database.removeValue(legacyKey);
}

QCoro::Task<> AppSettingsStore::moveLegacyWifiOnly(AliveToken alive) {
    db::AppDatabase& database = database_;
    const QString legacyKey = kLegacyOfflineSettingsKey;
    const std::optional<QString> legacy = co_await database.getValue(legacyKey);
    requireAlive(alive);
    if (!legacy) co_return;
    // A text that is not JSON is left as it is; only an object with the field is rewritten.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(legacy->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) co_return;
    QJsonObject record = document.object();
    if (!record.contains(u"wifiOnly")) co_return;
    // Also takes the field out of the record: with nothing under the new key yet,
    // {"wifiOnly":false,"x":1} stores "false" there and leaves {"x":1}. A field that is not a bool
    // is dropped without being moved.
    const QJsonValue wifiOnly = record.take(u"wifiOnly");
    if (wifiOnly.isBool()) {
        const QString target = settingKeys::wifiOnlyDownloads.storageKey();
        const std::optional<QString> current = co_await database.getValue(target);
        requireAlive(alive);
        if (!current) {
            const QString text = settingKeys::wifiOnlyDownloads.encode(wifiOnly.toBool());
            co_await database.setValue(target, text);
            requireAlive(alive);
        }
    }
    const QString rest = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    co_await database.setValue(legacyKey, rest);
}

QCoro::Task<AppSettings> AppSettingsController::build(Ref& ref) {
    AppSettingsStore* store = ref.watch(appSettingsStoreProvider);
    co_return co_await store->load();
}

QCoro::Task<> AppSettingsController::set(SettingKey key, SettingValue value) {
    if (!key.accepts(value)) {
        throw InvalidArgumentException(key.name(), settingValueText(value),
                                       QStringLiteral("Giá trị không hợp lệ cho cài đặt %1.").arg(key.name()));
    }
    const AliveToken alive = this->alive();
    if (!state().hasValue()) {
        co_await future();  // a failed first load fails here
        // The controller may be gone after the wait, so this check precedes any further use of its
        // state or ref.
        if (!alive) throw ProviderException(QStringLiteral("appSettingsProvider đã bị huỷ"));
    }
    AppSettingsStore* store = ref().read(appSettingsStoreProvider);
    // Built from the state as it is after any wait, so changes that waited together add up instead
    // of replacing each other. It copies key and value before they are moved from below.
    AppSettings next = state().value().withValue(key, value);
    // The write is queued in the same step as the publication, before it: publishing may resume other
    // changes that waited for the first load, and their writes must queue after this one.
    QCoro::Task<> writing = store->write(std::move(key), std::move(value));
    setState(AsyncValue<AppSettings>::data(std::move(next)));
    co_await std::move(writing);
}

QCoro::Task<player::PlayerGestureSettings> readPlayerGestures(ProviderScope& scope) {
    try {
        const AppSettings settings = co_await scope.future(appSettingsProvider);
        co_return settings.playerGestures();
    } catch (...) {
        // A failed load gives the struct's own defaults, not those of the setting keys.
        co_return player::PlayerGestureSettings{};
    }
}

}  // namespace tavirelo::settings
