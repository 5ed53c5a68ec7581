// The plain MKV download against the local stand-in, each beside its reference in the same run, in rounds
// that take turns (medians count): the local remux of the HLS episode with separate audio renditions and a
// subtitle (the app's way: every input copied over the verified transfer, then its ffmpeg run on the copies,
// with progress) beside plain `ffmpeg -c copy` of the same inputs over the network; and a direct download of a 2 GiB file beside curl.

#include "core/external/hls_local_copy.h"
#include "core/external/hls_master.h"
#include "core/external/hls_remuxer.h"
#include "core/external/plain_downloader.h"
#include "core/external/plain_file.h"
#include "../support/curl_reference.h"
#include "../support/median_time.h"
#include "devserver.h"
#include "task_wait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavirelo;
using namespace tavirelo::external;
using tavirelo::test::DevServer;

namespace {

// The LL suffix makes the product 64-bit: 2048 * 1024 * 1024 is 2,147,483,648, one more than a
// 32-bit int holds. The size must stay a multiple of the 1 MiB block in writeRandomFile, or the
// file would end up longer than the size given to the sink and the download.
constexpr qint64 kFileBytes = 2048LL * 1024 * 1024;
constexpr int kRemuxRounds = 5;
constexpr int kDownloadRounds = 3;

// Writes kFileBytes as 2,048 blocks of 1 MiB, so only one block is in memory at a time. The fixed
// seed yields the same bytes on each run. Returns false on a failed open or a short write.
bool writeRandomFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray block(1024 * 1024, '\0');
    QRandomGenerator generator(0x5eed);
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        // The generator fills whole 32-bit words, so the block's size must divide by 4: 1,048,576
        // bytes are 262,144 words.
        generator.generate(reinterpret_cast<quint32*>(block.data()), reinterpret_cast<quint32*>(block.data() + block.size()));
        if (file.write(block) != block.size()) return false;
    }
    return true;
}

