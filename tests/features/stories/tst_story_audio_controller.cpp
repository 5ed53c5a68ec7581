// The narration controller over a scripted engine: parts played one after another, seeks across part
// borders, skips in the chapter's time, voice switches at the same place, stale and disposed opens, the
// sleep timer on the injected clock, failures (a missing sound device told apart), seeks and voices chosen
// while a part loads, and the end of the chapter.

#include "fake_story_audio_engine.h"
#include "features/stories/audio/story_audio_controller.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using tavirelo::test::FakeStoryAudioEngine;
using tavirelo::test::waitForTask;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// Lengths are in seconds, and a length of 0 stands for a part whose length isn't known. Part
// indexes count from 1 but the addresses from 0, so the address number matches the controller's
// partIndex(): the third part has index 3, ends in "2.m4a" and is reported as partIndex() 2.
ChapterAudio recording(const QString& voice, const QList<double>& lengths, double duration = 0) {
    ChapterAudio audio;
    audio.voice = voice;
    audio.name = voice.toUpper();
    audio.duration = duration;
    for (int i = 0; i < lengths.size(); ++i) {
        AudioPart part;
        part.index = i + 1;
        part.duration = lengths[i];
        part.url = u"https://media.example/%1/%2.m4a"_s.arg(voice).arg(i);
        audio.parts.append(part);
    }
    return audio;
}

// The clock and the keep-alive are declared before the controller that is given references to
// them, so they are built first and destroyed after it. The same goes for the fields the engine
// factory reads through `this`; keep that order when adding one.
struct Probe {
    VirtualClock clock;
    NoopStoryAudioKeepAlive keepAlive;
    int enginesMade = 0;
    // Becomes null by itself once the controller has let the engine be destroyed, which is how the
    // dispose test sees that it's gone.
    QPointer<FakeStoryAudioEngine> engine;
    bool failFactory = false;
    // Copied into an engine when it is made. For an engine that already exists, set
    // `engine->holdOpens` instead; changing this one has no effect on it.
    bool holdOpens = false;
    // Handed to every engine the factory makes, so the record can still be read after an engine is
    // gone.
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    StoryAudioController controller{[this]() -> std::unique_ptr<StoryAudioEngine> {
                                        // Counted before the factory can throw, so a failed
                                        // attempt counts too.
                                        ++enginesMade;
                                        if (failFactory)
                                            throw std::runtime_error("no libmpv");
                                        auto made = std::make_unique<FakeStoryAudioEngine>();
                                        made->holdOpens = holdOpens;
                                        made->calls = calls;
                                        // The plain pointer is taken before ownership moves to the
                                        // controller with the return.
                                        engine = made.get();
                                        return made;
                                    },
                                    keepAlive, player::SessionClock(clock, clock)};
    int notifications = 0;
    int chapterEnds = 0;

    Probe() {
        QObject::connect(&controller, &StoryAudioController::changed, [this] { ++notifications; });
        controller.onChapterEnd = [this] { ++chapterEnds; };
    }
    // Loads the recordings and plays the chapter from its start.
    void play(const QList<ChapterAudio>& audios) {
        // The engine must not hold its opens here, or the wait would not end. A QVERIFY that fails
        // in this helper records the failure and leaves the helper only; the calling test goes on.
        waitForTask(controller.loadChapter(audios, true, std::nullopt, std::nullopt));
        QVERIFY(controller.playing());
    }
    // With no calls yet the index is -1, for which value() gives an empty string instead of
    // asserting.
    QString lastCall() const { return calls->value(calls->size() - 1); }
};

}  // namespace

