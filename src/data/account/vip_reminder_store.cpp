#include "data/account/vip_reminder_store.h"

#include "core/db/app_database.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo {

bool shouldShowVipReminder(const VipReminder& reminder, const QSet<QString>& shown) {
    return reminder.showBanner && reminder.stage && reminder.key && !reminder.key->isEmpty() && !shown.contains(*reminder.key);
}

namespace {

// The stored keys, oldest first; a value that is not a JSON array gives none.
QCoro::Task<QStringList> readKeys(db::AppDatabase* database) {
    const std::optional<QString> stored = co_await database->getValue(VipReminderStore::kKey);
    QStringList keys;
    if (!stored) co_return keys;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    for (const QJsonValue& element : document.array()) {
        if (element.isString()) keys.append(element.toString());
    }
    co_return keys;
}

}  // namespace

// The coroutines copy the database pointer before their first co_await: the store may be replaced while
// they run, the database stays.

QCoro::Task<QSet<QString>> VipReminderStore::shownKeys() {
    const QStringList keys = co_await readKeys(database_);
    co_return QSet<QString>(keys.cbegin(), keys.cend());
}

QCoro::Task<bool> VipReminderStore::shouldShow(VipReminder reminder) {
    co_return shouldShowVipReminder(reminder, co_await shownKeys());
}

QCoro::Task<> VipReminderStore::markShown(QString key) {
    db::AppDatabase* database = database_;
    const qsizetype capacity = capacity_;
    const AsyncLock::Guard guard = co_await writing_.lock();
    QStringList keys = co_await readKeys(database);
    if (keys.contains(key)) co_return;
    keys.append(key);
    if (keys.size() > capacity) keys = keys.mid(keys.size() - capacity);
    co_await database->setValue(kKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
}

}  // namespace tavirelo
