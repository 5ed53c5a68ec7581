#pragma once

#include "data/account/vip_status.h"
#include "toolkit/async/async_lock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavirelo {

namespace db {
class AppDatabase;
}

// Whether a reminder is to be shown: it asks for a banner, has a stage and a key, and the key is not
// among those already shown.
bool shouldShowVipReminder(const VipReminder& reminder, const QSet<QString>& shown);

// Which VIP expiry reminders were already shown, so that each is shown once: the keys of the last 50, oldest
// first, as a JSON array under "user.vip.reminders.shown.v1" (a per-user key, cleared at sign-out). A
// stored value that is not a JSON array reads as no keys until the next markShown replaces it. Database
// failures are the calls' errors. The database outlives the store.
class VipReminderStore {
public:
    static inline const QString kKey = QStringLiteral("user.vip.reminders.shown.v1");
    static constexpr qsizetype kCapacity = 50;

    explicit VipReminderStore(db::AppDatabase& database, qsizetype capacity = kCapacity)
        : database_(&database), capacity_(capacity) {}

    QCoro::Task<QSet<QString>> shownKeys();
    QCoro::Task<bool> shouldShow(VipReminder reminder);
    // Adds the key unless it is stored already (then nothing is written), dropping the oldest beyond the
    // capacity.
    QCoro::Task<> markShown(QString key);

private:
    db::AppDatabase* database_;
    qsizetype capacity_;
    // One markShown at a time, so two reminders marked together both stay.
    AsyncLock writing_;
};

}  // namespace tavirelo
