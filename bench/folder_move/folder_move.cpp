// moveOfflineItems on two records of 1 GB each, from tmpfs (/dev/shm) to a folder on the disk, beside `cp` of
// the same two files between the same folders (alone, and followed by `sync` of the copies, since the move
// flushes its copies before it deletes the old files), rounds taking turns (medians count); and the longest
// gap between the UI loop's 5 ms ticks while the move runs.

#include "core/offline/folder_move.h"
#include "median_time.h"
#include "task_wait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::offline;

namespace {

// 2^30 is 1,073,741,824 bytes, so the two files take 2 GiB of /dev/shm at once. The 64-bit type
// matters: the total of 2^31 bytes, worked out at the end of main, would overflow an int.
constexpr qint64 kFileBytes = qint64(1) << 30;
constexpr int kFiles = 2;
constexpr int kRounds = 3;

// Writes whole 64 MiB blocks until the size is reached, 16 of them for 1 GiB. A size that is not a
// multiple of the block would be rounded up. A short write, as on a full tmpfs, gives false and
// leaves the partial file behind.
bool writeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(64 << 20, 'k');
    for (qint64 written = 0; written < kFileBytes; written += block.size())
        if (file.write(block) != block.size()) return false;
    return true;
}

QString fileName(int index) { return QStringLiteral("tap-%1.mkv").arg(index + 1); }

// Blocks until the program ends. QProcess::execute gives negative codes for a program that could
// not start or crashed, so these count as failures like a non-zero exit.
bool run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir shm(QStringLiteral("/dev/shm/tavirelo-bench-move-XXXXXX"));
    // Made under the system's temporary folder, so the figures are about a disk only where that
    // folder is not itself a tmpfs.
    QTemporaryDir disk;
    const QString from = shm.filePath(QStringLiteral("offline"));
    const QString to = disk.filePath(QStringLiteral("Phim tải"));
    const QString reference = disk.filePath(QStringLiteral("cp"));
    QDir().mkpath(from);
    QDir().mkpath(reference);
    const QString database = disk.filePath(QStringLiteral("tavirelo.sqlite"));
    db::AppDatabase db([database] { return database; });
    OfflineStore store(db);
    const UnknownFreeSpace space;

    std::vector<double> moveTimes;
    std::vector<double> cpTimes;
    std::vector<double> cpSyncTimes;
    qint64 worstStallMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Drops what the last round moved here, so each round's move starts without the target
        // folder; in the first round there is nothing to remove.
        QDir(to).removeRecursively();
        QList<OfflineItem> records;
        for (int i = 0; i < kFiles; ++i) {
            // Written anew each round, because the move deletes its source files.
            if (!writeFile(QDir(from).filePath(fileName(i)))) {
                std::fprintf(stderr, "no room for the test files in /dev/shm\n");
                return 1;
            }
            OfflineItem item;
            item.episodeId = QStringLiteral("e%1").arg(i + 1);
            item.sourceId = QStringLiteral("1080p");
            item.dirPath = from;
            item.createdAt = QDateTime::currentDateTimeUtc();
            item.status = OfflineStatus::completed;
            item.fileName = fileName(i);
            test::waitForTask(store.put(item));
            records.append(item);
        }

        // cp has to run before the move, which takes these sources away.
        QStringList sources;
        for (int i = 0; i < kFiles; ++i) sources << QDir(from).filePath(fileName(i));
        QElapsedTimer cpTimer;
        cpTimer.start();
        if (!run(QStringLiteral("cp"), QStringList(sources) << reference)) return 1;
        cpTimes.push_back(cpTimer.elapsed() / 1000.0);
        QStringList copies;
        for (int i = 0; i < kFiles; ++i) copies << QDir(reference).filePath(fileName(i));
        if (!run(QStringLiteral("sync"), copies)) return 1;
        // The timer was not restarted after cp, so this holds both steps: 2.0 s of cp and 1.5 s of
        // sync are stored as 3.5 s.
        cpSyncTimes.push_back(cpTimer.elapsed() / 1000.0);
        for (const QString& copy : copies) QFile::remove(copy);

        QElapsedTimer sinceTick;
        QTimer ticks;
        // restart() returns the time since the previous tick, so an undisturbed loop gives about 5
        // ms, not 0. The maximum is kept across all rounds.
        QObject::connect(&ticks, &QTimer::timeout, [&] { worstStallMs = std::max(worstStallMs, sinceTick.restart()); });
        QElapsedTimer timer;
        timer.start();
        // Started before the ticks, so the first gap counts too.
        sinceTick.start();
        ticks.start(5);
        const MoveReport report = test::waitForTask(moveOfflineItems(space, records, std::nullopt, store, to));
        ticks.stop();
        moveTimes.push_back(timer.elapsed() / 1000.0);
        // A partly moved set ends the benchmark, since its time would not cover both files.
        if (report.moved.size() != kFiles) {
            std::fprintf(stderr, "move failed: %s\n", qPrintable(report.error.value_or(report.failed.join(u','))));
            return 1;
        }
    }
    // Decimal megabytes: 2,147,483,648 bytes are about 2,147.5 MB.
    const double mb = double(kFileBytes * kFiles) / 1e6;
    const double move = bench::median(moveTimes);
    const double cp = bench::median(cpTimes);
    const double cpSync = bench::median(cpSyncTimes);
    std::printf("%-36s %8.1f MB/s   %6.2f s\n", "move tmpfs -> disk, 2 x 1 GiB", mb / move, move);
    std::printf("%-36s %8.1f MB/s   %6.2f s\n", "cp, same files", mb / cp, cp);
    std::printf("%-36s %8.1f MB/s   %6.2f s\n", "cp + sync of the copies", mb / cpSync, cpSync);
    // Speeds compared through inverted times: with cp at 2 s and the move at 4 s this prints 0.50,
    // and above 1 the move is the faster.
    std::printf("%-36s %8.2f / %.2f   (medians of %d rounds taking turns)\n", "ratio (ours / cp, ours / cp+sync)",
                cp / move, cpSync / move, kRounds);
    std::printf("%-36s %8lld ms (a 5 ms timer on the UI loop)\n", "longest UI loop stall", static_cast<long long>(worstStallMs));
    return 0;
}
