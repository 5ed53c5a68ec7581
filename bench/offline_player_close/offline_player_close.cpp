// Closing the Windows offline player page while a downloaded episode plays: how long the UI thread is blocked,
// as the longest time between two turns of its event loop (a 1 ms timer) from the page's removal until the
// episode is released, and how long the removal call itself takes; beside it, in the same run, the longest turn
// while the episode plays on (a frame drawn on this thread: the floor), and the same engine's disposal waited
// for on the UI thread, as a page that let its engine go inline would block. The median of several closes
// each, with the picture drawn into a window on this thread.

#include "core/db/app_database_provider.h"
#include "core/player/mpv_player_engine.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "toolkit/scope/provider_scope.h"

#include "median_time.h"
#include "under_xvfb.h"
#include "wait_until.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavirelo;
using namespace tavirelo::downloads::win;
using tavirelo::bench::median;
using tavirelo::bench::waitUntil;

namespace {

constexpr int kRuns = 7;
constexpr int kTimeoutMs = 30000;

// The longest gap between two turns of the UI thread's event loop while it runs until `done`.
class StallMeter {
public:
    StallMeter() {
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        ticks_.start();
    }
    // The longest gap in milliseconds, the gap still open included.
    double stop() {
        ticks_.stop();
        return std::max(longest_, clock_.nsecsElapsed() - last_) / 1e6;
    }

private:
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

player::PlaybackRequest requestFor(const QString& video) {
    player::PlaybackRequest request;
    request.kind = player::SourceKind::mkv;
    request.url = QUrl::fromLocalFile(video).toString();
    return request;
}

std::unique_ptr<player::MpvPlayerEngine> makeEngine() {
    return std::make_unique<player::MpvPlayerEngine>(
        player::MpvEngineOptions{.audioOutput = QStringLiteral("null"), .localFiles = true});
}

// Plays on `engine` in the window until a second has played.
bool playing(player::DesktopPlayerEngine& engine, std::unique_ptr<QQuickItem>& view, QQuickWindow& window) {
    view.reset(engine.buildVideo(window.contentItem()));
    view->setSize(window.size());
    return waitUntil([&] { return engine.status().positionSec >= 1; }, kTimeoutMs);
}

struct PageClose {
    double callMs = -1;   // the removal call itself
    double stallMs = -1;  // the longest turn until the episode was released
};

PageClose closeThePage(ProviderScope& scope, const QString& video, QQuickWindow& window) {
    bool released = false;
    WinOfflinePlayerPageState page;
    page.start(scope, {.request = requestFor(video), .close = [&released]() -> QCoro::Task<> {
                           released = true;
                           co_return;
                       }, .onPosition = {}});
    std::unique_ptr<QQuickItem> view;
    if (!page.engine() || !playing(*page.engine(), view, window)) return {};
    StallMeter meter;
    meter.start();
    QElapsedTimer call;
    call.start();
    page.leave();
    const double callMs = call.nsecsElapsed() / 1e6;
    view.reset();
    if (!waitUntil([&] { return released; }, kTimeoutMs)) return {};
    return {callMs, meter.stop()};
}

struct InlineDisposal {
    double playingStallMs = -1;  // the longest turn over half a second of playing on, the floor of a frame
    double disposalMs = -1;
};

InlineDisposal disposeInline(const QString& video, QQuickWindow& window) {
    std::unique_ptr<player::MpvPlayerEngine> engine = makeEngine();
    QCoro::Task<> opening = engine->open(requestFor(video));
    std::unique_ptr<QQuickItem> view;
    if (!playing(*engine, view, window)) return {};
    StallMeter meter;
    meter.start();
    QElapsedTimer played;
    played.start();
    waitUntil([&] { return played.elapsed() >= 500; }, kTimeoutMs);
    const double playingStallMs = meter.stop();
    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(engine->dispose());
    engine.reset();
    view.reset();
    return {playingStallMs, timer.nsecsElapsed() / 1e6};
}

}  // namespace

int main(int argc, char** argv) {
    tavirelo::bench::restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, as the page's window draws here
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QTemporaryDir files;
    const QString video = files.filePath(QStringLiteral("tap-1.mkv"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc2=duration=60:size=1280x720:rate=24"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=60"), QStringLiteral("-c:v"),
                  QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("5"), QStringLiteral("-c:a"),
                  QStringLiteral("aac"), video});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "bench: ffmpeg could not make the episode\n");
        return 1;
    }

    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(960, 540);
    window.show();
    waitUntil([&] { return window.isExposed(); }, kTimeoutMs);

    db::AppDatabase database([&files] { return files.filePath(QStringLiteral("tavirelo.sqlite")); });
    ProviderScope scope({db::appDatabaseProvider.overrideWithValue(&database),
                         winOfflineEngineFactoryProvider.overrideWithValue(WinOfflineEngineFactory(
                             []() -> std::unique_ptr<player::DesktopPlayerEngine> { return makeEngine(); }))});

    disposeInline(video, window);  // warms the disk cache and libmpv
    std::vector<double> calls;
    std::vector<double> stalls;
    std::vector<double> playingStalls;
    std::vector<double> inline_;
    for (int run = 0; run < kRuns; ++run) {
        const PageClose closed = closeThePage(scope, video, window);
        calls.push_back(closed.callMs);
        stalls.push_back(closed.stallMs);
        const InlineDisposal disposed = disposeInline(video, window);
        playingStalls.push_back(disposed.playingStallMs);
        inline_.push_back(disposed.disposalMs);
    }
    std::printf("median of %d closes each, 720p MKV with sound playing for 1 s, 960 x 540 window (Xvfb, Mesa)\n", kRuns);
    std::printf("%-58s %8.1f ms\n", "page closes: the removal call", median(calls));
    std::printf("%-58s %8.1f ms\n", "page closes: longest UI-thread turn until released", median(stalls));
    std::printf("%-58s %8.1f ms\n", "playing on: longest UI-thread turn over 0.5 s", median(playingStalls));
    std::printf("%-58s %8.1f ms\n", "engine disposal waited for on the UI thread", median(inline_));
    return 0;
}
