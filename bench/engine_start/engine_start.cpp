// Opening an episode in a running program, beside a running mpv given the same address, both over TLS against the
// same roots, with sound off and drawing with Mesa's software OpenGL into a 640 x 360 window:
// - the first drawn frame of the stand-in's MKV file, TS HLS stream and fMP4 HLS stream: a new engine's open until
//   its view drew a picture, beside mpv --idle given "loadfile" over its IPC socket until its log says the first
//   video frame was shown;
// - the window thread's longest stall while the engine opens (the worst lateness of a 16 ms timer), beside the
//   same timer in the same window while nothing opens;
// - the second open of the same engine (the next episode), beside its first, each until the engine reports
//   playing (its first picture reached the output).
// Medians of interleaved runs, in one run of the benchmark.

#include "core/player/media_tls_roots.h"
#include "core/player/mpv_player_engine.h"

#include "../support/playback_bench.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalSocket>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <vector>

using namespace tavirelo::player;
using namespace tavirelo::bench;

namespace {

constexpr int kRuns = 7;
constexpr int kTimeoutMs = kPlaybackTimeoutMs;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

PlaybackRequest requestFor(const QString& url, const QString& episode) {
    PlaybackRequest request;
    request.movieId = QStringLiteral("bench");
    request.episodeId = episode;
    request.url = url;
    request.kind = url.endsWith(u".mkv") ? SourceKind::mkv : SourceKind::hls;
    return request;
}

// The worst lateness of a 16 ms timer on this thread while it runs.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worstMs_ = std::max(worstMs_, since_.nsecsElapsed() / 1e6 - 16);
            since_.start();
        });
        since_.start();
        timer_.start(16);
    }
    double worstMs() const { return worstMs_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double worstMs_ = 0;
};

struct EngineRun {
    double firstDrawnMs = -1;
    double firstPlayingMs = -1;
    double secondPlayingMs = -1;
    double stallMs = -1;
};

// A new engine in the running program: its first open until drawn (and until playing), the window's stall
// meanwhile, then the next episode's open in the same engine until playing.
EngineRun engineRun(DrawnProbeWindow& shown, const QString& url) {
    EngineRun run;
    shown.drawn = false;
    MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = QStringLiteral("null")});
    std::unique_ptr<QQuickItem> view(engine.buildVideo(shown.window.contentItem()));
    view->setSize(shown.window.size());
    QElapsedTimer timer;
    {
        StallMeter meter;
        timer.start();
        auto opening = engine.open(requestFor(url, QStringLiteral("1")));
        if (waitUntil([&] { return engine.status().state == PlayerState::playing; }, kTimeoutMs))
            run.firstPlayingMs = timer.nsecsElapsed() / 1e6;
        if (waitUntil([&] { return shown.drawn.load(); }, kTimeoutMs))
            run.firstDrawnMs = timer.nsecsElapsed() / 1e6;
        run.stallMs = meter.worstMs();
    }
    waitUntil([] { return false; }, 300);
    timer.start();
    auto next = engine.open(requestFor(url, QStringLiteral("2")));
    waitUntil([&] { return engine.status().state != PlayerState::playing; }, kTimeoutMs);
    if (waitUntil([&] { return engine.status().state == PlayerState::playing; }, kTimeoutMs))
        run.secondPlayingMs = timer.nsecsElapsed() / 1e6;
    view.reset();
    QCoro::waitFor(engine.dispose());
    return run;
}

// The same window while nothing opens, as long as an open took.
double idleStallMs(int forMs) {
    StallMeter meter;
    waitUntil([] { return false; }, forMs);
    return meter.worstMs();
}

// mpv --idle with its window kept open, taking commands over its IPC socket.
class RunningMpv {
public:
    RunningMpv(const QString& roots) {
        socketPath_ = folder_.filePath(QStringLiteral("mpv.sock"));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("mpv"),
                       {QStringLiteral("--idle=yes"), QStringLiteral("--force-window=yes"), QStringLiteral("--no-config"),
                        QStringLiteral("--ao=null"), QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw=yes"),
                        QStringLiteral("--geometry=640x360"), QStringLiteral("--msg-level=all=warn,cplayer=v"),
                        QStringLiteral("--tls-verify=yes"), QStringLiteral("--tls-ca-file=") + roots,
                        QStringLiteral("--input-ipc-server=") + socketPath_});
        waitUntil([&] {
            socket_.connectToServer(socketPath_);
            return socket_.waitForConnected(50);
        }, kTimeoutMs);
    }
    ~RunningMpv() {
        process_.kill();
        process_.waitForFinished();
    }
    bool ready() const { return socket_.state() == QLocalSocket::ConnectedState; }

    // loadfile until the first shown frame; then the file is stopped.
    double firstFrameMs(const QString& url) {
        process_.readAll();
        QElapsedTimer timer;
        timer.start();
        send({QStringLiteral("loadfile"), url});
        const double ms = untilMpvFirstFrame(process_, timer);
        send({QStringLiteral("stop")});
        waitUntil([] { return false; }, 300);
        return ms;
    }

private:
    void send(const QStringList& command) {
        const QJsonObject message{{QStringLiteral("command"), QJsonArray::fromStringList(command)}};
        socket_.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
        socket_.flush();
    }

    QTemporaryDir folder_;
    QString socketPath_;
    QProcess process_;
    QLocalSocket socket_;
};

}  // namespace

int main(int argc, char** argv) {
    prepareDrawing(argc, argv);
    QGuiApplication app(argc, argv);
    QProcess standIn;
    if (!startStandIn(standIn, 47463, 47100)) return 1;
    const QString roots = mediaTlsRootsFile();
    RunningMpv mpv(roots);
    if (!mpv.ready()) {
        std::fprintf(stderr, "bench: mpv --idle did not open its IPC socket\n");
        return 1;
    }
    DrawnProbeWindow shown;
    const QString base = QStringLiteral("https://127.0.0.1:47463/media/");
    const QList<QPair<const char*, QString>> media{{"MKV", base + QStringLiteral("episode.mkv")},
                                                   {"TS HLS", base + QStringLiteral("hls/master.m3u8")},
                                                   {"fMP4 HLS", base + QStringLiteral("hls-fmp4/index.m3u8")}};
    engineRun(shown, media.first().second);  // warms the disk cache, the stand-in's TLS and the roots for both
    mpv.firstFrameMs(media.first().second);

    std::printf("medians of %d interleaved runs, stand-in over TLS, 640 x 360 window (Xvfb, Mesa)\n", kRuns);
    std::printf("%-10s %14s %14s %8s %14s %14s %14s %14s\n", "media", "engine drawn", "mpv loadfile", "ratio",
                "engine stall", "idle stall", "first playing", "second playing");
    for (const auto& [name, url] : media) {
        std::vector<double> drawn, reference, stall, idle, first, second;
        for (int run = 0; run < kRuns; ++run) {
            const EngineRun engine = engineRun(shown, url);
            drawn.push_back(engine.firstDrawnMs);
            first.push_back(engine.firstPlayingMs);
            second.push_back(engine.secondPlayingMs);
            stall.push_back(engine.stallMs);
            idle.push_back(idleStallMs(int(std::max(engine.firstDrawnMs, 100.0))));
            reference.push_back(mpv.firstFrameMs(url));
        }
        std::printf("%-10s %11.1f ms %11.1f ms %7.2f× %11.1f ms %11.1f ms %11.1f ms %11.1f ms\n", name, median(drawn),
                    median(reference), median(drawn) / median(reference), median(stall), median(idle), median(first),
                    median(second));
    }
    standIn.kill();
    standIn.waitForFinished();
    return 0;
}
