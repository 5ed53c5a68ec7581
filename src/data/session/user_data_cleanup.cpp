/*
 * Deletes a departing user's rows, runs the registered callbacks, and keeps what failed in a
 * stored list for later. A full wipe and a retry both turn each part's failure into false through
 * the same helpers, then hand a set change to updatePending, which alone writes the list and does
 * so under a lock. Names without a callback may wait in memory until they are registered. Since
 * coroutines can outlive this object, they check an alive token after waiting and before using
 * members again.
 */
#include "data/session/user_data_cleanup.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>

namespace tavirelo::auth {

namespace {

// The keys an older release kept outside "user.", and where they live now.
const QList<QPair<QString, QString>>& legacyKeys() {
    // The old keys match neither wiped prefix, while the new ones start with "user." and so go
    // with the user's other rows in run().
    static const QList<QPair<QString, QString>> keys{
        {QStringLiteral("notif.since.v1"), QStringLiteral("user.notif.since.v1")},
        {QStringLiteral("notif.bg.unread.v1"), QStringLiteral("user.notif.bg.unread.v1")},
        {QStringLiteral("notif.bg.since.v1"), QStringLiteral("user.notif.bg.since.v1")},
        {QStringLiteral("vip.reminders.shown.v1"), QStringLiteral("user.vip.reminders.shown.v1")}};
    return keys;
}

// Callback names share the list with these entries, so a name starting with "prefix:" would be
// taken for a row deletion.
bool isPrefixEntry(const QString& entry) {
    return entry.startsWith(UserDataCleanup::kPrefixEntry);
}

// The pending entries in their stored order, each once. A row that is absent or not a JSON array gives
// none; a failure of the database itself is passed on.
QCoro::Task<QStringList> readPending(db::AppDatabase* db) {
    const std::optional<QString> stored = co_await db->getValue(UserDataCleanup::kPendingKey);
    QStringList entries;
    if (!stored) co_return entries;
    for (const QJsonValue& element : QJsonDocument::fromJson(stored->toUtf8()).array()) {
        // Elements that are not strings are skipped, and since updatePending writes back what was
        // read here, they leave the stored list at its next change.
        if (element.isString() && !entries.contains(element.toString())) entries.append(element.toString());
    }
    co_return entries;
}

QCoro::Task<> writePending(db::AppDatabase* db, QSet<QString> entries) {
    // An empty list is stored as no row at all, which readPending reads as no entries. The key
    // itself lies outside both wiped prefixes, so run() does not delete the record of its own
    // failures.
    if (entries.isEmpty()) {
        co_await db->removeValue(UserDataCleanup::kPendingKey);
        co_return;
    }
    QStringList sorted(entries.cbegin(), entries.cend());
    // A set has no stable order; sorting makes the stored text, and with it the order of a retry,
    // the same for the same entries.
    std::sort(sorted.begin(), sorted.end());
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact);
    co_await db->setValue(UserDataCleanup::kPendingKey, QString::fromUtf8(json));
}

// Only the two per-user prefixes are ever deleted, whatever a pending entry names: every other row
// survives a wipe.
QCoro::Task<bool> deletePrefix(db::AppDatabase* db, QString prefix) {
    // Reporting success for an unknown prefix lets retryPending drop the entry instead of trying
    // it again forever.
    if (!UserDataCleanup::kWipedPrefixes.contains(prefix)) co_return true;
    try {
        co_await db->removeValuesWithPrefix(prefix);
        co_return true;
    } catch (...) {
        qWarning().noquote() << "Dọn dữ liệu: không xóa được các khóa" << prefix << describeError(std::current_exception());
        co_return false;
    }
}

// The callback is taken by value, so its captures stay alive in this coroutine's frame until its
// task ends. An exception becomes false, which keeps one failing area from stopping the others.
QCoro::Task<bool> succeeded(QString name, UserDataCleanup::Callback callback) {
    try {
        co_await callback();
        co_return true;
    } catch (...) {
        qWarning().noquote() << "Dọn dữ liệu:" << name << "chưa xong:" << describeError(std::current_exception());
        co_return false;
    }
}

}  // namespace

// The pointer leads into callbacks_ and holds only until that list changes, so a caller must copy
// the callback before it suspends.
const UserDataCleanup::Callback* UserDataCleanup::callback(const QString& name) const {
    const auto found = std::find_if(callbacks_.cbegin(), callbacks_.cend(), [&](const auto& entry) { return entry.first == name; });
    return found == callbacks_.cend() ? nullptr : &found->second;
}

void UserDataCleanup::registerCallback(QString name, Callback callback) {
    const auto found = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != callbacks_.end()) {
        // Replacing in place keeps the name's position in the wipe order. The callback is copied
        // here because the last line may still move it into the deferred run.
        found->second = callback;
    } else {
        callbacks_.append({name, callback});
    }
    // remove() is true only if the name was waiting, so a second registration does not start the
    // deferred run again.
    if (deferred_.remove(name)) runDetached(runDeferred(std::move(name), std::move(callback)));
}

void UserDataCleanup::unregisterCallback(const QString& name) {
    callbacks_.removeIf([&](const auto& entry) { return entry.first == name; });
}