// Copies a folder's files and subfolders recursively and stops at the first failure, leaving what
// was copied so far. QFile::copy does not overwrite, so the target should be a fresh folder.
bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Both branches yield true on failure: a folder recurses, a file is copied.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
    }
    return true;
}


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before the DevServer is created; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    QTemporaryDir media;
    QTemporaryDir out;
    // The checks run left to right and stop at the first failure, so the 2 GiB file is written
    // only once both copies are in place.
    if (!copyFolder(QStringLiteral(TAVIRELO_BENCH_MEDIA_DIR "/hls-tracks"), media.filePath(QStringLiteral("hls-tracks"))) ||
        !QFile::copy(QStringLiteral(TAVIRELO_BENCH_MEDIA_DIR "/vi.ass"), media.filePath(QStringLiteral("vi.ass"))) ||
        !writeRandomFile(media.filePath(QStringLiteral("big.mkv")))) {
        std::fprintf(stderr, "no media: run scripts/setup\n");
        return 1;
    }
    DevServer server({QStringLiteral("--media"), media.path()});
    if (!server.isRunning()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString base = server.httpsBase().toString() + QStringLiteral("/media/");
    const QString ffmpeg = QStringLiteral("ffmpeg");

    // The remux: the app's command line, and the same inputs copied with the fewest options.
    PlainDownloader downloader(server.sslConfiguration());
    const QString masterUrl = base + QStringLiteral("hls-tracks/master.m3u8");
    const HlsMaster master = parseHlsMaster(test::waitForTask(downloader.fetchText(masterUrl)), QUrl(masterUrl));
    const HlsVariant variant = *pickBestVariant(master.variants);
    const QUrl subtitle(base + QStringLiteral("vi.ass"));
    const QString remuxed = out.filePath(QStringLiteral("ours.mkv"));
    // The app's way: every input copied over the verified transfer, then ffmpeg on the local copies.
    const auto remuxOurs = [&](HlsRemuxer& remuxer) {
        // A new folder for each call, so no round reuses an earlier round's copies. It is deleted
        // as the lambda returns, which falls inside the caller's timed span.
        QTemporaryDir copies;
        HlsLocalCopy copy(downloader, copies.path(), {});
        // Each wait ends before the next copy begins, so the inputs are fetched one after another.
        const QString video = test::waitForTask(copy.playlist(variant.uri));
        QStringList audioInputs;
        // Keeps the order of master.audios, so that entry i of both lists passed to buildRemuxArgs
        // is the same rendition.
        for (const HlsAudio& audio : master.audios) audioInputs.append(test::waitForTask(copy.playlist(audio.uri)));
        const QString subtitleCopy = test::waitForTask(copy.file(subtitle));
        const QStringList ours = buildRemuxArgs(video, master.audios, audioInputs, subtitleCopy, remuxed);
        return test::waitForTask(remuxer.run(ffmpeg, ours, [](double) {}));
    };
    // The output path is the same in each round, so -y is needed for ffmpeg to overwrite the
    // previous result.
    QStringList plain{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    // The order here sets ffmpeg's input numbers: 0 is the video, 1 and 2 the audio renditions, 3
    // the subtitle. -ca_file applies only to the input that follows it, hence its repetition
    // before each -i.
    for (const QUrl& input : QList<QUrl>{variant.uri, master.audios.at(0).uri, master.audios.at(1).uri, subtitle})
        plain << QStringLiteral("-ca_file") << server.caCertificatePath() << QStringLiteral("-i") << input.toString();
    // Each map is input:type:index, so "2:a:0" takes the first audio stream of the second
    // rendition. Reordering the inputs above means changing these too.
    for (const char* map : {"0:v:0", "1:a:0", "2:a:0", "3:s:0"}) plain << QStringLiteral("-map") << QLatin1String(map);
    const QString copied = out.filePath(QStringLiteral("plain.mkv"));
    plain << QStringLiteral("-c") << QStringLiteral("copy") << copied;

    std::vector<double> remuxTimes;
    std::vector<double> ffmpegTimes;
    for (int round = 0; round < kRemuxRounds; ++round) {
        QElapsedTimer timer;
        HlsRemuxer remuxer;
        timer.start();
        const RemuxResult result = remuxOurs(remuxer);
        // Read before the result is checked, but a failed run ends the benchmark, so its time
        // never reaches a median.
        remuxTimes.push_back(timer.elapsed() / 1000.0);
        if (!result.ok) {
            std::fprintf(stderr, "remux failed: %s\n", qPrintable(result.message.value_or(QString())));
            return 1;
        }
        QProcess reference;
        timer.restart();
        reference.start(ffmpeg, plain);
        // Waits up to ten minutes; the exit code is looked at only once the process has finished.
        if (!reference.waitForFinished(600000) || reference.exitCode() != 0) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", reference.readAllStandardError().constData());
            return 1;
        }
        ffmpegTimes.push_back(timer.elapsed() / 1000.0);
    }
    const double remuxSec = bench::median(remuxTimes);
    const double ffmpegSec = bench::median(ffmpegTimes);
    std::printf("%-36s %8.3f s\n", "local remux (copy, then ffmpeg)", remuxSec);
    std::printf("%-36s %8.3f s\n", "ffmpeg -c copy, same inputs", ffmpegSec);
    // For example, 2.2 s against 2.0 s prints 1.10, just within the goal. The ratio is only
    // printed: a miss does not change the exit code.
    std::printf("%-36s %8.2f   (goal <= 1.10; medians of %d rounds)\n", "time ratio (ours / ffmpeg)", remuxSec / ffmpegSec,
                kRemuxRounds);

    // The direct download of 2 GiB beside curl.
    const QString url = base + QStringLiteral("big.mkv");
    std::vector<double> oursTimes;
    std::vector<double> curlTimes;
    for (int round = 0; round < kDownloadRounds; ++round) {
        QElapsedTimer timer;
        {
            // Built before the timer starts, so its construction is not counted; the inner block
            // destroys it before curl runs.
            FilePlainSink sink(out.path(), QStringLiteral("Phim.mkv"), QStringLiteral("tap-1"), url, kFileBytes);
            timer.start();
            try {
                test::waitForTask(downloader.download(url, sink, {}, {}, kFileBytes));
                // Finishing the file belongs to the measured time, and so does its removal, which
                // keeps the 2 GiB result from staying on disk while curl writes its own.
                QFile::remove(sink.finish());
            } catch (const std::exception& error) {
                std::fprintf(stderr, "download failed: %s\n", error.what());
                return 1;
            }
            oursTimes.push_back(timer.elapsed() / 1000.0);
        }
        const std::optional<double> curlSeconds =
            bench::curlDownloadSeconds(url, server.caCertificatePath(), out.filePath(QStringLiteral("curl.bin")));
        if (!curlSeconds) return 1;
        curlTimes.push_back(*curlSeconds);
    }
    bench::printBesideCurl("plain download (1 MiB pieces)", kFileBytes, oursTimes, curlTimes);
    return 0;
}
