// The free catalogue's fallback between sources, against the local stand-in: an episode whose first source is
// a playlist the media host no longer has (404), then the stand-in's HLS stream. Timed: from the engine's
// error on the first source to the engine playing the second, in the full-screen player page (the page's
// reaction, the engine finishing with the failed load, the new load), beside opening that second source
// directly in the same engine, with no page, from the call to playing. Runs alternate; median and 95th
// percentile of each. A run whose page went on past the second source (a late report of the failed load
// taken for the second's failure) is counted apart, not timed. Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as
// the gui tests run.

#include <QtQml/QJSValue>  // before the router, whose header uses it without including it

#include "app/app_router.h"
#include "core/player/mpv_player_engine.h"
#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_player.h"
#include "features/free_hd/free_hd_player_page.h"
#include "features/player/windows/desktop_player_engine_provider.h"

#include "../support/frame_times.h"
#include "../support/stand_in_view.h"
#include "../support/under_xvfb.h"
#include "../support/wait_until.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cstdio>
#include <memory>
#include <optional>

using namespace tavirelo;

namespace {

constexpr int kRuns = 15;
constexpr int kTimeoutMs = 30000;

// The page as the router shows it: on top of a stack, which is what lets its failures count.
const QByteArray kPage = R"(
import QtQuick
import QtQuick.Controls
import Tavirelo
Rectangle {
    property alias loader: loader
    color: "black"
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: StackView { initialItem: FreeHdDesktopPlayerPage {} }
    }
}
)";

// When the engine next reports an error and, after it, playing; nanoseconds of one monotonic timer.
struct EngineMarks {
    QElapsedTimer clock;
    std::optional<qint64> error;
    std::optional<qint64> playing;
    QMetaObject::Connection events;

    explicit EngineMarks(player::PlayerEngine& engine) {
        clock.start();
        events = QObject::connect(&engine, &player::PlayerEngine::event, &engine, [this](const player::PlayerEvent& event) {
            if (std::holds_alternative<player::PlayerError>(event) && !error) error = clock.nsecsElapsed();
            const auto* state = std::get_if<player::PlayerStateChanged>(&event);
            if (state && state->state == player::PlayerState::playing && !playing) playing = clock.nsecsElapsed();
        });
    }
    ~EngineMarks() { QObject::disconnect(events); }
    void reset() { error = playing = std::nullopt; }
};

// The source the loaded page plays; -1 without a page.
int currentIndex(QObject* loader) {
    const auto* stack = loader->property("item").value<QObject*>();
    const auto* page = stack ? stack->property("currentItem").value<QObject*>() : nullptr;
    const auto* state = page ? page->property("state").value<FreeHdPlayerPageState*>() : nullptr;
    return state ? state->currentIndex() : -1;
}

void stop(player::MpvPlayerEngine& engine) {
    QCoro::waitFor(engine.stop());
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    registerAppQmlProviders();
    {
        player::MpvPlayerEngine engine(player::MpvEngineOptions{.audioOutput = QStringLiteral("null")});
        bench::StandInView standIn({player::desktopPlayerEngineProvider.overrideWithValue(&engine)});
        if (!standIn.ok()) return 1;
        ProviderScope& scope = standIn.scope;

        // The episode as the watch page hands it over: its m3u8 sources in answer order, the gone one first.
        const FreeHdPlay play = test::waitForTask(
            scope.read(freeHdRepositoryProvider)->episode(QStringLiteral("tho-con-phieu-luu"), QStringLiteral("2")));
        FreeHdPlayerArgs args{.slug = QStringLiteral("tho-con-phieu-luu"), .episodeKey = QStringLiteral("2"),
                              .title = QStringLiteral("Thỏ Con Phiêu Lưu"), .episodeLabel = play.episode.name};
        for (const FreeHdSource& source : play.sources)
            if (source.kind == FreeHdSourceKind::m3u8) args.sources.append(source);
        if (args.sources.size() < 2) {
            std::printf("the stand-in's episode has fewer than two m3u8 sources\n");
            return 1;
        }

        QObject* root = standIn.show(kPage, QSize(1280, 720));
        QObject* loader = root ? root->property("loader").value<QObject*>() : nullptr;
        if (!loader) return 1;
        EngineMarks marks(engine);

        // The page opens the first source itself; its failure moves the page on to the second. The source
        // that ends up playing, and the time from the first error to playing.
        struct Fallback {
            int index = -1;
            double ms = -1;
        };
        const auto fallback = [&]() -> Fallback {
            marks.reset();
            scope.read(freeHdPlayerHandoffProvider)->put(args);
            loader->setProperty("active", true);
            const bool played = bench::waitUntil([&] { return marks.playing.has_value(); }, kTimeoutMs);
            const int index = currentIndex(loader);
            loader->setProperty("active", false);
            stop(engine);
            if (!played || !marks.error) return {};
            return {index, (*marks.playing - *marks.error) / 1e6};
        };
        // The second source opened in the engine itself, drawing into a bare video item.
        const auto direct = [&]() -> double {
            marks.reset();
            std::unique_ptr<QQuickItem> video(engine.buildVideo(standIn.view.contentItem()));
            video->setSize(standIn.view.size());
            const qint64 openedAt = marks.clock.nsecsElapsed();
            auto opening = engine.open(freeHdPlaybackRequest(args, 1));
            const bool played = bench::waitUntil([&] { return marks.playing.has_value(); }, kTimeoutMs);
            video.reset();
            stop(engine);
            return played ? (*marks.playing - openedAt) / 1e6 : -1;
        };

        fallback();  // warms the disk cache, the stand-in's TLS and the page's types
        direct();
        std::vector<double> fallbacks;
        std::vector<double> directs;
        int attempts = 0;
        int pastSecond = 0;  // runs whose page moved on beyond the second source, which plays
        while (int(fallbacks.size()) < kRuns && attempts < 3 * kRuns) {
            ++attempts;
            const Fallback moved = fallback();
            const double opened = direct();
            if (moved.ms < 0 || opened < 0) {
                std::printf("a run did not reach a source playing within %d ms\n", kTimeoutMs);
                return 1;
            }
            if (moved.index != 1) {
                ++pastSecond;
                continue;
            }
            fallbacks.push_back(moved.ms);
            directs.push_back(opened);
        }
        if (fallbacks.empty()) {
            std::printf("no run played the second source\n");
            return 1;
        }
        const bench::Stats moved = bench::statsOf(fallbacks);
        const bench::Stats opened = bench::statsOf(directs);
        std::printf("Free episode, first source gone (404), second the stand-in's HLS stream; %d runs each, "
                    "1280 x 720 (Xvfb, Mesa), times in ms\n", int(fallbacks.size()));
        bench::print("page: first source's error → second playing", moved, "ms");
        bench::print("engine: second source opened → playing", opened, "ms");
        std::printf("  fallback / direct open: %.2f× the median, %.2f× the 95th percentile\n", moved.p50 / opened.p50,
                    moved.p95 / opened.p95);
        std::printf("  runs in which the page went past the second source (not counted): %d of %d\n", pastSecond,
                    attempts);
    }
    return 0;
}