QCoro::Task<> UserDataCleanup::runDeferred(QString name, Callback callback) {
    const AliveToken alive = life_.alive();
    const bool done = co_await succeeded(name, std::move(callback));
    // After a failure the name stays in the stored list but is no longer deferred, so it waits for
    // the next wipe or retry.
    if (!done || !alive) co_return;
    PendingChange removeName = [name](QSet<QString> pending) {
        pending.remove(name);
        return pending;
    };
    co_await updatePending(std::move(removeName));
}

QCoro::Task<> UserDataCleanup::run() {
    const AliveToken alive = life_.alive();
    db::AppDatabase* db = db_;
    // Only the wish to run names on registration is dropped; their entries stay in the stored
    // list.
    deferred_.clear();
    // The loop below suspends, and a callback may be registered or removed meanwhile; iterating
    // over a copy keeps the iterators valid.
    const QList<QPair<QString, Callback>> callbacks = callbacks_;

    QSet<QString> failed;
    QSet<QString> redone;
    for (const QString& prefix : kWipedPrefixes) {
        const bool deleted = co_await deletePrefix(db, prefix);
        (deleted ? redone : failed).insert(kPrefixEntry + prefix);
    }
    for (const auto& [name, callback] : callbacks) {
        const bool done = co_await succeeded(name, callback);
        (done ? redone : failed).insert(name);
    }
    if (!alive) co_return;
    // The prefixes were just redone, and so was every callback that ran; names still without a callback
    // stay for a later wipe or retry.
    PendingChange replaceRedone = [failed, redone](QSet<QString> pending) {
        // Example: the list holds "a", "b" and "prefix:user."; this wipe runs "a" and deletes
        // "user." but fails on "auth.". The first step leaves "b", which has no callback, and the
        // union gives "b" and "prefix:auth.".
        pending.removeIf([&](const QString& entry) { return isPrefixEntry(entry) || redone.contains(entry); });
        return pending.unite(failed);
    };
    co_await updatePending(std::move(replaceRedone));
}

QCoro::Task<> UserDataCleanup::retryPending(bool deferUnregistered) {
    const AliveToken alive = life_.alive();
    db::AppDatabase* db = db_;
    QStringList entries;
    try {
        entries = co_await readPending(db);
    } catch (...) {
        // Without a readable list there is nothing to redo; the stored entries are left for a
        // later attempt.
        co_return;
    }
    if (!alive || entries.isEmpty()) co_return;

    QSet<QString> done;
    for (const QString& entry : entries) {
        bool entryDone = false;
        if (isPrefixEntry(entry)) {
            entryDone = co_await deletePrefix(db, entry.mid(kPrefixEntry.size()));
        } else if (const Callback* registered = callback(entry)) {
            entryDone = co_await succeeded(entry, *registered);
        } else if (deferUnregistered) {
            // The entry is not counted as done, so it also stays in the stored list should its
            // callback never register.
            deferred_.insert(entry);
        }
        // Leaving here skips the update below, so parts already redone remain listed and may run
        // again; callbacks must tolerate being repeated.
        if (!alive) co_return;
        if (entryDone) done.insert(entry);
    }
    // Only finished entries are subtracted, from the list as it then stands, so failures that a
    // wipe added during this retry are kept.
    PendingChange removeDone = [done](QSet<QString> pending) { return pending.subtract(done); };
    co_await updatePending(std::move(removeDone));
}

QCoro::Task<> UserDataCleanup::updatePending(PendingChange change) {
    db::AppDatabase* db = db_;
    // The guard is held over both the read and the write. Otherwise two tasks could both read "a"
    // and "b", one removing "a" and the other "b", and the later write would bring back an entry
    // already done.
    const AsyncLock::Guard guard = co_await pendingLock_.lock();
    try {
        const QStringList stored = co_await readPending(db);
        QSet<QString> changed = change(QSet<QString>(stored.cbegin(), stored.cend()));
        co_await writePending(db, std::move(changed));
    } catch (...) {
        qWarning().noquote() << "Dọn dữ liệu: không ghi được danh sách chờ:" << describeError(std::current_exception());
    }
}

QCoro::Task<> UserDataCleanup::migrateLegacyKeys(bool tokensFound) {
    // The database goes with the run's scope, so every step checks that the run is still there.
    const AliveToken alive = life_.alive();
    db::AppDatabase* db = db_;
    for (const auto& [oldKey, newKey] : legacyKeys()) {
        try {
            const std::optional<QString> value = co_await db->getValue(oldKey);
            if (!alive) co_return;
            if (!value) continue;
            if (tokensFound) {
                const std::optional<QString> existing = co_await db->getValue(newKey);
                if (!alive) co_return;
                // The new key is written before the old one is removed. If the removal fails, the
                // next start finds the new key, leaves its value alone and only removes the old
                // key.
                if (!existing) co_await db->setValue(newKey, *value);
                if (!alive) co_return;
            }
            co_await db->removeValue(oldKey);
            if (!alive) co_return;
        } catch (...) {
            // This key stays for the next start.
        }
    }
}

}  // namespace tavirelo::auth
