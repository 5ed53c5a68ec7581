/*
 * Loads the download settings from one JSON value in the database, stores changes to it and
 * publishes them through the scope. A change first waits for the loaded settings, then the store
 * takes its lock, rereads the record, alters the keys concerned and writes the whole object back.
 * The new state is published after that write has succeeded, so a failed write leaves the
 * published settings as they were.
 */
#include "core/offline/download_settings.h"

#include "toolkit/async/errors.h"

#include <QtCore/QJsonDocument>

namespace tavirelo::offline {

// A value of the wrong type, or an empty folder, leaves its field unset instead of failing, so one
// bad key does not lose the others.
DownloadSettings DownloadSettings::fromJson(const QJsonObject& object) {
    DownloadSettings settings;
    const QJsonValue dir = object.value(u"dir");
    if (dir.isString() && !dir.toString().isEmpty()) settings.dir = dir.toString();
    const QJsonValue storageId = object.value(u"storageId");
    if (storageId.isString()) settings.storageId = storageId.toString();
    settings.night = DownloadWindow::fromJson(object.value(u"night"));
    return settings;
}

// Both fields are replaced as given: nullopt clears a field here, it does not mean "keep".
DownloadSettings DownloadSettings::copyWith(std::optional<QString> newDir, std::optional<QString> newStorageId) const {
    return DownloadSettings{std::move(newDir), std::move(newStorageId), night};
}

DownloadSettings DownloadSettings::withNightWindow(std::optional<DownloadWindow> window) const {
    return DownloadSettings{dir, storageId, window};
}

QCoro::Task<QJsonObject> DownloadSettingsStore::readRecord() {
    const std::optional<QString> text = co_await database_.getValue(kKey);
    if (!text) co_return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    co_return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

QCoro::Task<> DownloadSettingsStore::writeRecord(const QJsonObject& record) {
    const QString text = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    co_await database_.setValue(kKey, text);
}

QCoro::Task<DownloadSettings> DownloadSettingsStore::read() {
    const QJsonObject record = co_await readRecord();
    co_return DownloadSettings::fromJson(record);
}

QCoro::Task<> DownloadSettingsStore::write(DownloadSettings settings) {
    // Held over the read and the write. Without it a folder change and a window change could both
    // start from the same old record, and the later one would undo the earlier.
    const AsyncLock::Guard guard = co_await writes_.lock();
    QJsonObject record = co_await readRecord();
    // An unset field leaves the stored key alone, so this method cannot erase a saved folder.
    if (settings.dir) record.insert(QStringLiteral("dir"), *settings.dir);
    if (settings.storageId) record.insert(QStringLiteral("storageId"), *settings.storageId);
    co_await writeRecord(record);
}

QCoro::Task<> DownloadSettingsStore::writeNightWindow(std::optional<DownloadWindow> window) {
    const AsyncLock::Guard guard = co_await writes_.lock();
    QJsonObject record = co_await readRecord();
    if (window && window->isValid())
        record.insert(QStringLiteral("night"), window->toJson());
    else
        record.remove(QStringLiteral("night"));
    co_await writeRecord(record);
}

QCoro::Task<DownloadSettings> DownloadSettingsNotifier::build(Ref& ref) {
    DownloadSettingsStore* store = ref.watch(downloadSettingsStoreProvider);
    co_return co_await store->read();
}

QCoro::Task<DownloadSettings> DownloadSettingsNotifier::current() {
    const AliveToken alive = this->alive();
    if (!state().hasValue()) {
        co_await future();  // a failed first load fails here
        if (!alive) throw ProviderException(QStringLiteral("downloadSettingsProvider đã bị huỷ"));
    }
    co_return state().value();
}

QCoro::Task<DownloadSettings> DownloadSettingsNotifier::setLocation(QString dir, QString storageId) {
    const AliveToken alive = this->alive();
    const DownloadSettings before = co_await current();
    co_await ref().read(downloadSettingsStoreProvider)->write(before.copyWith(dir, storageId));
    // Built on the value published meanwhile, so that a window saved during the write stays.
    const DownloadSettings next = (alive ? state().value() : before).copyWith(dir, storageId);
    // The notifier may be gone after the waits; the record is stored and the caller gets its
    // answer, but there is no state left to publish to.
    if (alive) setState(AsyncValue<DownloadSettings>::data(next));
    co_return next;
}

QCoro::Task<DownloadSettings> DownloadSettingsNotifier::setNightWindow(std::optional<DownloadWindow> window) {
    const AliveToken alive = this->alive();
    const DownloadSettings before = co_await current();
    co_await ref().read(downloadSettingsStoreProvider)->writeNightWindow(window);
    // The store removes the key for an invalid window, so the published state shows none as well
    // and matches what the next load reads.
    const std::optional<DownloadWindow> effective = window && window->isValid() ? window : std::nullopt;
    const DownloadSettings next = (alive ? state().value() : before).withNightWindow(effective);
    if (alive) setState(AsyncValue<DownloadSettings>::data(next));
    co_return next;
}

}  // namespace tavirelo::offline
