/*
 * Keeps the month's metered bytes as one JSON record, reading it, adding to it and removing it
 * through the database. An addition waits for the lock, reads the old total, and writes the sum
 * stamped with the current month. Additions and resets share that lock, while a plain read does
 * not take it. Each operation takes a life token at its start and checks it again after waiting,
 * so closing the object stops work that is already under way.
 */
#include "core/netquality/monthly_data_usage.h"

#include "toolkit/async/errors.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tavirelo::netquality {
namespace {

// The database goes with the run's scope: work still running then stops at its next step.
void requireAlive(const AliveToken& alive) {
    if (!alive) throw Exception(QStringLiteral("Không lưu được số dữ liệu đã dùng: ứng dụng đang đóng."));
}

}  // namespace

QString MonthlyDataUsage::currentMonth() const {
    // The clock gives UTC, and the local date decides the month, so the count turns over at local
    // midnight.
    const QDate today = clock_.nowUtc().toLocalTime().date();
    return QStringLiteral("%1-%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<qint64> MonthlyDataUsage::readRecord(AliveToken alive) {
    requireAlive(alive);
    const QString key = kStorageKey;
    const std::optional<QString> stored = co_await database_.getValue(key);
    // The object may have been closed while the database answered.
    requireAlive(alive);
    if (!stored) co_return 0;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    const QJsonObject record = document.object();
    const QJsonValue bytes = record.value(QStringLiteral("bytes"));
    // A missing or non-text month reads as an empty string, which never equals the current month,
    // so such a record counts as 0.
    if (!document.isObject() || !bytes.isDouble() || record.value(QStringLiteral("month")).toString() != currentMonth())
        co_return 0;
    // Whole counts exactly (past 2^53 too); a fraction is cut off.
    co_return bytes.toInteger(static_cast<qint64>(bytes.toDouble()));
}

QCoro::Task<qint64> MonthlyDataUsage::read() {
    co_return co_await readRecord(life_.alive());
}

QCoro::Task<qint64> MonthlyDataUsage::add(qint64 bytes) {
    const AliveToken alive = life_.alive();
    if (bytes < 1) co_return co_await readRecord(alive);
    requireAlive(alive);
    const AsyncLock::Guard turn = co_await writes_.lock();
    requireAlive(alive);
    // Read under the lock: with 100 stored, additions of 20 and 30 end at 150 whichever goes
    // first.
    const qint64 total = co_await readRecord(alive) + bytes;
    // "month" first, then "bytes", without spaces.
    const QString record = QStringLiteral(R"({"month":"%1","bytes":%2})").arg(currentMonth()).arg(total);
    const QString key = kStorageKey;
    co_await database_.setValue(key, record);
    co_return total;
}

QCoro::Task<> MonthlyDataUsage::reset() {
    const AliveToken alive = life_.alive();
    requireAlive(alive);
    const AsyncLock::Guard turn = co_await writes_.lock();
    requireAlive(alive);
    const QString key = kStorageKey;
    co_await database_.removeValue(key);
}

}  // namespace tavirelo::netquality
