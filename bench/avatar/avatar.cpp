// prepareAvatar of a 6000 × 4000 JPEG photo beside a scaled QImageReader decode of the same file, in rounds
// that take turns: the median time of each, the resident memory each adds at its peak, and how long the calling
// thread's event loop went without running while prepareAvatar worked (it decodes on a thread of its own).

#include "avatar_pictures.h"
#include "features/account/profile/avatar_image.h"
#include "median_time.h"
#include "run_to_end.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <thread>
#include <vector>

using namespace tavirelo;
using namespace tavirelo::account::profile;

namespace {

constexpr int kRounds = 7;

qint64 statusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The largest resident memory seen while it runs, sampled every millisecond on a thread of its own (the
// reference decode blocks the calling thread), above the resident memory at its start once freed memory
// went back to the system.
class PeakSampler {
public:
    PeakSampler() {
        malloc_trim(0);
        base_ = statusKiB("VmRSS:");
        peak_ = base_;
        thread_ = std::thread([this] {
            while (!stop_) {
                peak_ = std::max(peak_.load(), statusKiB("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // MiB above the start.
    double stop() {
        stop_ = true;
        thread_.join();
        peak_ = std::max(peak_.load(), statusKiB("VmRSS:"));
        return (peak_ - base_) / 1024.0;
    }

private:
    qint64 base_ = 0;
    std::atomic<qint64> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A photo-like picture: soft gradients with fine noise over them, as a camera gives.
QByteArray photoJpeg() {
    QImage image = test::noisyImage(6000, 4000, 2);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor(40, 90, 160, 215));
    sky.setColorAt(1, QColor(230, 170, 80, 215));
    painter.fillRect(image.rect(), sky);
    painter.end();
    return test::encoded(image, "JPEG", 90);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anh-6000x4000.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(photoJpeg()) < 0) return 1;
    }
    std::printf("source: 6000 × 4000 JPEG, %.1f MiB\n", QFile(path).size() / 1048576.0);

    // The calling thread's loop ticks every millisecond; the longest gap between ticks is its longest stall.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });

    std::vector<double> oursMs, readerMs, oursPeak, readerPeak, stalls;
    QSize sent;
    qsizetype sentBytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        PeakSampler ourMemory;
        longestStall = 0;
        sinceTick.start();
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        const PickedImage picked = bench::runToEnd(readPickedImage(path));
        const PreparedAvatar prepared = bench::runToEnd(prepareAvatar(picked, resizeImageToPng));
        oursMs.push_back(timer.nsecsElapsed() / 1e6);
        ticker.stop();
        stalls.push_back(double(longestStall));
        oursPeak.push_back(ourMemory.stop());
        sent = QImage::fromData(prepared.bytes, "PNG").size();
        sentBytes = prepared.bytes.size();

        PeakSampler readerMemory;
        timer.restart();
        QImageReader reader(path);
        reader.setScaledSize(QSize(1024, 683));
        const QImage decoded = reader.read();
        readerMs.push_back(timer.nsecsElapsed() / 1e6);
        readerPeak.push_back(readerMemory.stop());
        if (decoded.isNull()) return 1;
    }
    std::printf("sent: %d × %d PNG, %.2f MiB\n", sent.width(), sent.height(), sentBytes / 1048576.0);
    std::printf("%-44s %8.1f ms   peak +%6.1f MiB   longest loop stall %.0f ms\n", "prepareAvatar (read, decode, PNG)",
                bench::median(oursMs), bench::median(oursPeak), bench::median(stalls));
    std::printf("%-44s %8.1f ms   peak +%6.1f MiB\n", "QImageReader scaled decode to 1024 × 683", bench::median(readerMs),
                bench::median(readerPeak));
    return 0;
}
