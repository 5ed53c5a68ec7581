// The HDR-switching engine over recording engines: which inner engine plays each request, what crosses a
// switch, the fallback after a native failure, the order of queued work, and dispose at any point of an open.

#include "core/network/latch.h"
#include "core/player/hdr_switching_engine.h"
#include "fake_desktop_engine.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

namespace {

// A switchable engine whose configured step and open can be held or made to fail.
class FakeSwitchableEngine final : public test::RecordingEngine<SwitchableDesktopPlayerEngine> {
public:
    // Stays empty until adoptStatus is called, so a test can tell whether a status was handed over
    // at all.
    std::optional<DesktopPlayerStatus> adopted;
    // Opened in the constructor, so configured() passes straight through unless a test puts a
    // fresh, closed latch here.
    network::Latch configuredGate;
    // A null pointer means success; the same holds for openFailure.
    std::exception_ptr configureFailure;
    std::optional<network::Latch> openGate;  // an open waits for it after it is recorded
    std::exception_ptr openFailure;
    // The callback the switching engine passed to the native factory. Calling it plays the part of
    // a broken video output. On texture engines it is empty and must not be called.
    std::function<void(const QString&)> onOutputFailed;

    FakeSwitchableEngine() { configuredGate.open(); }

    // Takes over the whole previous status, with volume, tracks and request, and changes only the
    // state, since nothing has been opened on this engine yet.
    void adoptStatus(const DesktopPlayerStatus& previous) override {
        adopted = previous;
        edit([&](DesktopPlayerStatus& status) {
            status = previous;
            status.state = PlayerState::opening;
        });
    }
    // The failure is read after the gate opens, so one that is set while the step is held still
    // takes effect.
    QCoro::Task<> configured() override {
        co_await configuredGate.wait();
        if (configureFailure) std::rethrow_exception(configureFailure);
    }
    // Recorded before it waits or fails, so held and failed opens appear in the calls and in the
    // open count too.
    QCoro::Task<> open(PlaybackRequest request) override {
        co_await RecordingEngine::open(request);
        if (openGate) co_await openGate->wait();
        if (openFailure) std::rethrow_exception(openFailure);
    }
    // Calls after dispose would reach a released engine.
    bool disposedLast() const { return !calls.isEmpty() && calls.last() == u"dispose"; }
};

// The range goes into the address as well as into videoRange, so the HDR and the SDR request
// differ in both.
PlaybackRequest requestOf(const QString& range, int resumeSec = 0) {
    PlaybackRequest request;
    request.url = QStringLiteral("https://media.tavirelo.test/tap-1/%1.m3u8").arg(range);
    request.videoRange = range;
    request.resumeSec = resumeSec;
    return request;
}

const PlaybackRequest kHdr = requestOf(QStringLiteral("hdr10"));
const PlaybackRequest kSdr = requestOf(QStringLiteral("sdr"));

// Each condition for true HDR is met here, so only the peak varies. It ends up in the plan:
// hdrDisplayOf(600) leads to a plan of hdr10 at 600.
TrueHdrEnvironment hdrDisplayOf(double nits) {
    DesktopHdrDisplayInfo display;
    display.found = true;
    display.hdrActive = true;
    display.maxLuminance = nits;
    return {.display = display, .enabled = true, .supported = true};
}

// The switching engine over fakes it records, on a display whose state the test sets.
struct Stand {
    // Read again for each HDR open, so a test can change the display between two opens.
    TrueHdrEnvironment environment = hdrDisplayOf(1000);
    std::optional<network::Latch> environmentGate;
    bool environmentFails = false;
    // The switching engine owns the fakes. These pointers turn null when a fake is deleted, which
    // is how the tests see that it was released.
    QList<QPointer<FakeSwitchableEngine>> textures;
    QList<QPointer<FakeSwitchableEngine>> natives;
    // Filled together with natives, so plans[i] is the plan natives[i] was made for.
    QList<TrueHdrPlan> plans;
    // Set on each native engine as it is made.
    std::function<void(FakeSwitchableEngine&)> prepareNative = [](FakeSwitchableEngine&) {};
    std::unique_ptr<HdrSwitchingDesktopEngine> engine;