// Each test builds its own Probe, so nothing carries over between them. Time for the sleep timer
// moves only when a test advances the virtual clock.
class TestStoryAudioController : public QObject {
    Q_OBJECT

private slots:
    void seeksAcrossPartsWhilePlaying() {
        Probe probe;
        probe.play({recording(u"nu"_s, {600, 600, 600})});
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/0.m4a 1 0"_s);
        waitForTask(probe.controller.seekTo(seconds(1300)));
        // 1300 s is two parts of 600 s and 100 s into the third; the fake logs milliseconds, hence
        // 100000.
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/2.m4a 1 100000"_s);
        QCOMPARE(probe.controller.partIndex(), 2);
        QCOMPARE(probe.controller.position(), 1300'000);
        QVERIFY(probe.controller.playing());
        // Within the loaded part: a seek on the engine, no new open.
        waitForTask(probe.controller.seekTo(seconds(1250)));
        // The loaded part starts at 1200 s, so 1250 s is 50 s into it.
        QCOMPARE(probe.lastCall(), u"seek 50000"_s);
        // Beyond the chapter: held at its total.
        waitForTask(probe.controller.seekTo(seconds(5000)));
        // The chapter lasts 1800 s, so 5000 s becomes 1800 s: the end of the third part, 600 s
        // into it, and not the start of a part that doesn't exist.
        QCOMPARE(probe.lastCall(), u"seek 600000"_s);
    }

    // 1100 s is 500 s past the first part. The second has length 0, so there is no telling where
    // it ends, and the seek stays in it with all 500 s even though a third part follows.
    void aPartOfUnknownLengthKeepsTheOverflow() {
        Probe probe;
        waitForTask(probe.controller.loadChapter({recording(u"nu"_s, {600, 0, 600})}, false, std::nullopt, std::nullopt));
        waitForTask(probe.controller.seekTo(seconds(1100)));
        QCOMPARE(probe.controller.partIndex(), 1);
        QCOMPARE(probe.controller.partPosition(), 500'000);
        QCOMPARE(probe.enginesMade, 0);  // paused: nothing opens until play
        // The place chosen while paused is kept and becomes the start of the first open.
        waitForTask(probe.controller.togglePlay());
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/1.m4a 1 500000"_s);
    }

    void skipsBackAcrossAPartBorder() {
        Probe probe;
        probe.play({recording(u"nu"_s, {600, 600})});
        waitForTask(probe.controller.seekTo(seconds(605)));
        // The engine reports places within its part: 5 s into the second part is 605 s of the
        // chapter. Going back 15 s gives 590 s, which lies in the first part, so that part is
        // opened.
        probe.engine->sendPosition(5000);
        waitForTask(probe.controller.seekBy(seconds(-15)));
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/0.m4a 1 590000"_s);
        QCOMPARE(probe.controller.position(), 590'000);
    }

    void totalGrowsWithTheLengthsTheEngineReports() {
        Probe probe;
        probe.play({recording(u"nu"_s, {0, 0})});
        QCOMPARE(probe.controller.total(), 0);
        // Only the loaded part gets a length; the other one still counts as 0, so the total is
        // 42.5 s.
        probe.engine->sendDuration(42'500);
        QCOMPARE(probe.controller.total(), 42'500);
    }

    // Switching at 12:34 continues the new voice at 12:34 whatever its cut; a shorter recording keeps the
    // excess in its last part. The switch while playing opens at once; the voice playing already does nothing.
    void switchesVoiceAtTheSamePlace() {
        Probe probe;
        probe.play({recording(u"nu"_s, {500, 500}), recording(u"nam"_s, {300, 300, 300}), recording(u"ngan"_s, {400})});
        waitForTask(probe.controller.seekTo(seconds(754)));
        QCOMPARE(probe.controller.position(), 754'000);
        waitForTask(probe.controller.selectVoice(u"nam"_s));
        QCOMPARE(probe.controller.currentAudio()->voice, u"nam"_s);
        // 754 s was 500 + 254 in the old voice and is 300 + 300 + 154 in this one.
        QCOMPARE(probe.lastCall(), u"open https://media.example/nam/2.m4a 1 154000"_s);
        QCOMPARE(probe.controller.position(), 754'000);
        // The number of calls is compared because a repeated open at the same place would leave
        // the last call looking the same.
        const int calls = probe.calls->size();
        waitForTask(probe.controller.selectVoice(u"nam"_s));
        QCOMPARE(probe.calls->size(), calls);
        waitForTask(probe.controller.selectVoice(u"ngan"_s));
        // This recording is 400 s long, yet the open asks for 754 s: a voice switch doesn't cut
        // the place down to the total as a seek does.
        QCOMPARE(probe.lastCall(), u"open https://media.example/ngan/0.m4a 1 754000"_s);
    }

    void playsThePartsOneAfterAnotherAndReportsTheEndOnce() {
        Probe probe;
        probe.play({recording(u"nu"_s, {10, 10})});
        probe.engine->sendCompleted(true);
        QTRY_COMPARE(probe.lastCall(), u"open https://media.example/nu/1.m4a 1 0"_s);
        // The next part must be ready before its end is sent, since an end reported during loading
        // is ignored.
        QTRY_VERIFY(probe.controller.ready());
        QVERIFY(probe.controller.onLastPart());
        probe.engine->sendCompleted(true);
        QCOMPARE(probe.chapterEnds, 1);
        // After the end the controller stays on the last part, at its start, with nothing loaded.
        // That is why a second completion isn't reported and the next play has to open the part
        // again.
        QVERIFY(!probe.controller.playing() && !probe.controller.ready());
        QCOMPARE(probe.controller.partIndex(), 1);
        QCOMPARE(probe.controller.partPosition(), 0);
        probe.engine->sendCompleted(false);
        probe.engine->sendCompleted(true);
        QCOMPARE(probe.chapterEnds, 1);
        // Play afterwards starts the last part again.
        waitForTask(probe.controller.togglePlay());
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/1.m4a 1 0"_s);
    }

    // An open still in flight when a newer one starts, or when the part ends meanwhile, changes nothing.
    void staleOpensAreDropped() {
        Probe probe;
        probe.holdOpens = true;
        // Run detached because the open is held: waiting for the load here would never return.
        runDetached(probe.controller.loadChapter({recording(u"nu"_s, {600, 600})}, true, std::nullopt, std::nullopt));
        QVERIFY(probe.controller.loading());
        probe.engine->sendCompleted(true);  // while loading: no advance
        QCOMPARE(probe.calls->size(), 2);  // the rate, then the open
        // The newer load doesn't play, so it opens nothing itself. When the first open returns it
        // must not make the controller ready or playing, nor bring back the old voice.
        runDetached(probe.controller.loadChapter({recording(u"nam"_s, {600})}, false, std::nullopt, std::nullopt));
        probe.engine->release();
        QCoreApplication::processEvents();  // the released opens resume through a queued signal
        QVERIFY(!probe.controller.ready());
        QVERIFY(!probe.controller.playing());
        QCOMPARE(probe.controller.currentAudio()->voice, u"nam"_s);
    }

    void nothingHappensAfterDispose() {
        Probe probe;
        probe.holdOpens = true;
        runDetached(probe.controller.loadChapter({recording(u"nu"_s, {600})}, true, std::nullopt, std::nullopt));
        const int notified = probe.notifications;
        probe.controller.dispose();  // the engine lets the open in flight return, late
        QCOMPARE(probe.lastCall(), u"dispose"_s);
        QCOMPARE(probe.notifications, notified);
        // The engine outlives the call to dispose() while its open returns through the event loop,
        // so its end is waited for.
        QTRY_VERIFY(!probe.engine);
        waitForTask(probe.controller.loadChapter({recording(u"nu"_s, {600})}, true, std::nullopt, std::nullopt));
        waitForTask(probe.controller.togglePlay());
        probe.controller.setSleepTimer(15);
        // A load, a play and a sleep timer after dispose make no second engine, add no call and
        // notify nobody.
        QCOMPARE(probe.enginesMade, 1);
        QCOMPARE(probe.lastCall(), u"dispose"_s);
        QCOMPARE(probe.notifications, notified);
    }

    void sleepTimerPausesOnlyWhatPlays() {
        Probe probe;
        probe.play({recording(u"nu"_s, {3600})});
        probe.controller.setSleepTimer(15);
        probe.clock.advance(minutes(14) + seconds(30));
        QCOMPARE(probe.controller.sleepLeftMs(), 30'000);
        // Had the first timer kept running, it would fire 30 s from here; the next 14 minutes
        // passing without a pause show it was replaced.
        probe.controller.setSleepTimer(15);  // again: the full length
        probe.clock.advance(minutes(14));
        // Gives the length chosen, not the time left, which sleepLeftMs() tells.
        QCOMPARE(probe.controller.sleepMinutes(), 15);
        probe.clock.advance(minutes(1));
        QVERIFY(!probe.controller.sleepMinutes() && !probe.controller.sleepEnd());
        QTRY_COMPARE(probe.lastCall(), u"pause"_s);

        // Paused when it fires: nothing is paused, the state clears.
        probe.engine->sendPlaying(false);
        probe.controller.setSleepTimer(15);
        const int calls = probe.calls->size();
        probe.clock.advance(minutes(15));
        QVERIFY(!probe.controller.sleepMinutes());
        QCOMPARE(probe.calls->size(), calls);
        probe.controller.setSleepTimer(30);
        probe.controller.setSleepTimer(std::nullopt);
        // Covers both replacing a timer and clearing it: neither leaves one behind on the clock.
        QCOMPARE(probe.clock.activeTimers(), 0);
    }

    void failuresShowTheErrorAndRetryReopens() {
        Probe probe;
        probe.play({recording(u"nu"_s, {600, 600})});
        waitForTask(probe.controller.seekTo(seconds(700)));
        // The fake reads this flag when an open starts, so it is set before the retry.
        probe.engine->failOpens = true;
        waitForTask(probe.controller.retry());
        QCOMPARE(probe.controller.errorText(), StoryAudioController::kPlayFailed);
        QVERIFY(!probe.controller.loading() && !probe.controller.playing());
        probe.engine->failOpens = false;
        waitForTask(probe.controller.togglePlay());
        // The failure kept the place: 700 s is 100 s into the second part. Play opens it again,
        // since nothing is loaded, and clears the error.
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/1.m4a 1 100000"_s);
        QVERIFY(!probe.controller.errorText());
        probe.engine->sendError(u"tcp: Connection reset"_s);
        // The engine's own text isn't shown; the controller puts its fixed message in its place.
        QCOMPARE(probe.controller.errorText(), StoryAudioController::kPlayFailed);
        QVERIFY(!probe.controller.playing());
    }

    // No sound device: a message of its own, not the network's, whether the open or the playing part meets it.
    void withoutASoundDeviceTheMessageSaysSo() {
        Probe probe;
        probe.play({recording(u"nu"_s, {600})});
        probe.engine->sendError(u"Could not open/initialize audio device -> no sound."_s);
        // Sent after a general error on purpose: the message about the device has to replace the
        // one already set.
        probe.engine->sendAudioOutputFailed();
        QCOMPARE(probe.controller.errorText(), StoryAudioController::kNoSoundDevice);
        QVERIFY(!probe.controller.playing());
        probe.engine->noSoundDevice = true;
        // Now the open itself throws StoryAudioOutputFailure, the other way to the same message.
        waitForTask(probe.controller.retry());
        QCOMPARE(probe.controller.errorText(), StoryAudioController::kNoSoundDevice);
        QVERIFY(!probe.controller.loading() && !probe.controller.playing());
    }

    // A seek while a part loads opens the part it lands in; the load it replaced changes nothing when it returns.
    void aSeekWhileLoadingOpensItsTarget() {
        Probe probe;
        probe.holdOpens = true;
        runDetached(probe.controller.loadChapter({recording(u"nu"_s, {600, 600})}, true, std::nullopt, std::nullopt));
        QVERIFY(probe.controller.loading());
        // Lets the seek's open finish at once, while the first open, already waiting, stays held
        // until release().
        probe.engine->holdOpens = false;
        waitForTask(probe.controller.seekTo(seconds(700)));
        QCOMPARE(probe.lastCall(), u"open https://media.example/nu/1.m4a 1 100000"_s);
        probe.engine->release();
        QCoreApplication::processEvents();
        QVERIFY(probe.controller.ready() && probe.controller.playing());
        QCOMPARE(probe.controller.partIndex(), 1);
        QCOMPARE(probe.controller.position(), 700'000);
    }

    // A voice chosen while a part loads: the load is let go and paused, nothing stays busy, play opens the
    // chosen voice.
    void aVoiceChosenWhileLoadingLeavesNothingBusy() {
        Probe probe;
        probe.holdOpens = true;
        runDetached(probe.controller.loadChapter({recording(u"nu"_s, {600}), recording(u"nam"_s, {600})}, true,
                                                 std::nullopt, std::nullopt));
        QVERIFY(probe.controller.loading());
        waitForTask(probe.controller.selectVoice(u"nam"_s));
        QVERIFY(!probe.controller.loading() && !probe.controller.playing());
        // The new voice isn't opened yet; the open follows only with the next play.
        QCOMPARE(probe.lastCall(), u"pause"_s);
        probe.engine->holdOpens = false;
        waitForTask(probe.controller.togglePlay());
        QCOMPARE(probe.lastCall(), u"open https://media.example/nam/0.m4a 1 0"_s);
        // The old voice's open returns only now, after the chosen one plays, and must not disturb
        // it.
        probe.engine->release();
        QCoreApplication::processEvents();
        QVERIFY(probe.controller.playing());
        QCOMPARE(probe.controller.currentAudio()->voice, u"nam"_s);
    }

    void anEngineThatCannotBeMade() {
        Probe probe;
        probe.failFactory = true;
        // The factory's exception ends up as an error text; the load itself completes without
        // throwing.
        waitForTask(probe.controller.loadChapter({recording(u"nu"_s, {600})}, true, std::nullopt, std::nullopt));
        QCOMPARE(probe.controller.errorText(), StoryAudioController::kNoPlayer);
        probe.failFactory = false;
        waitForTask(probe.controller.togglePlay());  // tried again
        QCOMPARE(probe.enginesMade, 2);
        QVERIFY(probe.controller.playing());
    }

    void aNewEngineTakesTheRate() {
        Probe probe;
        waitForTask(probe.controller.setRate(1.5));
        QCOMPARE(probe.enginesMade, 0);
        probe.play({recording(u"nu"_s, {600})});
        // A rate set before there is an engine is remembered and given to it first, ahead of the
        // open.
        QCOMPARE(probe.calls->first(), u"rate 1.5"_s);
        waitForTask(probe.controller.setRate(2));
        QCOMPARE(probe.lastCall(), u"rate 2"_s);
    }

    void withoutRecordingsNothingPlays() {
        Probe probe;
        // A voice with no parts. It can't become the current recording, so play, seek and voice
        // choice find nothing to act on and no engine is made.
        ChapterAudio silent;
        silent.voice = u"nu"_s;
        waitForTask(probe.controller.loadChapter({silent}, true, std::nullopt, std::nullopt));
        waitForTask(probe.controller.togglePlay());
        waitForTask(probe.controller.seekTo(seconds(10)));
        waitForTask(probe.controller.selectVoice(u"nu"_s));
        QVERIFY(!probe.controller.currentAudio());
        QCOMPARE(probe.enginesMade, 0);
        QCOMPARE(probe.controller.total(), 0);
    }
};

// Runs with a QCoreApplication and no GUI; the event loop is needed for the queued signals and the
// QTRY waits.
QTEST_GUILESS_MAIN(TestStoryAudioController)
#include "tst_story_audio_controller.moc"
