// Start of playback: the engine's time from open to the first video frame it drew into a window, beside the
// mpv command-line player's time from its launch to its first shown frame ("first video frame after restart
// shown" of its log) of the same stream, both over TLS against the same roots and with sound off; the median
// of several runs each, in one run of the benchmark. Then the resident memory of this process while the
// engine plays.

#include "core/player/media_tls_roots.h"
#include "core/player/mpv_player_engine.h"

#include "../support/playback_bench.h"

#include <QtCore/QFile>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavirelo::player;
using namespace tavirelo::bench;

namespace {

constexpr int kRuns = 5;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Open to the first frame whose centre is not black, read back right after the scene was drawn. With
// `keepPlayingMs`, the engine plays on that long and the resident memory is taken then.
double engineFirstFrame(const QString& url, int keepPlayingMs = 0, qint64* rssKiB = nullptr) {
    DrawnProbeWindow shown;
    MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
    std::unique_ptr<QQuickItem> view(engine.buildVideo(shown.window.contentItem()));
    view->setSize(shown.window.size());
    PlaybackRequest request;
    request.movieId = QStringLiteral("bench");
    request.episodeId = QStringLiteral("bench");
    request.url = url;
    QElapsedTimer timer;
    timer.start();
    auto opening = engine.open(request);
    const double ms = waitUntil([&] { return shown.drawn.load(); }, kPlaybackTimeoutMs) ? timer.nsecsElapsed() / 1e6 : -1;
    if (keepPlayingMs > 0) {
        waitUntil([] { return false; }, keepPlayingMs);
        *rssKiB = residentKiB();
    }
    view.reset();
    QCoro::waitFor(engine.dispose());
    return ms;
}

// Launch to the first shown frame of the command-line player, in a window of the same size.
double mpvFirstFrame(const QString& url, const QString& roots) {
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    // Mesa's software OpenGL, as the engine draws with here.
    mpv.start(QStringLiteral("mpv"),
              {QStringLiteral("--no-config"), QStringLiteral("--ao=null"), QStringLiteral("--vo=gpu"),
               QStringLiteral("--gpu-sw=yes"), QStringLiteral("--geometry=640x360"),
               QStringLiteral("--msg-level=all=warn,cplayer=v"), QStringLiteral("--tls-verify=yes"),
               QStringLiteral("--tls-ca-file=") + roots, url});
    const double ms = untilMpvFirstFrame(mpv, timer);
    mpv.kill();
    mpv.waitForFinished();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    prepareDrawing(argc, argv);
    QGuiApplication app(argc, argv);
    QProcess standIn;
    if (!startStandIn(standIn, 47453, 47090)) return 1;
    const QString url = QStringLiteral("https://127.0.0.1:47453/media/hls/master.m3u8");
    const QString roots = mediaTlsRootsFile();

    engineFirstFrame(url);  // warms the disk cache and the stand-in's TLS for both
    std::vector<double> engine;
    std::vector<double> reference;
    for (int run = 0; run < kRuns; ++run) {
        engine.push_back(engineFirstFrame(url));
        reference.push_back(mpvFirstFrame(url, roots));
    }
    qint64 rssKiB = -1;
    engineFirstFrame(url, 4000, &rssKiB);

    const double engineMs = median(engine);
    const double mpvMs = median(reference);
    std::printf("median of %d starts each, HLS stream of the stand-in, 640 x 360 window (Xvfb, Mesa)\n", kRuns);
    std::printf("%-44s %8.1f ms\n", "engine: open to first drawn frame", engineMs);
    std::printf("%-44s %8.1f ms\n", "mpv command line: launch to first frame", mpvMs);
    std::printf("engine / mpv: %.2f×\n", engineMs / mpvMs);
    std::printf("%-44s %8.1f MiB\n", "resident memory while the engine plays", rssKiB / 1024.0);
    standIn.kill();
    standIn.waitForFinished();
    return 0;
}