    // The factories capture this, so the stand has to stay at its address for as long as the
    // engine lives.
    Stand() {
        engine = std::make_unique<HdrSwitchingDesktopEngine>(HdrSwitchingEngineFactories{
            .createTexture =
                [this] {
                    auto texture = std::make_unique<FakeSwitchableEngine>();
                    // Noted before the return, because ownership leaves this function with it.
                    textures.append(texture.get());
                    return texture;
                },
            .createNative =
                [this](const TrueHdrPlan& plan, std::function<void(const QString&)> onOutputFailed) {
                    auto native = std::make_unique<FakeSwitchableEngine>();
                    native->onOutputFailed = std::move(onOutputFailed);
                    // Runs before the engine is handed over, so gates and failures are in place by
                    // the time the switching engine awaits configured().
                    prepareNative(*native);
                    natives.append(native.get());
                    plans.append(plan);
                    return native;
                },
            .readEnvironment = [this]() -> QCoro::Task<TrueHdrEnvironment> {
                // The gate comes first, so both the failure flag and the environment are read as
                // they are when the gate opens, not when the read began.
                if (environmentGate) co_await environmentGate->wait();
                if (environmentFails) throw Exception(QStringLiteral("Không đọc được cài đặt."));
                co_return environment;
            }});
        // Listens to the switching engine and not to the fakes, so the list holds only what passed
        // its filter.
        QObject::connect(engine.get(), &PlayerEngine::event, engine.get(),
                         [this](const PlayerEvent& event) { events.append(event); });
    }

    QList<PlayerEvent> events;  // what the engine reported to its users

    // Runs the event loop until the open has ended. A failure of the open is thrown on to the
    // test.
    void open(const PlaybackRequest& request) { test::waitForTask(engine->open(request)); }
    // The cast holds because both factories make only this type. With no active engine the result
    // is null.
    FakeSwitchableEngine* active() const { return static_cast<FakeSwitchableEngine*>(engine->activeEngine()); }
};

// Delivers pending deleteLater requests now. Without it, a released engine could still exist when
// a test checks that its QPointer is null.
void deleteReleased() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Each test builds its own Stand. This matters because a native failure is remembered by the
// engine for good and would otherwise steer the opens of the next test.
class TestHdrSwitchingEngine : public QObject {
    Q_OBJECT

private slots:
    void hdrOpensShareANativeEngineUntilThePeakChanges() {
        Stand stand;
        stand.open(kHdr);
        // Same display, same plan: the open goes to the engine that already exists.
        stand.open(kHdr);
        QCOMPARE(stand.natives.size(), 1);
        QPointer<FakeSwitchableEngine> first = stand.natives[0];
        QCOMPARE(first->count(QStringLiteral("open")), 2);
        QCOMPARE(stand.plans[0], (TrueHdrPlan{TrueHdrMode::hdr10, 1000}));
        first->edit([](DesktopPlayerStatus& status) {
            status.volume = 35;
            status.state = PlayerState::playing;
        });

        // The peak is part of the plan, so going from 1000 to 600 calls for a new native engine
        // although the mode is still hdr10.
        stand.environment = hdrDisplayOf(600);
        stand.open(kHdr);
        QCOMPARE(stand.natives.size(), 2);
        QCOMPARE(stand.plans[1], (TrueHdrPlan{TrueHdrMode::hdr10, 600}));
        FakeSwitchableEngine* second = stand.natives[1];
        QVERIFY(second->adopted);
        QCOMPARE(second->adopted->volume, 35.0);
        QCOMPARE(stand.active(), second);
        QCOMPARE(stand.engine->status().volume, 35.0);
        // The old engine is disposed first and deleted later through the event loop, hence the
        // call below before the pointer is checked.
        QVERIFY(first->disposedLast());
        deleteReleased();
        QVERIFY(!first);
        // Going from one native engine to another needs no texture engine in between.
        QVERIFY(stand.textures.isEmpty());
    }

