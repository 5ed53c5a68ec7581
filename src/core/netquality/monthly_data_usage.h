#pragma once

// The bytes used on metered networks in the current local calendar month, kept as one JSON record
// ({"month":"2025-03","bytes":123}) in the key-value database. A new month starts from zero by itself: a
// record of another month reads as 0 and the next addition replaces it.

#include "core/db/app_database.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tavirelo::netquality {

class MonthlyDataUsage {
public:
    static inline const QString kStorageKey = QStringLiteral("metered.usage.v1");

    // Both outlive the object.
    MonthlyDataUsage(db::AppDatabase& database, const Clock& clock) : database_(database), clock_(clock) {}

    // The bytes of the current month; 0 for no record, a record of another month or one that cannot be read.
    QCoro::Task<qint64> read();
    // Adds and gives the month's new total; fewer than 1 byte writes nothing and gives the total.
    QCoro::Task<qint64> add(qint64 bytes);
    // Forgets the record.
    QCoro::Task<> reset();

    // The run's scope is going: every later call fails at once, before it reaches the database.
    void close() { life_.dispose(); }

    // "2025-03": the year and the month of the clock's local date.
    QString currentMonth() const;

private:
    QCoro::Task<qint64> readRecord(AliveToken alive);

    db::AppDatabase& database_;
    const Clock& clock_;
    // Every meter adds through here: one read-and-write at a time, so that two meters flushing at the same
    // moment cannot both read the old total and lose one addition.
    AsyncLock writes_;
    LifeGuard life_;
};

}  // namespace tavirelo::netquality
