#pragma once

// What a speed-test result means for the variants the service plays, and the last measurements kept.

#include "core/netquality/net_quality.h"
#include "features/netquality/speed_tester.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

#include <optional>

namespace tavirelo::db {
class AppDatabase;
}

namespace tavirelo::netquality {

struct VariantRate {
    QString variant;
    double kbps = 0;
};

// The rates every speed-test screen judges by: the most demanding variant.
QList<VariantRate> speedTestRates();

struct SpeedVerdict {
    NetLevel level = NetLevel::green;
    QString headline;
    QString detail;
};

// Judged against the first rate; none without rates.
std::optional<SpeedVerdict> speedVerdict(const SpeedTestResult& result, const QList<VariantRate>& rates, NetKind kind);

struct SpeedHistoryEntry {
    QDateTime at;  // local time
    double mbps = 0;
    NetKind net = NetKind::other;
};

// The last five measurements under "speedtest.history.v1", newest first.
class SpeedHistoryStore {
public:
    static constexpr int kCapacity = 5;
    static inline const QString kKey = QStringLiteral("speedtest.history.v1");

    explicit SpeedHistoryStore(db::AppDatabase& database) : database_(&database) {}

    // Unreadable history reads as empty; unreadable elements are skipped.
    QCoro::Task<QList<SpeedHistoryEntry>> read();
    // Stores the entry in front and gives the list kept; a failed write reaches the caller.
    QCoro::Task<QList<SpeedHistoryEntry>> add(SpeedHistoryEntry entry);

private:
    db::AppDatabase* database_;
};

}  // namespace tavirelo::netquality