    void hdrThenSdrReleasesTheNativeEngineAndCarriesTheViewersChoices() {
        Stand stand;
        stand.open(kHdr);
        QPointer<FakeSwitchableEngine> native = stand.natives[0];
        // Edits the inner engine directly, standing in for choices the viewer made during
        // playback.
        native->edit([](DesktopPlayerStatus& status) {
            status.volume = 40;
            status.muted = true;
            status.rate = 1.5;
            status.audioTracks = {{.id = QStringLiteral("2"), .language = QStringLiteral("vi")}};
            status.audioTrackId = QStringLiteral("2");
        });

        stand.open(kSdr);
        QCOMPARE(stand.textures.size(), 1);
        FakeSwitchableEngine* texture = stand.textures[0];
        QCOMPARE(stand.active(), texture);
        QCOMPARE(texture->opened.last(), kSdr);
        const DesktopPlayerStatus& shown = stand.engine->status();
        QCOMPARE(shown.volume, 40.0);
        QVERIFY(shown.muted);
        QCOMPARE(shown.rate, 1.5);
        QCOMPARE(shown.audioTrackId.value_or(QString()), QStringLiteral("2"));
        // The track has to be in the status handed over, not only in the one shown, so that the
        // new engine knows the choice before it opens.
        QCOMPARE(texture->adopted->audioTrackId.value_or(QString()), QStringLiteral("2"));
        QVERIFY(native->disposedLast());
        deleteReleased();
        QVERIFY(!native);
    }

    void sdrThenHdrKeepsTheTextureEngineStopped() {
        Stand stand;
        stand.open(kSdr);
        FakeSwitchableEngine* texture = stand.textures[0];
        stand.open(kHdr);
        QCOMPARE(stand.active(), stand.natives[0].data());
        // The two kinds are treated differently: the texture engine is stopped and kept for the
        // next SDR open, while a native engine is disposed when it is replaced.
        QCOMPARE(texture->calls.last(), QStringLiteral("stop"));
        stand.open(kSdr);
        QCOMPARE(stand.textures.size(), 1);
        QCOMPARE(stand.active(), texture);
    }

    void onlyTheActiveEnginesEventsAndStatusReachUsers() {
        Stand stand;
        stand.open(kSdr);
        FakeSwitchableEngine* texture = stand.textures[0];
        stand.open(kHdr);
        FakeSwitchableEngine* native = stand.natives[0];
        // The texture engine still exists and can still emit. Neither its events nor its status
        // may get through while the native engine is active.
        emit texture->event(PlayerStateChanged{PlayerState::playing});
        texture->edit([](DesktopPlayerStatus& status) { status.volume = 5; });
        QVERIFY(stand.events.isEmpty());
        QVERIFY(stand.engine->status().volume != 5);

        emit native->event(PlayerStateChanged{PlayerState::buffering});
        native->edit([](DesktopPlayerStatus& status) { status.positionSec = 12; });
        QCOMPARE(stand.events.size(), 1);
        QCOMPARE(stand.engine->status().positionSec, 12.0);
    }

