// The narration controller over the libmpv engine on the stand-in's chapter cut in three parts, at double
// speed and without a sound device: the time from the engine reporting the end of part i to part i+1
// reporting its first position, beside a bare MpvPlayer's time from loading the same part to its first
// position, in the same run; medians of every gap and every load.

#include "core/player/media_tls_roots.h"
#include "core/player/mpv_player.h"
#include "features/stories/audio/mpv_story_audio_engine.h"
#include "features/stories/audio/story_audio_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavirelo;

namespace {

constexpr int kRuns = 3;
constexpr int kTimeoutMs = 30000;
const QString kBase = QStringLiteral("https://127.0.0.1:47454/api/v1/stories/audio/tieng-sao-ben-song-huong/");
const QList<QPair<QString, double>> kParts{{QStringLiteral("3-bac-nu-1.mp3"), 4},
                                           {QStringLiteral("3-bac-nu-2.mp3"), 3},
                                           {QStringLiteral("3-bac-nu-3.mp3"), 3}};

// Works on its own copy, so the caller's order stays. An even count gives the upper of the two
// middle values, not their average: six gaps give the fourth smallest. Without values it gives -1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Signals and coroutines on this thread advance only while events are processed here, in slices of
// about 2 ms. The last check after the loop counts a condition that came true in the final slice
// before the timeout.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return done();
}

// Takes the list by value because a coroutine's frame keeps its own copy across suspensions, where
// a reference could dangle. The controller is only pointed to and must outlive the task.
QCoro::Task<> start(StoryAudioController* controller, QList<ChapterAudio> audios) {
    co_await controller->setRate(2.0);
    co_await controller->loadChapter(audios, true, std::nullopt, std::nullopt);
}

// Plays the chapter through and gives the gaps between its parts, in milliseconds.
std::vector<double> partGaps(const QString& roots) {
    ChapterAudio audio;
    audio.voice = QStringLiteral("bac-nu");
    for (int i = 0; i < kParts.size(); ++i) {
        AudioPart part;
        // Part numbers count from 1, while kParts counts from 0.
        part.index = i + 1;
        part.duration = kParts[i].second;
        part.url = kBase + kParts[i].first;
        audio.parts.append(part);
    }
    NoopStoryAudioKeepAlive keepAlive;
    // Stays null until the controller calls the factory below, which hands over ownership and
    // leaves this pointer for connecting to the signals.
    MpvStoryAudioEngine* engine = nullptr;
    StoryAudioController controller(
        [&] {
            auto made = std::make_unique<MpvStoryAudioEngine>(MpvStoryAudioOptions{QStringLiteral("null"), roots});
            engine = made.get();
            return made;
        },
        keepAlive);
    bool ended = false;
    controller.onChapterEnd = [&] { ended = true; };
    std::vector<double> gaps;
    QElapsedTimer sinceEnd;
    bool waitingForNext = false;
    int ends = 0;
    const auto follow = [&] {
        QObject::connect(engine, &StoryAudioEngine::errorOccurred, [](const QString& text) {
            std::fprintf(stderr, "bench: engine error: %s\n", qPrintable(text));
        });
        QObject::connect(engine, &StoryAudioEngine::completedChanged, [&](bool completed) {
            // Only a true report counts as an end, and the last part starts no timer because
            // nothing follows it: three parts give ends 1 and 2 a gap, and end 3 none.
            if (completed && ++ends < kParts.size()) {
                sinceEnd.start();
                waitingForNext = true;
            }
        });
        QObject::connect(engine, &StoryAudioEngine::positionChanged, [&](qint64 micros) {
            // A position of 0 is not playback yet. Clearing the flag afterwards keeps the later
            // positions of the same part from adding more gaps.
            if (waitingForNext && micros > 0) {
                gaps.push_back(sinceEnd.nsecsElapsed() / 1e6);
                waitingForNext = false;
            }
        });
    };
    const QCoro::Task<> started = start(&controller, {audio});
    // The connections need an existing engine, so they wait for the factory to have run.
    waitUntil([&] { return engine != nullptr; });
    follow();
    // On a timeout the gaps measured so far are still returned and enter the median.
    if (!waitUntil([&] { return ended; }))
        std::fprintf(stderr, "bench: the chapter did not end (%d gaps, part %d, %s)\n", int(gaps.size()),
                     int(controller.partIndex()), qPrintable(controller.errorText().value_or(QString())));
    return gaps;
}

// A bare player's time from loading the part to its first position, in milliseconds.
double bareLoad(const QString& url, const QString& roots) {
    // mpv reads no user configuration, decodes no video and plays to a null audio output; idle
    // keeps it running while no file is loaded.
    player::MpvPlayer player({{QStringLiteral("config"), QStringLiteral("no")},
                              {QStringLiteral("vid"), QStringLiteral("no")},
                              {QStringLiteral("vo"), QStringLiteral("null")},
                              {QStringLiteral("ao"), QStringLiteral("null")},
                              {QStringLiteral("idle"), QStringLiteral("yes")},
                              {QStringLiteral("tls-verify"), QStringLiteral("yes")},
                              {QStringLiteral("tls-ca-file"), roots}});
    bool moved = false;
    // Latches on the first position above 0, and is connected before the load so that no report is
    // missed.
    QObject::connect(&player, &player::MpvPlayer::positionChanged, [&](double seconds) { moved = moved || seconds > 0; });
    // Started after the player is built, so its construction is not part of the time.
    QElapsedTimer timer;
    timer.start();
    player.load(url);
    if (!waitUntil([&] { return moved; }))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The benchmark's binary sits two folders below the build folder.
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    QProcess standIn;
    standIn.start(build.filePath(QStringLiteral("devserver/tavirelo-devserver")),
                  {QStringLiteral("--https-port"), QStringLiteral("47454"), QStringLiteral("--http-port"),
                   QStringLiteral("47091")});
    if (!standIn.waitForReadyRead(30000)) {
        std::fprintf(stderr, "bench: the stand-in did not start: %s\n", qPrintable(standIn.readAllStandardError()));
        return 1;
    }
    const QString roots = player::mediaTlsRootsFile();
    std::vector<double> gaps;
    std::vector<double> loads;
    // Chapter and bare loads alternate, so a drift of the machine touches both.
    for (int run = 0; run < kRuns; ++run) {
        const std::vector<double> chapter = partGaps(roots);
        gaps.insert(gaps.end(), chapter.begin(), chapter.end());
        // Starts at 1 because no gap leads into the first part: three runs give six loads beside
        // at most six gaps.
        for (int i = 1; i < kParts.size(); ++i)
            loads.push_back(bareLoad(kBase + kParts[i].first, roots));
    }
    std::printf("part gap (end of part i to part i+1 playing): median %.1f ms over %d gaps\n", median(gaps),
                int(gaps.size()));
    std::printf("reference, bare MpvPlayer load to first position of the same parts: median %.1f ms over %d loads\n",
                median(loads), int(loads.size()));
    standIn.terminate();
    standIn.waitForFinished(5000);
    return 0;
}
