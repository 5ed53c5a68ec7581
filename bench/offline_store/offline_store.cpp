// The download records' store on a database file, beside the plain key-value database doing the same rows in
// the same run: all() of 200 and 1,000 records (the reference reads the index and each record's text), and
// 100 puts in a row (the reference writes each record's text and the index). Medians of several runs, in ms.

#include "core/offline/offline_store.h"
#include "median_time.h"
#include "run_to_end.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::offline;
using tavirelo::bench::runToEnd;

namespace {

constexpr int kRuns = 7;
constexpr int kPuts = 100;

OfflineItem record(int i) {
    OfflineItem item;
    item.episodeId = QStringLiteral("dc47c61a2135e692580530c9-e%1").arg(i);
    item.sourceId = QStringLiteral("dc47c61a2135e692580530c9-e%1-1080p").arg(i);
    item.dirPath = QStringLiteral("C:\\Users\\An\\AppData\\Roaming\\TAVIRELO\\offline");
    item.createdAt = QDateTime::currentDateTimeUtc();
    item.status = i % 3 == 0 ? OfflineStatus::completed : OfflineStatus::queued;
    item.fileName = QStringLiteral("Đấu Phá Thương Khung - Tập %1 [1080p].mkv").arg(i);
    item.sizeBytes = 700'000'000;
    item.downloadedBytes = 350'000'000;
    item.meta = QJsonObject{{QStringLiteral("userId"), QStringLiteral("65f1c2a9e4b0a1d2c3f40001")},
                            {QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung")},
                            {QStringLiteral("episodeTitle"), QStringLiteral("Tập %1").arg(i)},
                            {QStringLiteral("durationSec"), 1420.5}};
    return item;
}

QString textOf(const OfflineItem& item) {
    return QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

// The reference: the index and each row's text through the same database, without reading the records.
QCoro::Task<int> rawAll(db::AppDatabase& database) {
    const std::optional<QString> index = co_await database.getValue(OfflineStore::kIndexKey);
    int rows = 0;
    for (const QJsonValue& id : QJsonDocument::fromJson(index.value_or(QString()).toUtf8()).array()) {
        const std::optional<QString> text = co_await database.getValue(OfflineStore::itemKey(id.toString()));
        rows += text.has_value();
    }
    co_return rows;
}

// Each put's reads and writes as plain key-value calls: the record's text, then the index read, extended and
// written back.
QCoro::Task<> rawPuts(db::AppDatabase& database, int from) {
    for (int i = from; i < from + kPuts; ++i) {
        const OfflineItem item = record(i);
        co_await database.setValue(OfflineStore::itemKey(item.id()), textOf(item));
        const std::optional<QString> index = co_await database.getValue(OfflineStore::kIndexKey);
        QJsonArray ids = QJsonDocument::fromJson(index.value_or(QString()).toUtf8()).array();
        ids.append(item.id());
        co_await database.setValue(OfflineStore::kIndexKey,
                                   QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
    }
}

QCoro::Task<> storePuts(OfflineStore& store, int from) {
    for (int i = from; i < from + kPuts; ++i) co_await store.put(record(i));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%-26s %10s %14s %8s\n", "ms (median of 7)", "store", "key-value", "ratio");
    const auto line = [](const char* what, double store, double reference) {
        std::printf("%-26s %10.2f %14.2f %7.2fx\n", what, store, reference, store / reference);
    };

    for (const int count : {200, 1000}) {
        const QString file = dir.filePath(QStringLiteral("all-%1.sqlite").arg(count));
        db::AppDatabase database([file] { return file; });
        OfflineStore store(database);
        for (int i = 0; i < count; ++i) runToEnd(store.put(record(i)));
        const double viaStore = bench::medianMs(kRuns, [&] {
            if (runToEnd(store.all()).size() != count) std::abort();
        });
        const double reference = bench::medianMs(kRuns, [&] {
            if (runToEnd(rawAll(database)) != count) std::abort();
        });
        line(count == 200 ? "all() of 200 records" : "all() of 1,000 records", viaStore, reference);
    }

    const QString storeFile = dir.filePath(QStringLiteral("puts-store.sqlite"));
    const QString rawFile = dir.filePath(QStringLiteral("puts-raw.sqlite"));
    db::AppDatabase storeDatabase([storeFile] { return storeFile; });
    db::AppDatabase rawDatabase([rawFile] { return rawFile; });
    OfflineStore store(storeDatabase);
    int round = 0;
    const double viaStore = bench::medianMs(kRuns, [&] { runToEnd(storePuts(store, kPuts * round++)); });
    round = 0;
    const double reference = bench::medianMs(kRuns, [&] { runToEnd(rawPuts(rawDatabase, kPuts * round++)); });
    line("100 puts in a row", viaStore, reference);
    return 0;
}