    void aFailingNativePathFallsBackToTheTexture_data() {
        QTest::addColumn<bool>("whileConfiguring");
        QTest::addColumn<QString>("code");  // empty: a failure without a code
        QTest::addColumn<QString>("reason");
        // The reason carries the failure's code if there is one, otherwise its message. The words
        // in front of it are the same whether configuring or opening failed.
        QTest::newRow("window refused") << true << "CREATE_FAILED" << "mở cửa sổ hình: CREATE_FAILED";
        QTest::newRow("window failure without a code")
            << true << QString() << "mở cửa sổ hình: Máy chủ cửa sổ không trả lời.";
        QTest::newRow("open failed") << false << "OPEN_FAILED" << "mở cửa sổ hình: OPEN_FAILED";
    }
    void aFailingNativePathFallsBackToTheTexture() {
        QFETCH(bool, whileConfiguring);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        Stand stand;
        const std::exception_ptr failure =
            code.isEmpty() ? std::make_exception_ptr(Exception(QStringLiteral("Máy chủ cửa sổ không trả lời.")))
                           : std::make_exception_ptr(PlayerFailure(code, QStringLiteral("Không mở được.")));
        // Selects the member that gets the failure, so one test body covers both steps.
        stand.prepareNative = [&](FakeSwitchableEngine& native) {
            (whileConfiguring ? native.configureFailure : native.openFailure) = failure;
        };
        const QString line = QStringLiteral("desktop_hdr: quay về texture SDR (%1)").arg(reason);
        // Has to be registered before the open. It also acts as a check, since the test fails if
        // this exact line is never logged.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        stand.open(kHdr);

        QVERIFY(stand.engine->nativeFailedBefore());
        QCOMPARE(stand.active(), stand.textures[0].data());
        // The fallback opens the request unchanged, so the caller sees its open succeed.
        QCOMPARE(stand.textures[0]->opened, QList<PlaybackRequest>{kHdr});
        QVERIFY(stand.natives[0]->disposedLast());
        // After a failed configure the native engine is never opened; in the other row its one
        // open is the one that failed.
        QCOMPARE(stand.natives[0]->count(QStringLiteral("open")), whileConfiguring ? 0 : 1);

        // The display still shows HDR, but this engine stays on the texture.
        stand.open(kHdr);
        QCOMPARE(stand.natives.size(), 1);
        QCOMPARE(stand.textures[0]->opened.size(), 2);
    }

    void anInvalidRequestFailsWithoutFallback() {
        Stand stand;
        // BAD_ARGS is about the request and not about the video output, so the texture engine
        // could do no better and no fallback is tried.
        stand.prepareNative = [](FakeSwitchableEngine& native) {
            native.openFailure = std::make_exception_ptr(
                PlayerFailure(QStringLiteral("BAD_ARGS"), QStringLiteral("Link phát không hợp lệ.")));
        };
        try {
            stand.open(kHdr);
            // Reached only if nothing was thrown; it ends the test there.
            QFAIL("the open went through");
        } catch (const PlayerFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("BAD_ARGS"));
        }
        // The failure is not held against the native path, so the native engine stays active and
        // later HDR opens may use it.
        QVERIFY(!stand.engine->nativeFailedBefore());
        QVERIFY(stand.textures.isEmpty());
        QCOMPARE(stand.active(), stand.natives[0].data());
    }

    void theTextureEnginesFailureReachesTheCaller() {
        Stand stand;
        // The first open has to succeed so that there is a texture engine on which to set a
        // failure.
        stand.open(kSdr);
        stand.textures[0]->openFailure = std::make_exception_ptr(
            PlayerFailure(QStringLiteral("HTTP_404"), QStringLiteral("Không tìm thấy phim.")));
        QVERIFY_THROWS_EXCEPTION(PlayerFailure, stand.open(kSdr));
        // A failure never blocks what is queued after it.
        stand.textures[0]->openFailure = nullptr;
        stand.open(kSdr);
        // Three, because the failed open was recorded before it threw.
        QCOMPARE(stand.textures[0]->count(QStringLiteral("open")), 3);
    }

