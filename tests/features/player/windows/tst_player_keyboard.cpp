// The player screen's keys over a recording screen and engine: held keys, the table's rows and their edge
// cases, Esc's order, the up-next card, the guards; the subtitle keys against the real style controller on a
// database file (chain, flash, one re-application after a burst, dispose, failures); and the application
// filter that sees keys before the focused view.

#include "core/db/app_database_provider.h"
#include "core/player/subtitle_style_store.h"
#include "fake_desktop_engine.h"
#include "features/player/windows/player_key_filter.h"
#include "features/player/windows/player_keyboard.h"
#include "refused_writes.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// The screen as the keyboard sees it: flags the test sets, every action recorded by name.
class FakeKeyTarget final : public PlayerKeyTarget {
public:
    // Mutable because engine() is const in the interface and still has to hand out an engine that
    // can be changed.
    mutable test::FakeDesktopEngine player;
    // Set by init() to the scope with the test database. One row sets it back to null to show that
    // the subtitle keys are then left alone.
    ProviderScope* scope = nullptr;
    // This flag and the next one guard the whole keyboard; both start true so that the other tests
    // get past them.
    bool mounted = true;
    bool routeCurrent = true;
    int seekStepSec = 10;
    // From here down to networkPanel the flags start off, so a fresh target has nothing for Esc to
    // close and no episode to go to.
    bool upNextPending = false;
    bool nextEpisode = false;
    bool selectsEpisodes = false;
    QList<PlayerEpisodeItem> episodeList;
    std::optional<QString> currentId;
    bool listOpen = false;
    bool episodePanel = false;
    bool subtitlePanel = false;
    bool minimizable = false;
    bool fullscreen = false;
    bool networkPanel = false;
    // On by default, so the subtitle keys work unless a row turns them off.
    bool styles = true;
    // Screen actions only; the engine keeps its own list. The order between an engine call and a
    // screen call can therefore not be read from them.
    QStringList calls;
    QStringList flashes;  // every text set; "" for a cleared flash

    bool isMounted() const override { return mounted; }
    bool isRouteCurrent() const override { return routeCurrent; }
    ProviderScope* providerScope() const override { return scope; }
    DesktopPlayerEngine& engine() const override { return player; }
    int gestureSeekStepSec() const override { return seekStepSec; }
    bool isUpNextPending() const override { return upNextPending; }
    // Like the other actions here, it records and changes no flag. The card stays pending, so a
    // second Enter in the same test finds it again.
    void upNextPlayNow() override { calls << u"upNextPlayNow"_s; }
    void upNextCancel() override { calls << u"upNextCancel"_s; }
    bool hasNextEpisode() const override { return nextEpisode; }
    void playNextEpisode() override { calls << u"playNextEpisode"_s; }
    bool canSelectEpisode() const override { return selectsEpisodes; }
    QList<PlayerEpisodeItem> episodes() const override { return episodeList; }
    std::optional<QString> currentEpisodeId() const override { return currentId; }
    // The argument becomes part of the entry, so comparing the list also checks which episode was
    // meant.
    void selectEpisode(const QString& episodeId) override { calls << u"selectEpisode "_s + episodeId; }
    void stepVolume(int steps) override { calls << u"stepVolume %1"_s.arg(steps); }
    void toggleFullscreen() override { calls << u"toggleFullscreen"_s; }
    void poke() override { calls << u"poke"_s; }
    bool isListOpen() const override { return listOpen; }
    void closeList() override { calls << u"closeList"_s; }
    bool isEpisodePanelOpen() const override { return episodePanel; }
    void closeEpisodePanel() override { calls << u"closeEpisodePanel"_s; }
    bool isSubtitlePanelOpen() const override { return subtitlePanel; }
    void closeSubtitlePanel() override { calls << u"closeSubtitlePanel"_s; }
    bool canMinimize() const override { return minimizable; }
    void minimize() override { calls << u"minimize"_s; }
    bool isFullscreen() const override { return fullscreen; }
    void exitFullscreen() override { calls << u"exitFullscreen"_s; }
    bool isNetworkPanelOpen() const override { return networkPanel; }
    void closeNetworkPanel() override { calls << u"closeNetworkPanel"_s; }
    bool canStyleSubtitles() const override { return styles; }
    // A cleared flash and an empty text both end up as "" and cannot be told apart in the list.
    void setSubtitleFlash(const std::optional<QString>& text) override { flashes << text.value_or(QString()); }
    void runSubtitlePanelClosed() override { calls << u"subtitlePanelClosed"_s; }
};

