// The download task on a 2 GiB file with its SHA-256 (ranged GET on its own thread, batches posted to the
// writer's thread, the record kept every 8 MiB), beside curl fetching the same file over the same TLS in the
// same run, rounds taking turns (medians count); and the longest gap between the UI loop's 5 ms ticks while
// the task runs.

#include "../support/curl_reference.h"
#include "download_stand_in.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::DownloadStandIn;

namespace {

constexpr qint64 kFileBytes = qint64(2) << 30;
constexpr int kRounds = 3;

bool writeRandomFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (qint64 written = 0; written < kFileBytes; written += 64 * DownloadStandIn::kMiB) {
        const QByteArray block = test::randomBytes(64 * DownloadStandIn::kMiB, quint32(written >> 20));
        if (file.write(block) != block.size()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DownloadStandIn fixture;
    if (!fixture.stand.server.isRunning()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(fixture.stand.server.errorString()));
        return 1;
    }
    if (!writeRandomFile(fixture.media.filePath(QStringLiteral("big.mkv")))) {
        std::fprintf(stderr, "no room for the 2 GiB file\n");
        return 1;
    }
    fixture.offlineModes({{"media", "big.mkv"}, {"subtitles", "none"}});
    const QString url = fixture.stand.server.httpsBase().toString() + QStringLiteral("/media/big.mkv");
    const OfflineItem record = fixture.record(test::kChineseEpisode, test::kChineseSource);
    DownloadTaskServices services = fixture.services();
    services.clock = &SystemClock::instance();
    services.timers = &SystemTimerFactory::instance();
    services.progress = {};

    // The stand-in hashes a media file when its address is first asked for (about 15 s for 2 GiB on a busy
    // machine); that is the service's work, not the download's, so it is done before the clock runs.
    test::waitForTask(fixture.api->downloadUrl(test::kChineseEpisode, test::kChineseSource));

    std::vector<double> oursTimes;
    std::vector<double> curlTimes;
    qint64 worstStallMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        test::waitForTask(fixture.store.put(record));
        DownloadTask task(record.id(), services);
        QElapsedTimer sinceTick;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            worstStallMs = std::max(worstStallMs, sinceTick.restart());
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticks.start(5);
        const DownloadOutcome outcome = test::waitForTask(task.run());
        ticks.stop();
        oursTimes.push_back(timer.elapsed() / 1000.0);
        const std::optional<OfflineItem> done = test::waitForTask(fixture.store.get(record.id()));
        if (outcome != DownloadOutcome::completed || !done || done->sizeBytes != kFileBytes) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(done ? done->errorMessage.value_or(QString()) : QString()));
            return 1;
        }
        QFile::remove(*done->filePath());
        const std::optional<double> curlSeconds = bench::curlDownloadSeconds(
            url, fixture.stand.server.caCertificatePath(), fixture.home.filePath(QStringLiteral("curl.bin")));
        if (!curlSeconds) return 1;
        curlTimes.push_back(*curlSeconds);
        std::printf("round %d: ours %.2f s, curl %.2f s\n", round + 1, oursTimes.back(), *curlSeconds);
    }
    bench::printBesideCurl("download task, SHA-256 checked", kFileBytes, oursTimes, curlTimes);
    std::printf("%-36s %8lld ms (a 5 ms timer on the UI loop)\n", "longest UI loop stall", static_cast<long long>(worstStallMs));
    return 0;
}
