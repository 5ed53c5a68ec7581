// The update download against the local stand-in, beside curl fetching the same 500 MB file over the same
// TLS in the same run, in rounds that take turns: the median throughput of each and their ratio, and how far this process's resident memory
// grows while it downloads (the body is streamed to the disk and hashed on the way, never held).

#include "../support/curl_reference.h"
#include "devserver.h"
#include "features/update/update_download.h"
#include "task_wait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavirelo;
using namespace tavirelo::update;
using tavirelo::test::DevServer;

namespace {

constexpr qint64 kFileBytes = 500LL * 1024 * 1024;
constexpr int kRounds = 5;

// This process's resident memory in KiB.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Writes the stand-in's file (random bytes, 1 MiB blocks) and gives its SHA-256.
QString writeMediaFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(1024 * 1024, '\0');
    QRandomGenerator generator(0x5eed);
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        generator.generate(reinterpret_cast<quint32*>(block.data()), reinterpret_cast<quint32*>(block.data() + block.size()));
        file.write(block);
        hash.addData(block);
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    QTemporaryDir media;
    QTemporaryDir out;
    const QString sha256 = writeMediaFile(media.filePath(QStringLiteral("tavirelo-bench.bin")));
    DevServer server({QStringLiteral("--media"), media.path()});
    if (!server.isRunning()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString url = server.httpsBase().toString() + QStringLiteral("/media/tavirelo-bench.bin");

    ReleaseInfo release;
    release.platform = QStringLiteral("windows");
    release.version = QStringLiteral("9.9.9");
    release.url = url;
    release.sha256 = sha256;
    release.sizeBytes = kFileBytes;

    UpdateDownloader downloader(server.sslConfiguration());
    const qint64 before = residentKiB();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = qMax(peak, residentKiB()); });
    const QString ours = out.filePath(QStringLiteral("ours.bin"));
    const QString curled = out.filePath(QStringLiteral("curl.bin"));
    // Rounds that take turns, so that a busy moment of the machine weighs on both alike; the medians count.
    std::vector<double> oursTimes;
    std::vector<double> curlTimes;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        sampler.start(20);
        timer.start();
        try {
            test::waitForTask(downloader.download(release, ours, {}, {}));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "download failed: %s\n", error.what());
            return 1;
        }
        oursTimes.push_back(timer.elapsed() / 1000.0);
        sampler.stop();
        QFile::remove(ours);

        const std::optional<double> curlSeconds = bench::curlDownloadSeconds(url, server.caCertificatePath(), curled);
        if (!curlSeconds) return 1;
        curlTimes.push_back(*curlSeconds);
    }
    bench::printBesideCurl("update download (stream + SHA-256)", kFileBytes, oursTimes, curlTimes);
    std::printf("%-36s %8.1f MiB (from %.1f to %.1f MiB)\n", "resident memory growth", (peak - before) / 1024.0,
                before / 1024.0, peak / 1024.0);
    return 0;
}