using Setup = std::function<void(FakeKeyTarget&)>;

AudioTrackInfo track(const QString& id) {
    AudioTrackInfo info;
    info.id = id;
    return info;
}

// A first press: the repeat and release flags keep their defaults.
PlayerKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {.key = key, .modifiers = modifiers};
}
PlayerKeyEvent repeat(int key) { return {.key = key, .isRepeat = true}; }

}  // namespace

// Makes Setup known to Qt's meta-type system, so that a data column can hold a function that
// prepares the target for its row. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Setup)

class TestPlayerKeyboard : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Each member may use the ones declared above it: the scope uses the database, and the
    // keyboard the target and the clock. If cleanup() did not run, the reverse order of
    // destruction would still be right.
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<ProviderScope> scope_;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<FakeKeyTarget> target_;
    std::unique_ptr<PlayerKeyboard> keyboard_;
    // What the lookup of the previous episode was asked and answers.
    QStringList lookups_;
    // The answer the injected lookup gives. The keyboard does not search the list itself, so a
    // test sets this to decide whether there is a previous episode.
    std::optional<QString> previousEpisode_;

    QString file() const { return dir_.filePath(u"tavirelo.sqlite"_s); }
    // The value the controller holds in memory. It can differ from the one in the file, which the
    // tests read through SubtitleStyleStore.
    SubtitleStyle published() { return scope_->read(subtitleStyleProvider).value(); }
    void store(const SubtitleStyle& style) { waitForTask(scope_->notifier(subtitleStyleProvider)->set(style)); }
    // The flash that the queued subtitle keys end with (their writes end on the database's thread).
    void waitForFlashes(int count) { QTRY_COMPARE(target_->flashes.size(), count); }

