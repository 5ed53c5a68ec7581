// One progress tick of the phone downloads list (queue order, groups by title, every row's lines, and the list
// model changed by role) at 200 and 1,000 records of one account, beside the offline store's all() of the same
// records on a database file in the same run. Medians in ms; a tick must stay well inside the 250 ms between
// two progress reports.

#include "core/offline/offline_store.h"
#include "features/downloads/download_rows_model.h"
#include "features/downloads/phone_download_rows.h"
#include "median_time.h"
#include "run_to_end.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using tavirelo::bench::runToEnd;

namespace {

constexpr int kRuns = 21;
constexpr int kTitles = 12;
const QString kUser = QStringLiteral("65f1c2a9e4b0a1d2c3f40001");

// Record 0 downloads; a quarter of the rest wait, paused and failed ones are sprinkled in, the others are
// finished episodes of twelve titles.
OfflineItem record(int i) {
    OfflineItem item;
    item.episodeId = QStringLiteral("dc47c61a2135e692580530c9-e%1").arg(i);
    item.sourceId = QStringLiteral("1080p");
    item.dirPath = QStringLiteral("C:\\Users\\An\\AppData\\Roaming\\TAVIRELO\\offline");
    item.createdAt = QDateTime::fromSecsSinceEpoch(1'760'000'000 + i, Qt::UTC);
    item.status = i == 0         ? OfflineStatus::downloading
                  : i % 4 == 1   ? OfflineStatus::queued
                  : i % 17 == 2  ? OfflineStatus::paused
                  : i % 23 == 3  ? OfflineStatus::failed
                                 : OfflineStatus::completed;
    if (item.status == OfflineStatus::completed) item.completedAt = item.createdAt.addSecs(600);
    item.fileName = QStringLiteral("Tập %1 [1080p].mkv").arg(i);
    item.sizeBytes = 734'003'200;
    item.downloadedBytes = item.status == OfflineStatus::completed ? item.sizeBytes : 0;
    const int title = i % kTitles;
    item.meta = QJsonObject{{QStringLiteral("userId"), kUser},
                            {QStringLiteral("movieId"), QStringLiteral("m%1").arg(title)},
                            {QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung %1").arg(title)},
                            {QStringLiteral("episodeTitle"), QStringLiteral("Tập %1").arg(i)},
                            {QStringLiteral("thumb"), QStringLiteral("https://img.example/e%1.jpg").arg(i)},
                            {QStringLiteral("positionSec"), (i * 37) % 1420},
                            {QStringLiteral("durationSec"), 1420.5}};
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%-28s %10s %12s %8s\n", "ms (median of 21)", "tick", "store all()", "ratio");

    for (const int count : {200, 1000}) {
        QList<OfflineItem> records;
        for (int i = 0; i < count; ++i) records.append(record(i));

        DownloadRowsModel rows;
        PhoneRowsInput input{.own = records, .wait = QueueWait::none, .runningId = records.first().id()};
        DownloadProgress progress{records.first().id(), 0, records.first().sizeBytes, 2'097'152};
        rows.setRows(phoneDownloadRows(input));
        const double tick = bench::medianMs(kRuns, [&] {
            progress.downloadedBytes += 524'288;
            input.progress.insert(progress.id, progress);
            rows.setRows(phoneDownloadRows(input));
        });
        if (rows.rowCount() < count) std::abort();

        const QString file = dir.filePath(QStringLiteral("all-%1.sqlite").arg(count));
        db::AppDatabase database([file] { return file; });
        OfflineStore store(database);
        for (const OfflineItem& item : records) runToEnd(store.put(item));
        const double all = bench::medianMs(kRuns, [&] {
            if (runToEnd(store.all()).size() != count) std::abort();
        });
        std::printf("%-28s %10.2f %12.2f %7.2fx\n",
                    count == 200 ? "one tick of 200 records" : "one tick of 1,000 records", tick, all, tick / all);
    }
    return 0;
}