    void aBrokenOutputWhilePlayingResumesOnTheTextureAtTheWholeSecond_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<bool>("pausedAgain");
        QTest::newRow("playing") << PlayerState::playing << false;
        QTest::newRow("paused") << PlayerState::paused << true;
    }
    void aBrokenOutputWhilePlayingResumesOnTheTextureAtTheWholeSecond() {
        QFETCH(PlayerState, state);
        QFETCH(bool, pausedAgain);
        Stand stand;
        stand.open(kHdr);
        FakeSwitchableEngine* native = stand.natives[0];
        native->edit([&](DesktopPlayerStatus& status) {
            status.state = state;
            // Cut down and not rounded: 83.7 has to resume at 83.
            status.positionSec = 83.7;
            status.volume = 60;
        });

        QTest::ignoreMessage(QtDebugMsg, "desktop_hdr: quay về texture SDR (vo/gpu: swap chain lost)");
        native->onOutputFailed(QStringLiteral("vo/gpu: swap chain lost"));
        // The flag is set inside the callback, while the move to the texture is queued work and
        // has to be waited for below.
        QVERIFY(stand.engine->nativeFailedBefore());  // at once
        QTRY_VERIFY(!stand.textures.isEmpty() && stand.textures[0]->count(QStringLiteral("open")) == 1);

        FakeSwitchableEngine* texture = stand.textures[0];
        // Everything but the resume second comes from the request that was playing.
        QCOMPARE(texture->opened[0], kHdr.copyWith({.resumeSec = 83}));
        QCOMPARE(texture->adopted->volume, 60.0);
        QCOMPARE(stand.active(), texture);
        // Opening starts playback, so a viewer who had paused needs a pause after the open; one
        // who was watching must not get it.
        QCOMPARE(texture->calls.last() == u"pause", pausedAgain);
        QVERIFY(stand.natives[0]->disposedLast());
    }

    void aReplacedNativeEnginesFailureOnlyMarksTheFailure() {
        Stand stand;
        stand.open(kHdr);
        // Copied, because the first engine is deleted below and its member goes with it.
        const std::function<void(const QString&)> reportOfFirst = stand.natives[0]->onOutputFailed;
        stand.environment = hdrDisplayOf(600);
        stand.open(kHdr);
        deleteReleased();

        // The report comes from an engine that no longer exists. It may only set the flag: the
        // second native engine is healthy and keeps playing.
        reportOfFirst(QStringLiteral("vo/gpu: device removed"));
        QVERIFY(stand.engine->nativeFailedBefore());
        // Gives wrongly queued work a chance to run, without which the checks below would prove
        // little.
        QCoreApplication::processEvents();
        QCOMPARE(stand.active(), stand.natives[1].data());
        QVERIFY(!stand.natives[1]->calls.contains(u"dispose"));
        QVERIFY(stand.textures.isEmpty());
    }

    void aFailureReportedDuringTheSwitchIsHandledAfterIt() {
        Stand stand;
        // Replaces the open latch with a closed one, so the switch stops while it configures the
        // native engine.
        stand.prepareNative = [](FakeSwitchableEngine& native) { native.configuredGate = network::Latch(); };
        bool opened = false;
        // The lambda captures nothing and gets references as parameters. The closure is gone after
        // this statement while the coroutine is still suspended, so captures would dangle.
        runDetached([](Stand& stand, bool& opened) -> QCoro::Task<> {
            co_await stand.engine->open(kHdr);
            opened = true;
        }(stand, opened));
        // value(0) gives a null pointer when no engine was made, so the check below can fail
        // cleanly instead of reading past the list.
        FakeSwitchableEngine* native = stand.natives.value(0);
        QVERIFY(native);
        // Reported while the open is still held, so the fallback has to queue behind it.
        native->onOutputFailed(QStringLiteral("vo/gpu: no device"));
        native->configuredGate.open();
        QTRY_VERIFY(opened);
        // The open ran to its end first; the failure then moved playback to the texture.
        QCOMPARE(native->count(QStringLiteral("open")), 1);
        QTRY_COMPARE(stand.active(), stand.textures.value(0).data());
        QVERIFY(stand.natives[0]->disposedLast());
    }

    void aFailureOfAShownEngineWithoutRequestDropsIt() {
        Stand stand;
        stand.open(kHdr);
        QPointer<FakeSwitchableEngine> native = stand.natives[0];
        // Without a request there is nothing to reopen on the texture, so the failure can only end
        // with the engine released.
        native->edit([](DesktopPlayerStatus& status) { status.request.reset(); });
        native->onOutputFailed(QStringLiteral("vo/gpu: no device"));
        QTRY_VERIFY(native->disposedLast());
        // Nothing plays, and nothing reaches the released engine.
        QVERIFY(!stand.engine->activeEngine());
        QVERIFY(stand.textures.isEmpty());
        // With no active engine the pause has to complete on its own. Had it reached the old
        // engine, dispose would no longer be its last call.
        test::waitForTask(stand.engine->pause());
        QVERIFY(native->disposedLast());
    }

    void aUrlReplacedDuringASwitchGoesToTheNewEngine() {
        Stand stand;
        stand.open(kSdr);
        stand.prepareNative = [](FakeSwitchableEngine& native) { native.configuredGate = network::Latch(); };
        // The texture engine from the first open is still there while this switch is held, so a
        // call sent too early would land on it.
        runDetached(stand.engine->open(kHdr));
        QTRY_COMPARE(stand.natives.size(), 1);
        const QString mirror = QStringLiteral("https://mirror2.tavirelo.test/tap-1/hdr10.m3u8");
        runDetached(stand.engine->replaceUrl(mirror, 42));
        // Lets the replacement run as far as it can; it has to wait in the queue and reach neither
        // engine.
        QCoreApplication::processEvents();
        QCOMPARE(stand.textures[0]->count(QStringLiteral("replaceUrl")), 0);

        stand.natives[0]->configuredGate.open();
        QTRY_COMPARE(stand.natives[0]->count(QStringLiteral("replaceUrl")), 1);
        const QStringList& calls = stand.natives[0]->calls;
        // The fake records the address and the second in the call. The replacement must follow the
        // open, which would otherwise put the old address back.
        QVERIFY(calls.indexOf(QStringLiteral("open")) < calls.indexOf(QStringLiteral("replaceUrl %1 42").arg(mirror)));
        QCOMPARE(stand.textures[0]->count(QStringLiteral("replaceUrl")), 0);
    }

    void anUnreadableEnvironmentPlaysOnTheTexture() {
        Stand stand;
        // A failed read counts as no HDR: it is logged and the open goes on.
        stand.environmentFails = true;
        QTest::ignoreMessage(QtDebugMsg, "desktop_hdr: không đọc được điều kiện HDR: Không đọc được cài đặt.");
        stand.open(kHdr);
        QVERIFY(stand.natives.isEmpty());
        QCOMPARE(stand.active(), stand.textures[0].data());
        // No native engine was tried, so this is not remembered as a native failure and a later
        // HDR open can still use one.
        QVERIFY(!stand.engine->nativeFailedBefore());
    }

    void beforeAnyOpenCloseReportsZerosAndTheVideoIsBlack() {
        Stand stand;
        // Without an engine, pause and seek complete and report nothing, so the single event below
        // comes from close.
        test::waitForTask(stand.engine->pause());
        test::waitForTask(stand.engine->seekTo(30));
        test::waitForTask(stand.engine->close());
        QCOMPARE(stand.events.size(), 1);
        const auto closed = std::get<PlayerClosed>(stand.events[0]);
        QCOMPARE(closed.positionSec, 0.0);
        QCOMPARE(closed.durationSec, 0.0);

        QQuickItem parent;
        // Declared after the parent, so the video is destroyed first and leaves the parent's list
        // before the parent goes.
        std::unique_ptr<QQuickItem> video(stand.engine->buildVideo(&parent));
        QVERIFY(video->childItems().isEmpty());
        // The item has no child to show yet and draws the black itself, which Qt Quick allows only
        // with this flag.
        QVERIFY(video->flags() & QQuickItem::ItemHasContents);
    }

    void theVideoIsRebuiltForEachEngineThatPlays() {
        Stand stand;
        QQuickItem parent;
        // Built before the first open and kept to the end: a switch exchanges the child inside and
        // never the item the user interface holds.
        std::unique_ptr<QQuickItem> video(stand.engine->buildVideo(&parent));
        video->setSize({640, 360});
        stand.open(kSdr);
        QCOMPARE(video->childItems().size(), 1);
        QPointer<QQuickItem> textureView = video->childItems()[0];
        // The view takes the size the item already had.
        QCOMPARE(textureView->size(), QSizeF(640, 360));

        stand.open(kHdr);
        deleteReleased();
        QVERIFY(!textureView);
        QCOMPARE(video->childItems().size(), 1);
        // A later resize has to reach the view of the new engine too, not only the one that was
        // there first.
        video->setSize({1280, 720});
        QCOMPARE(video->childItems()[0]->size(), QSizeF(1280, 720));

        test::waitForTask(stand.engine->dispose());
        deleteReleased();
        QVERIFY(video->childItems().isEmpty());
    }

    void disposeDuringAnOpenLeavesNoEngine_data() {
        // Names the step at which the open is stopped; the next column says how many native
        // engines exist by then.
        QTest::addColumn<QString>("heldAt");
        QTest::addColumn<int>("nativesMade");
        QTest::newRow("reading the display") << "environment" << 0;
        QTest::newRow("making the window") << "configured" << 1;
        QTest::newRow("queued behind another open") << "queue" << 1;
    }
    void disposeDuringAnOpenLeavesNoEngine() {
        QFETCH(QString, heldAt);
        QFETCH(int, nativesMade);
        Stand stand;
        // Copied into the stand or the native engine and opened below through this variable, so
        // the test counts on copies of a latch sharing one state.
        network::Latch gate;
        if (heldAt == u"environment") stand.environmentGate = gate;
        // emplace creates the open gate and returns a reference to it, so either gate can be
        // assigned through the same expression.
        if (heldAt != u"environment")
            stand.prepareNative = [&](FakeSwitchableEngine& native) {
                (heldAt == u"configured" ? native.configuredGate : native.openGate.emplace()) = gate;
            };
        runDetached(stand.engine->open(kHdr));
        // Waits behind the held HDR open. It must never make its texture engine, since dispose
        // comes before its turn.
        if (heldAt == u"queue") runDetached(stand.engine->open(kSdr));
        QCoreApplication::processEvents();

        // Has to finish while the open is still held; waiting for that open here would hang, as
        // the gate opens only afterwards.
        test::waitForTask(stand.engine->dispose());
        // Lets the interrupted open continue. It has to notice the dispose and neither make an
        // engine nor call one.
        gate.open();
        QCoreApplication::processEvents();

        QCOMPARE(stand.natives.size(), nativesMade);
        QVERIFY(stand.textures.isEmpty());
        QVERIFY(!stand.engine->activeEngine());
        // Fails if the resumed open called the engine after its dispose. When the hold was at the
        // environment the list is empty and only the count above applies.
        for (const QPointer<FakeSwitchableEngine>& native : stand.natives) QVERIFY(native->disposedLast());
        deleteReleased();
        for (const QPointer<FakeSwitchableEngine>& native : stand.natives) QVERIFY(!native);
    }

    void disposeReleasesBothEnginesOnceAndEndsTheEvents() {
        Stand stand;
        stand.open(kSdr);
        // The texture engine is now stopped but kept, so dispose has two engines to release.
        stand.open(kHdr);
        FakeSwitchableEngine* native = stand.natives[0];
        // Created after the opens, so it counts only status changes from dispose onwards.
        QSignalSpy statuses(stand.engine.get(), &DesktopPlayerEngine::statusChanged);
        test::waitForTask(stand.engine->dispose());
        // A second dispose must complete and not reach the inner engines again, hence the counts
        // of one.
        test::waitForTask(stand.engine->dispose());
        QCOMPARE(stand.textures[0]->count(QStringLiteral("dispose")), 1);
        QCOMPARE(native->count(QStringLiteral("dispose")), 1);
        // Before the first open close reported zeros; after dispose it must report nothing.
        test::waitForTask(stand.engine->close());
        emit native->event(PlayerStateChanged{PlayerState::playing});
        QVERIFY(stand.events.isEmpty());
        QCOMPARE(statuses.size(), 0);
    }
};

// Needs a GUI application object because the tests create QQuickItems.
QTEST_MAIN(TestHdrSwitchingEngine)
#include "tst_hdr_switching_engine.moc"