private slots:
    // Runs before each test and before each row of data, so a row never sees the flags, calls or
    // stored style of the one before it.
    void init() {
        QVERIFY(dir_.isValid());
        // The directory is shared by all tests, so the file of the last one has to go. This needs
        // the database to be closed, which cleanup() has done.
        QFile::remove(file());
        // The path is worked out now and captured by value, so the callback does not reach back
        // into the test object.
        db_ = std::make_unique<db::AppDatabase>([path = file()] { return path; });
        scope_ = std::make_unique<ProviderScope>(
            std::initializer_list<ProviderOverride>{db::appDatabaseProvider.overrideWithValue(db_.get())});
        // Time moves only when a test calls advance(), so the delays are exact. Database writes
        // still take real time, which is why the tests wait for flashes before they move the
        // clock.
        clock_ = std::make_unique<VirtualClock>();
        target_ = std::make_unique<FakeKeyTarget>();
        target_->scope = scope_.get();
        lookups_.clear();
        previousEpisode_.reset();
        // The lookup notes the current id and the number of episodes it was given, such as "e2 of
        // 2", then returns the prepared answer.
        keyboard_ = std::make_unique<PlayerKeyboard>(
            *target_, *clock_,
            [this](const QList<PlayerEpisodeItem>& episodes, const std::optional<QString>& current) {
                lookups_ << u"%1 of %2"_s.arg(current.value_or(u"none"_s)).arg(episodes.size());
                return previousEpisode_;
            });
    }
    // The reverse of the order in init(): the keyboard goes first because it refers to the target
    // and the clock, and the database last because the scope was given its address.
    void cleanup() {
        keyboard_.reset();
        target_.reset();
        clock_.reset();
        scope_.reset();
        db_.reset();
    }

    void aHeldArrowSeeksOnEveryRepeatAHeldSpaceTogglesOnce() {
        // One press and two repeats make three seeks of 10 s.
        QVERIFY(keyboard_->handle(press(Qt::Key_Right)));
        QVERIFY(keyboard_->handle(repeat(Qt::Key_Right)));
        QVERIFY(keyboard_->handle(repeat(Qt::Key_Right)));
        QCOMPARE(target_->player.calls, QStringList(3, u"seekBy 10"_s));
        target_->player.calls.clear();
        QVERIFY(keyboard_->handle(press(Qt::Key_Space)));
        // The repeats are still taken, so no focused control acts on the held key either.
        QVERIFY(keyboard_->handle(repeat(Qt::Key_Space)));
        QVERIFY(keyboard_->handle(repeat(Qt::Key_Space)));
        // The release is not taken and adds no second toggle, so the engine has a single call for
        // the whole hold.
        QVERIFY(!keyboard_->handle({.key = Qt::Key_Space, .isRelease = true}));
        QCOMPARE(target_->player.calls, QStringList{u"playOrPause"_s});
    }

    // In rows that are not handled both lists are empty: a key that is passed on must leave no
    // trace, not even a poke.
    void keys_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("engineCalls");
        QTest::addColumn<QStringList>("screenCalls");  // a handled key ends with "poke"
        const Setup none = [](FakeKeyTarget&) {};
        // Edits the status of the fake engine, since End reads the duration from there.
        const auto duration = [](double seconds) {
            return Setup([seconds](FakeKeyTarget& t) { t.player.edit([&](auto& s) { s.durationSec = seconds; }); });
        };
        // Two tracks, ja and then vi. An empty optional means that the engine names no current
        // track.
        const auto tracks = [](std::optional<QString> current) {
            return Setup([current](FakeKeyTarget& t) {
                t.player.edit([&](auto& s) {
                    s.audioTracks = {track(u"ja"_s), track(u"vi"_s)};
                    s.audioTrackId = current;
                });
            });
        };
        const QStringList poke{u"poke"_s};
        // A step of 30 instead of the default 10 tells the two kinds of seek apart: J follows the
        // step, while ← in the next row still moves 10 s.
        QTest::newRow("J with a step of 30") << Setup([](auto& t) { t.seekStepSec = 30; }) << int(Qt::Key_J) << true
                                             << QStringList{u"seekBy -30"_s} << poke;
        QTest::newRow("← with a step of 30") << Setup([](auto& t) { t.seekStepSec = 30; }) << int(Qt::Key_Left) << true
                                             << QStringList{u"seekBy -10"_s} << poke;
        QTest::newRow("Home") << none << int(Qt::Key_Home) << true << QStringList{u"seekTo 0"_s} << poke;
        // Without a duration there is no end to seek to, so the key is passed on.
        QTest::newRow("End, unknown duration") << none << int(Qt::Key_End) << false << QStringList() << QStringList();
        // End goes to one second before the end. Here 0.5 - 1 would be negative, so the target is
        // limited to 0; in the next row 1500 - 1 gives 1499.
        QTest::newRow("End, 0.5 s") << duration(0.5) << int(Qt::Key_End) << true << QStringList{u"seekTo 0"_s} << poke;
        QTest::newRow("End, 1,500 s") << duration(1500) << int(Qt::Key_End) << true << QStringList{u"seekTo 1499"_s}
                                      << poke;
        // The volume goes through the screen and not straight to the engine, so the engine list
        // stays empty.
        QTest::newRow("↑") << none << int(Qt::Key_Up) << true << QStringList() << QStringList{u"stepVolume 1"_s, u"poke"_s};
        QTest::newRow("↓") << none << int(Qt::Key_Down) << true << QStringList()
                           << QStringList{u"stepVolume -1"_s, u"poke"_s};
        QTest::newRow("N") << Setup([](auto& t) { t.nextEpisode = true; }) << int(Qt::Key_N) << true << QStringList()
                           << QStringList{u"playNextEpisode"_s, u"poke"_s};
        // No next episode is offered here, so N is passed on instead of being swallowed.
        QTest::newRow("N, a title but no action") << none << int(Qt::Key_N) << false << QStringList() << QStringList();
        QTest::newRow("F") << none << int(Qt::Key_F) << true << QStringList()
                           << QStringList{u"toggleFullscreen"_s, u"poke"_s};
        // M sends the opposite of the muted flag in the status, so the next row, which starts
        // muted, expects false.
        QTest::newRow("M") << none << int(Qt::Key_M) << true << QStringList{u"setMuted true"_s} << poke;
        QTest::newRow("M, muted") << Setup([](auto& t) { t.player.edit([](auto& s) { s.muted = true; }); })
                                  << int(Qt::Key_M) << true << QStringList{u"setMuted false"_s} << poke;
        QTest::newRow("A, the next track") << tracks(u"ja"_s) << int(Qt::Key_A) << true
                                           << QStringList{u"selectAudioTrack vi"_s} << poke;
        // The choice wraps: after vi, the last track, comes ja again.
        QTest::newRow("A, after the last") << tracks(u"vi"_s) << int(Qt::Key_A) << true
                                           << QStringList{u"selectAudioTrack ja"_s} << poke;
        // With no current track the first one is chosen, rather than nothing.
        QTest::newRow("A, none current") << tracks(std::nullopt) << int(Qt::Key_A) << true
                                         << QStringList{u"selectAudioTrack ja"_s} << poke;
        // The key is still taken and brings up the controls, but the engine gets no call. S
        // without subtitles behaves in the same way.
        QTest::newRow("A, no tracks") << none << int(Qt::Key_A) << true << QStringList() << poke;
        QTest::newRow("S") << Setup([](auto& t) { t.player.edit([](auto& s) { s.hasSubtitles = true; }); })
                           << int(Qt::Key_S) << true << QStringList{u"setSubtitlesEnabled false"_s} << poke;
        QTest::newRow("S, no subtitles") << none << int(Qt::Key_S) << true << QStringList() << poke;
        QTest::newRow("Esc, nothing to close") << none << int(Qt::Key_Escape) << false << QStringList() << QStringList();
        // With five flags set only the list closes. It is the one handled row without a poke, and
        // it comes even before the pending up-next card.
        QTest::newRow("Esc, an open list only")
            << Setup([](auto& t) { t.listOpen = t.episodePanel = t.minimizable = t.fullscreen = t.upNextPending = true; })
            << int(Qt::Key_Escape) << true << QStringList() << QStringList{u"closeList"_s};
        // In this and the next rows more than one flag is set and just one close is expected: a
        // single Esc closes one thing, and the order decides which.
        QTest::newRow("Esc, the episode panel first")
            << Setup([](auto& t) { t.episodePanel = t.subtitlePanel = t.minimizable = true; }) << int(Qt::Key_Escape)
            << true << QStringList() << QStringList{u"closeEpisodePanel"_s, u"poke"_s};
        QTest::newRow("Esc, the subtitle panel before the network panel")
            << Setup([](auto& t) { t.subtitlePanel = t.networkPanel = true; }) << int(Qt::Key_Escape) << true
            << QStringList() << QStringList{u"closeSubtitlePanel"_s, u"poke"_s};
        // Where the player can be minimised, Esc does that and leaves the full-screen flag to the
        // screen.
        QTest::newRow("Esc, minimising before leaving full screen")
            << Setup([](auto& t) { t.minimizable = t.fullscreen = true; }) << int(Qt::Key_Escape) << true
            << QStringList() << QStringList{u"minimize"_s, u"poke"_s};
        QTest::newRow("Esc, full screen before the network panel")
            << Setup([](auto& t) { t.fullscreen = t.networkPanel = true; }) << int(Qt::Key_Escape) << true
            << QStringList() << QStringList{u"exitFullscreen"_s, u"poke"_s};
        QTest::newRow("Esc, the network panel") << Setup([](auto& t) { t.networkPanel = true; }) << int(Qt::Key_Escape)
                                                << true << QStringList() << QStringList{u"closeNetworkPanel"_s, u"poke"_s};
        // Enter belongs to the up-next card alone; without one it is left for the focused control.
        QTest::newRow("Enter without an up-next card") << none << int(Qt::Key_Return) << false << QStringList()
                                                       << QStringList();
        QTest::newRow("a subtitle key while styling is off") << Setup([](auto& t) { t.styles = false; })
                                                             << int(Qt::Key_BracketRight) << false << QStringList()
                                                             << QStringList();
        // The style controller is reached through the scope, so without a scope the key is passed
        // on and not taken for nothing.
        QTest::newRow("a subtitle key without a scope") << Setup([](auto& t) { t.scope = nullptr; })
                                                        << int(Qt::Key_Equal) << false << QStringList() << QStringList();
        QTest::newRow("another key") << none << int(Qt::Key_Q) << false << QStringList() << QStringList();
    }
    void keys() {
        QFETCH(Setup, setup);
        QFETCH(int, key);
        QFETCH(bool, handled);
        QFETCH(QStringList, engineCalls);
        QFETCH(QStringList, screenCalls);
        // Works on the target that init() built for this row. It has to run before the key, which
        // reads the flags when it is pressed.
        setup(*target_);
        QCOMPARE(keyboard_->handle(press(key)), handled);
        QCOMPARE(target_->player.calls, engineCalls);
        QCOMPARE(target_->calls, screenCalls);
    }

    void pSelectsThePreviousEpisodeWhenThereIsOne() {
        target_->episodeList = {{u"e1"_s, u"Tập 1"_s}, {u"e2"_s, u"Tập 2"_s}};
        target_->currentId = u"e2"_s;
        previousEpisode_ = u"e1"_s;
        // The lookup list is still empty after this: the permission is checked before the lookup
        // is asked.
        QVERIFY(!keyboard_->handle(press(Qt::Key_P)));  // no episode choices without onSelectEpisode
        QVERIFY(lookups_.isEmpty());
        target_->selectsEpisodes = true;
        QVERIFY(keyboard_->handle(press(Qt::Key_P)));
        // The repeat asks the lookup again, giving two entries, but selects nothing and only
        // pokes. A held P thus moves back one episode, not through the whole list.
        QVERIFY(keyboard_->handle(repeat(Qt::Key_P)));
        QCOMPARE(lookups_, QStringList(2, u"e2 of 2"_s));
        QCOMPARE(target_->calls, (QStringList{u"selectEpisode e1"_s, u"poke"_s, u"poke"_s}));
        // On the first episode, or with the current one not in the list, there is none.
        previousEpisode_.reset();
        target_->calls.clear();
        // Without an answer from the lookup the key is not taken, and there is no poke either.
        QVERIFY(!keyboard_->handle(press(Qt::Key_P)));
        QVERIFY(target_->calls.isEmpty());
    }

    void theUpNextCardTakesEnterAndEscOnce() {
        target_->upNextPending = true;
        // The open panel would also want Esc, so it shows that the card comes first.
        target_->subtitlePanel = true;
        QVERIFY(keyboard_->handle(press(Qt::Key_Return)));
        // The keypad's Enter is another key code with its own modifier and has to act like Return.
        QVERIFY(keyboard_->handle(press(Qt::Key_Enter, Qt::KeypadModifier)));
        QVERIFY(!keyboard_->handle(repeat(Qt::Key_Return)));  // a held Enter acts once
        QCOMPARE(target_->calls, (QStringList{u"upNextPlayNow"_s, u"upNextPlayNow"_s}));
        target_->calls.clear();
        // Esc cancels the countdown and brings the controls back; the open panel stays.
        QVERIFY(keyboard_->handle(press(Qt::Key_Escape)));
        QCOMPARE(target_->calls, (QStringList{u"upNextCancel"_s, u"poke"_s}));
    }

    void nothingIsTakenOffScreenOrUnderADialog_data() {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("not mounted") << Setup([](auto& t) { t.mounted = false; });
        QTest::newRow("a dialog on top") << Setup([](auto& t) { t.routeCurrent = false; });
    }
    void nothingIsTakenOffScreenOrUnderADialog() {
        QFETCH(Setup, setup);
        setup(*target_);
        // Gives Return something it could act on, so its refusal below comes from the guard and
        // not from a missing card.
        target_->upNextPending = true;
        // One key of each kind: a toggle, a repeatable seek, the card's key and a subtitle key.
        for (const int key : {int(Qt::Key_Space), int(Qt::Key_Right), int(Qt::Key_Return), int(Qt::Key_BracketRight)}) {
            QVERIFY(!keyboard_->handle(press(key)));
        }
        QVERIFY(target_->player.calls.isEmpty());
        QVERIFY(target_->calls.isEmpty());
    }

    void subtitleKeysFlashTheStoredValue_data() {
        QTest::addColumn<SubtitleStyle>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("flashes");
        const auto offset = [](double seconds) { return SubtitleStyle().copyWith({.timeOffsetSec = seconds}); };
        // Three presses add up to 0.3 only if each one starts from the value the one before it
        // stored.
        QTest::newRow("] three times") << SubtitleStyle() << QList<int>(3, Qt::Key_BracketRight)
                                       << QStringList{u"Lệch phụ đề +0,1 giây"_s, u"Lệch phụ đề +0,2 giây"_s,
                                                      u"Lệch phụ đề +0,3 giây"_s};
        QTest::newRow("[ from −0.25") << offset(-0.25) << QList<int>{Qt::Key_BracketLeft}
                                      << QStringList{u"Lệch phụ đề \u22120,35 giây"_s};
        // 0.95 + 0.1 would be 1.05 and is held at 1.0. The second press changes nothing and still
        // flashes, so the user sees the limit.
        QTest::newRow("] at the limit") << offset(0.95) << QList<int>(2, Qt::Key_BracketRight)
                                        << QStringList{u"Lệch phụ đề +1,0 giây"_s, u"Lệch phụ đề +1,0 giây"_s};
        // A size of 100 is already the largest, so the key keeps it and flashes it again.
        QTest::newRow("= at 100") << SubtitleStyle().copyWith({.fontSize = 100}) << QList<int>{Qt::Key_Equal}
                                  << QStringList{u"Cỡ chữ 100"_s};
    }
    void subtitleKeysFlashTheStoredValue() {
        QFETCH(SubtitleStyle, start);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, flashes);
        // Waits for the write, so the keys start from this style and not from the default.
        store(start);
        // Pressed at once: each waits for the one before and changes what that one stored.
        for (const int key : keys) QVERIFY(keyboard_->handle(press(key)));
        // Checked before any waiting: the pokes come with the key presses themselves, while the
        // flashes follow once the writes are done.
        QCOMPARE(target_->calls, QStringList(keys.size(), u"poke"_s));
        waitForFlashes(flashes.size());
        QCOMPARE(target_->flashes, flashes);
        // What the file holds and what the controller publishes must agree after the whole chain.
        QCOMPARE(waitForTask(SubtitleStyleStore(*db_).load()), published());
        // After 1.5 s of virtual time the flash is taken away, recorded as an empty entry.
        clock_->advance(1500ms);
        QCOMPARE(target_->flashes.last(), QString());
    }

    void aBurstOfSubtitleKeysReappliesOnce800MsAfterTheLast() {
        for (int i = 1; i <= 5; ++i) {
            // Odd turns press + and even ones [, so three size steps and two offset steps share
            // one delay.
            QVERIFY(keyboard_->handle(press(i % 2 ? Qt::Key_Plus : Qt::Key_BracketLeft)));
            // The flash has to arrive before the clock moves. Otherwise the delay would start at
            // an unknown virtual time and the exact check below would not hold.
            waitForFlashes(i);
            clock_->advance(150ms);
        }
        // The loop already advanced 150 ms after the last key, so this makes 799 ms; the next
        // single millisecond completes the 800.
        clock_->advance(649ms);
        QVERIFY(!target_->calls.contains(u"subtitlePanelClosed"_s));
        clock_->advance(1ms);
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
        clock_->advance(10s);
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
        // Three steps of 2 from 72 give 78, and two steps of -0.1 give -0.2, so no key of the
        // burst was lost.
        QCOMPARE(published().fontSize, 78.0);
        QCOMPARE(published().timeOffsetSec, -0.2);
    }

    void anOpenSubtitlePanelReappliesOnlyWhenItCloses() {
        // While the panel is open its own closing brings the re-application, so the keyboard must
        // not start a delay of its own.
        target_->subtitlePanel = true;
        QVERIFY(keyboard_->handle(press(Qt::Key_Minus, Qt::KeypadModifier)));
        waitForFlashes(1);
        QCOMPARE(target_->flashes, QStringList{u"Cỡ chữ 70"_s});
        clock_->advance(10s);
        QVERIFY(!target_->calls.contains(u"subtitlePanelClosed"_s));
    }

    void disposingWithin800MsReappliesAtOnceAndOnce() {
        QVERIFY(keyboard_->handle(press(Qt::Key_BracketRight)));
        waitForFlashes(1);
        clock_->advance(500ms);
        // 300 ms of the delay are left; the flush runs the waiting re-application now instead of
        // dropping it.
        keyboard_->flushOnDispose();
        QCOMPARE(target_->calls, (QStringList{u"poke"_s, u"subtitlePanelClosed"_s}));
        // Long enough for both delays to run out. Neither the re-application nor the clearing of
        // the flash may reach the screen after the dispose.
        clock_->advance(10s);
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
        QCOMPARE(target_->flashes.size(), 1);
        // After the flush the keyboard takes no more keys, although the target is still mounted.
        QVERIFY(!keyboard_->handle(press(Qt::Key_Space)));
    }

    void disposingWithNothingPendingReappliesNothing() {
        QVERIFY(keyboard_->handle(press(Qt::Key_BracketRight)));
        waitForFlashes(1);
        // The full 800 ms pass, so the re-application has already run and the flush must not run
        // it a second time.
        clock_->advance(800ms);
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
        keyboard_->flushOnDispose();
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
    }

    void aFailedSubtitleKeyLeavesTheNextOnesWorking() {
        // Writes the default style before the writes are refused, so the file has a known value
        // that the load below must still return.
        store(SubtitleStyle());
        test::refuseWritesOf(file(), SubtitleStyleStore::kKey);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"disk I/O error"_s));
        QVERIFY(keyboard_->handle(press(Qt::Key_BracketRight)));
        // The new offset is published although its write is refused, so the memory holds 0.1 while
        // the file keeps 0.
        QTRY_COMPARE(published().timeOffsetSec, 0.1);
        // A read queues behind the refused write on the database's thread: once it answers, that write failed.
        QCOMPARE(waitForTask(SubtitleStyleStore(*db_).load()), SubtitleStyle());
        // Lets anything the failed write has posted to this thread arrive, so the empty list below
        // means that no flash comes and not that it is late.
        QCoreApplication::processEvents();
        QVERIFY(target_->flashes.isEmpty());
        test::allowWritesAgain(file());
        QVERIFY(keyboard_->handle(press(Qt::Key_BracketRight)));
        waitForFlashes(1);
        // The next key builds on the published 0.1 and not on the stored 0, hence 0.2. It also
        // shows that the failure has not blocked the queue.
        QCOMPARE(target_->flashes, QStringList{u"Lệch phụ đề +0,2 giây"_s});
        clock_->advance(800ms);
        // The two keys together lead to one re-application.
        QCOMPARE(target_->calls.count(u"subtitlePanelClosed"_s), 1);
    }

    void theFilterTakesWindowKeysBeforeTheirViews() {
        class KeyWindow : public QWindow {
        public:
            // Counts the keys that get past the filter to the window.
            int presses = 0;

        protected:
            void keyPressEvent(QKeyEvent*) override { ++presses; }
        } window;
        auto filter = std::make_unique<PlayerKeyFilter>(*keyboard_);
        // sendEvent() delivers at once and passes through the application's event filters first,
        // so the results can be checked straight after each call.
        const auto send = [](QObject* receiver, int key, bool autoRepeat) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
            QCoreApplication::sendEvent(receiver, &event);
        };
        send(&window, Qt::Key_Right, false);
        send(&window, Qt::Key_Right, true);
        // A key the keyboard does not handle must go on to the window; it is the one press counted
        // below.
        send(&window, Qt::Key_Q, false);
        QObject item;  // the window hands its keys on to its focused item: taken once, at the window
        // Sent to an object that is not a window, this press must not seek again: the engine has
        // two seeks, from the press and the repeat at the window.
        send(&item, Qt::Key_Right, false);
        QCOMPARE(target_->player.calls, QStringList(2, u"seekBy 10"_s));
        QCOMPARE(window.presses, 1);
        // Destroying the filter ends its hold on the keys: the same → now reaches the window and
        // the engine gets nothing more.
        filter.reset();
        send(&window, Qt::Key_Right, false);
        QCOMPARE(window.presses, 2);
        QCOMPARE(target_->player.calls.size(), 2);
    }
};

QTEST_MAIN(TestPlayerKeyboard)
#include "tst_player_keyboard.moc"
