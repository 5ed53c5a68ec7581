// The Windows player screen over a recording engine: when the controls hide, what covers the video, leaving,
// the skip-intro button, the wheel's volume steps with their flash, the cultivation badge, the network reading
// it keeps, the seek preview over a thumbnail track and the layers that report themselves as over the video; and
// the level pill on its own.

#include "app/app_router.h"
#include "core/network/latch.h"
#include "core/settings/app_settings_store.h"
#include "data/format/formatting.h"
#include "fake_desktop_engine.h"
#include "features/player/windows/seek_preview.h"
#include "features/player/desktop_hdr/video_overlay_scope.h"
#include "features/player/windows/win_player_screen_model.h"
#include "snippet_view.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/router/router.h"
#include "ui/icons/kx_icons.h"
#include "ui/seekbar/kiem_geometry.h"
#include "visible_item.h"

#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// Runs the Windows player screen, its QML together with its model, over a fake engine that records
// calls and a virtual clock that moves when a test advances it. A test builds a status, usually
// with statusOf, and hands it to Screen, which publishes it before giving the model its inputs.
// After that the test edits the status, advances the clock or sends mouse, wheel and key events,
// and checks the recorded calls, the model and the visible items. Transitions and layout still run
// in real time, so such checks poll or settle first. The level pill is tested without a Screen.
Q_DECLARE_METATYPE(tavirelo::player::DesktopPlayerStatus)

namespace {

// The screen fills the window; beside it a question that a test may open over it.
const QByteArray kScreen = R"(
import QtQuick
import QtQuick.Controls
import Tavirelo
Item {
    WinPlayerScreen { objectName: "screen"; anchors.fill: parent }
    Popup { objectName: "question"; modal: true; width: 200; height: 100 }
}
)";

// Stands in for the window's full-screen control and keeps the order of the calls. QCoro tasks
// start running when they are called, so the entry is in the list as soon as the model has called
// enter or exit, with no turn of the event loop.
class RecordingFullscreen final : public WindowFullscreen {
public:
    QStringList calls;
    QCoro::Task<> enter() override {
        calls.append(u"enter"_s);
        co_return;
    }
    QCoro::Task<> exit() override {
        calls.append(u"exit"_s);
        co_return;
    }
};

// Requests from here differ in nothing but the episode id, so a test that passes another id shows
// what the screen does for a new episode at an unchanged address.
PlaybackRequest episode(const QString& episodeId = u"e1"_s) {
    PlaybackRequest request;
    request.movieId = u"m1"_s;
    request.episodeId = episodeId;
    request.url = u"https://cdn.example/m1/master.m3u8"_s;
    request.title = u"Phim"_s;
    return request;
}

// The status carries the same request, episode e1, that Screen gives the model in its inputs.
// Because the request is set here, tests may write through status.request without checking it
// first.
DesktopPlayerStatus statusOf(PlayerState state) {
    DesktopPlayerStatus status;
    status.request = episode();
    status.state = state;
    return status;
}

// A track per WebVTT address: six cues of 10 s on a 3 × 2 sprite named after the address. Each load waits
// for `answer` to open, so a test decides when tracks arrive.
class FakeThumbnailLoader final : public ThumbnailTrackLoader {
public:
    // The records are mutable because load is const in the interface and still has to write them.
    mutable QStringList loads;
    mutable QList<QMap<QString, QString>> headers;
    network::Latch answer;

    // Open from the start, so that a load finishes unhindered in tests that don't care about
    // timing. A test that wants to hold a load replaces answer with a new, closed latch before it
    // starts.
    FakeThumbnailLoader() { answer.open(); }

    static PlaybackThumbnails track(const QString& name) {
        return {u"https://cdn.example/m1/"_s + name + u".jpg"_s, u"https://cdn.example/m1/"_s + name + u".vtt"_s};
    }

    QCoro::Task<QList<ThumbnailCue>> load(PlaybackThumbnails thumbnails, QMap<QString, QString> requestHeaders) const override {
        // Recorded before the wait, so a test can check the address and the headers while the load
        // is still held.
        loads.append(thumbnails.vtt);
        headers.append(requestHeaders);
        // The load keeps its own copy of the latch, which opens together with the one it was
        // copied from. A test can therefore put a new latch into answer while this load waits, and
        // later release the two loads separately.
        const network::Latch gate = answer;
        co_await gate.wait();
        QList<ThumbnailCue> cues;
        // Cue i starts at i × 10 s and takes its cell row by row. Cue 4 starts at 40 s and lies at
        // x = (4 % 3) × 160 = 160, y = (4 / 3) × 90 = 90.
        for (int i = 0; i < 6; ++i)
            cues.append({milliseconds(i * 10000), thumbnails.sprite, QRect((i % 3) * 160, (i / 3) * 90, 160, 90)});
        co_return cues;
    }
};

PlaybackRequest withThumbnails(const QString& name, const QString& episodeId = u"e1"_s) {
    PlaybackRequest request = episode(episodeId);
    request.thumbnails = FakeThumbnailLoader::track(name);
    // The header is there so that a test can check that the request's headers reach the loader.
    request.headers = {{u"User-Agent"_s, u"TAVIRELO-test"_s}};
    return request;
}

// A shown screen whose model runs on a virtual clock, over a recording engine, on the page "/xem" pushed over "/".
struct Screen {
    // The order matters: the page is pushed over "/" so that leaving has somewhere to go back to,
    // and the status is published before setInputs, so the model starts from the state under test.
    // By the time the constructor returns, the window is exposed and laid out.
    explicit Screen(DesktopPlayerStatus status, const std::function<void(WinPlayerScreenInputs&)>& adjust = {}) {
        router.go(u"/"_s);
        router.push(u"/xem"_s, QJSValue());
        engine.publish(std::move(status));
        model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
        // Both parts of the session clock are the same virtual clock, so one advance moves them
        // together.
        WinPlayerScreenInputs inputs{.engine = &engine, .request = episode(), .clock = SessionClock(clock, clock)};
        inputs.fullscreen = &fullscreen;
        inputs.onClose = [this] { ++closes; };
        // Runs after the defaults are filled in, so a test can replace or clear them, such as
        // setting onClose to null.
        if (adjust) adjust(inputs);
        model->setInputs(std::move(inputs));
        // Without an exposed window the mouse and layout checks would mean nothing, so the whole
        // run ends here.
        if (!QTest::qWaitForWindowExposed(&view.window())) qFatal("the screen's window was not shown");
        settle();
    }

    // Lets the positioners place what the last change showed.
    void settle() { QVERIFY(QQuickTest::qWaitForPolish(&view.window())); }

    // An item that exists but is hidden counts as absent, so tests compare the result with null to
    // ask whether something is on screen.
    QQuickItem* shown(const QString& name) const { return test::findVisibleItem(view.root(), name); }
    // The labels of the pill buttons on screen, in order.
    QStringList buttons() const {
        QStringList labels;
        const auto items = view.root()->findChildren<QQuickItem*>();
        for (QQuickItem* item : items) {
            // QML appends a generated suffix to the class name of a type, so the name is compared
            // by its beginning and not as a whole.
            if (item->isVisible() && QString::fromLatin1(item->metaObject()->className()).startsWith(u"PlayerPillButton"_s))
                labels.append(item->property("label").toString());
        }
        return labels;
    }
    // Finds the first visible item with this label, whatever its type, or null. The label must not
    // be empty: an item without a label property reads as an empty string and would match.
    QQuickItem* button(const QString& label) const {
        const auto items = view.root()->findChildren<QQuickItem*>();
        const auto found = std::find_if(items.cbegin(), items.cend(), [&](QQuickItem* item) {
            return item->isVisible() && item->property("label").toString() == label;
        });
        return found == items.cend() ? nullptr : *found;
    }
    void click(QQuickItem* item) {
        // The click position is worked out from the item's place in the scene, so pending layout
        // has to be finished first. The item must not be null.
        settle();
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }
    // Sends one wheel event to a point over the video, away from the bars. An angle of 120 is one
    // notch of an ordinary wheel, positive for up. sendEvent delivers directly, so the engine
    // calls it causes are recorded on return.
    void wheel(int angleY) {
        const QPointF at(640, 300);
        QWheelEvent event(at, view.window().mapToGlobal(at), {}, QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&view.window(), &event);
    }

    // The view below is built with pointers to the router, and the model gets pointers to the
    // engine and the full-screen recorder. These members are declared before the view, so they
    // exist when it is built and outlive it when the struct is destroyed.
    VirtualClock clock;
    test::FakeDesktopEngine engine;
    RecordingFullscreen fullscreen;
    int closes = 0;
    router::Router router{{router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
                           router::Route{.path = u"/xem"_s, .screen = u"WatchScreen"_s}}};
    // The window is 1280 × 720, and the tests' expected edges come from that size, such as a right
    // edge at 1280 − 24. The page is placed in the view directly and not through the router, so it
    // stays on screen after a pop.
    test::SnippetView view{kScreen,
                           {.size = {1280, 720},
                            .overrides = {{routerProvider.overrideWithValue(&router),
                                           settings::playerGestureSettingsProvider.overrideWithValue(
                                               PlayerGestureSettings{.storedSeekStepSec = 30})}},
                            .rootFillsWindow = true}};
    // Found inside the view by the constructor and not owned here.
    WinPlayerScreenModel* model = nullptr;
};

}  // namespace

class TestWinPlayerScreen : public QObject {
    Q_OBJECT

private slots:
    // Only a playing episode loses its controls, and only after the hide time without activity.
    void controlsHideOnlyWhilePlaying_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<bool>("hides");
        QTest::newRow("playing") << PlayerState::playing << true;
        QTest::newRow("paused") << PlayerState::paused << false;
        QTest::newRow("buffering") << PlayerState::buffering << false;
        QTest::newRow("opening") << PlayerState::opening << false;
        QTest::newRow("ended") << PlayerState::ended << false;
    }
    // Checks both sides of the 3,000 ms limit: at 2,999 ms the controls show in any state, one
    // millisecond later they are gone for a playing episode alone.
    void controlsHideOnlyWhilePlaying() {
        QFETCH(PlayerState, state);
        QFETCH(bool, hides);
        Screen screen(statusOf(state));
        screen.clock.advance(milliseconds(2999));
        QVERIFY(screen.model->controlsShown());
        screen.clock.advance(milliseconds(1));
        QCOMPARE(screen.model->controlsShown(), !hides);
        // A long stretch without activity neither hides the controls of the other states late nor
        // brings those of a playing episode back.
        screen.clock.advance(std::chrono::minutes(10));
        QCOMPARE(screen.model->controlsShown(), !hides);
        // The QML property has to follow the model, since the page's own items are laid out in
        // QML.
        QCOMPARE(screen.view.find<QQuickItem>(u"screen"_s)->property("controlsShown").toBool(), !hides);
    }

    // While a question or another page lies over the screen the hide timer starts again instead of hiding.
    void coveredScreenRestartsTheHideTimer_data() {
        QTest::addColumn<bool>("question");
        QTest::newRow("question open") << true;
        QTest::newRow("page on top") << false;
    }
    // Covers the screen in one of two ways, lets the timer run out under the cover, uncovers it
    // and expects another full 3,000 ms before the controls hide.
    void coveredScreenRestartsTheHideTimer() {
        QFETCH(bool, question);
        Screen screen(statusOf(PlayerState::playing));
        QObject* popup = screen.view.find<QObject>(u"question"_s);
        QQuickItem* page = screen.view.find<QQuickItem>(u"screen"_s);
        if (question) QMetaObject::invokeMethod(popup, "open");
        else page->setVisible(false);
        // The timer fires now, under the cover, and starts over. The next hide is therefore due at
        // 6,000 ms on the virtual clock, whenever the cover goes.
        screen.clock.advance(milliseconds(3000));
        QVERIFY(screen.model->controlsShown());
        if (question) QMetaObject::invokeMethod(popup, "close");
        else page->setVisible(true);
        // Closing the popup may take real time, while the virtual clock stands still, so waiting
        // here uses up none of the restarted timer. In the page case the popup was not opened and
        // this holds at once.
        QTRY_VERIFY(!popup->property("visible").toBool());
        // The timer started again in full when it fired under the cover.
        screen.clock.advance(milliseconds(2999));
        QVERIFY(screen.model->controlsShown());
        screen.clock.advance(milliseconds(1));
        QVERIFY(!screen.model->controlsShown());
    }

    // A hover brings the controls back only when the pointer moved.
    void hoverShowsTheControlsWhenItMoves() {
        Screen screen(statusOf(PlayerState::playing));
        // Gives the model a known pointer position before the controls hide.
        QTest::mouseMove(&screen.view.window(), {100, 100});
        screen.clock.advance(milliseconds(3000));
        QVERIFY(!screen.model->controlsShown());
        // Reports the same point again, as happens when items move under a resting pointer. It
        // must not count as activity.
        screen.model->hoverAt(100, 100);
        QVERIFY(!screen.model->controlsShown());
        // One pixel to the right is enough to count as a move.
        QTest::mouseMove(&screen.view.window(), {101, 100});
        QVERIFY(screen.model->controlsShown());
    }

    // A double tap on the video toggles full screen, or minimises the full-screen form of the in-page player.
    void doubleTapOnTheVideo_data() {
        QTest::addColumn<bool>("minimisable");
        QTest::newRow("full screen") << false;
        QTest::newRow("minimise") << true;
    }
    // Setting onMinimize is what switches the meaning of the double tap: with it the host is told
    // and full screen stays untouched, without it the screen enters full screen.
    void doubleTapOnTheVideo() {
        QFETCH(bool, minimisable);
        int minimised = 0;
        Screen screen(statusOf(PlayerState::playing), [&](WinPlayerScreenInputs& inputs) {
            if (minimisable) inputs.onMinimize = [&] { ++minimised; };
        });
        QTest::mouseDClick(&screen.view.window(), Qt::LeftButton, {}, {300, 200});
        QCOMPARE(minimised, minimisable ? 1 : 0);
        QCOMPARE(screen.fullscreen.calls, minimisable ? QStringList() : QStringList{u"enter"_s});
        QCOMPARE(screen.model->fullscreen(), !minimisable);
    }

    // Each row gives a status and what must lie over the video for it. When several causes apply,
    // the rows fix their order: a stop message comes before an error, and an expired link before
    // plain buffering.
    void statusCoversTheVideo_data() {
        QTest::addColumn<DesktopPlayerStatus>("status");
        QTest::addColumn<QString>("shown");  // the item over the video, empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        DesktopPlayerStatus stopped = statusOf(PlayerState::paused);
        stopped.stopMessage = QString();
        QTest::newRow("empty stop message") << stopped << u"status-card"_s << u"Đã dừng phát."_s << QStringList{u"Quay lại"_s};
        // The same status now has both a stop message and an error. The message wins, and with it
        // the retry button is gone, since only the way back is offered.
        stopped.stopMessage = u"Tài khoản đang xem trên thiết bị khác."_s;
        stopped.error = PlayerError{u"OPEN_FAILED"_s, u"Không mở được"_s};
        QTest::newRow("stop message before an error")
            << stopped << u"status-card"_s << u"Tài khoản đang xem trên thiết bị khác."_s << QStringList{u"Quay lại"_s};
        // This error gets a spinner and no buttons instead of a card, and its text replaces the
        // one that buffering alone would show.
        DesktopPlayerStatus expired = statusOf(PlayerState::buffering);
        expired.error = PlayerError{u"LINK_EXPIRED"_s, u"Link hết hạn"_s, true};
        QTest::newRow("link expired") << expired << u"status-spinner"_s << u"Đang lấy link mới…"_s << QStringList();
        DesktopPlayerStatus failed = statusOf(PlayerState::paused);
        failed.error = PlayerError{u"HTTP_404"_s, u"Không tìm thấy tập phim (404)"_s};
        QTest::newRow("error") << failed << u"status-card"_s << u"Không tìm thấy tập phim (404)"_s
                               << QStringList{u"Thử lại"_s, u"Quay lại"_s};
        QTest::newRow("opening") << statusOf(PlayerState::opening) << u"status-spinner"_s << u"Đang mở phim…"_s << QStringList();
        QTest::newRow("buffering") << statusOf(PlayerState::buffering) << u"status-spinner"_s << u"Đang tải…"_s << QStringList();
        QTest::newRow("playing") << statusOf(PlayerState::playing) << QString() << QString() << QStringList();
    }
    void statusCoversTheVideo() {
        QFETCH(DesktopPlayerStatus, status);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        Screen screen(status);
        // Looks at both items each time, so a card and a spinner shown together would fail as well
        // as a missing one. An empty name in the row matches neither, which means that both have
        // to be hidden.
        for (const QString& name : {u"status-card"_s, u"status-spinner"_s}) {
            QQuickItem* item = screen.shown(name);
            QCOMPARE(item != nullptr, name == shown);
            if (item) QCOMPARE(item->property("text").toString(), text);
        }
        QCOMPARE(screen.buttons(), buttons);
        // The centre button stays away from every card and spinner.
        QCOMPARE(screen.shown(u"center-play"_s) != nullptr, shown.isEmpty());
    }

    // The cultivation badge sits at the top right while the controls show and keeps counting out of sight;
    // a stop card or an error other than an expired link removes it, and it comes back counting from zero.
    void cultivationBadge() {
        Screen screen(statusOf(PlayerState::playing));
        // The badge is looked up anew on each use, because it goes away and comes back during the
        // test. The counter reads through that lookup, so it may be asked for only while a badge
        // is visible.
        auto badge = [&] { return screen.shown(u"tu-luyen-badge"_s); };
        auto counter = [&] { return badge()->property("counterText").toString(); };
        QVERIFY(badge());
        const QRectF box = badge()->mapRectToScene(badge()->boundingRect());
        QCOMPARE(box.right(), 1280.0 - 24);
        QCOMPARE(box.top(), 68.0);
        QCOMPARE(box.width(), 100.0);

        screen.clock.advance(milliseconds(3000));
        QVERIFY(!screen.model->controlsShown());
        // With the controls hidden the badge is moved above the window instead of being made
        // invisible. That is why the lookup still finds it and its counter can be read. The move
        // takes real time, hence the polling.
        QTRY_COMPARE(badge()->mapToScene(QPointF()).y(), -160.0);  // its region moves it
        QCOMPARE(counter(), u"3s/60s"_s);

        // An expired link keeps the badge and its count: no virtual time has passed, so the
        // counter must still read 3 s and not start over.
        screen.engine.edit([](DesktopPlayerStatus& status) {
            status.state = PlayerState::buffering;
            status.error = PlayerError{u"LINK_EXPIRED"_s, u"Link hết hạn"_s, true};
        });
        QVERIFY(badge());
        QCOMPARE(counter(), u"3s/60s"_s);
        // Another error takes the badge away together with the model's counter object, so the 3 s
        // counted so far are lost and the next badge starts at zero.
        screen.engine.edit([](DesktopPlayerStatus& status) {
            status.state = PlayerState::paused;
            status.error = PlayerError{u"HTTP_404"_s, u"Không tìm thấy tập phim (404)"_s};
        });
        QVERIFY(!badge());
        QCOMPARE(screen.model->tuLuyen(), nullptr);
        screen.engine.edit([](DesktopPlayerStatus& status) {
            status.state = PlayerState::playing;
            status.error.reset();
        });
        QVERIFY(badge());
        QCOMPARE(counter(), u"0s/60s"_s);
        screen.engine.edit([](DesktopPlayerStatus& status) { status.stopMessage = QString(); });
        QVERIFY(!badge());
    }

    // "Thử lại" re-opens the same address where it failed; "Đổi bản phát" shows only with its action.
    void errorCardActions() {
        // The position is set to a fraction of a second to show that the retry passes it on
        // unrounded: 754.5 appears in the recorded call.
        DesktopPlayerStatus failed = statusOf(PlayerState::paused);
        failed.positionSec = 754.5;
        failed.error = PlayerError{u"HTTP_503"_s, u"Máy chủ đang bận"_s};
        int switches = 0;
        // Giving this callback is what adds the third button; the error row of
        // statusCoversTheVideo, which sets none, expects two.
        Screen screen(failed, [&](WinPlayerScreenInputs& inputs) { inputs.onSwitchAfterError = [&] { ++switches; }; });
        QCOMPARE(screen.buttons(), (QStringList{u"Thử lại"_s, u"Đổi bản phát"_s, u"Quay lại"_s}));
        screen.click(screen.button(u"Thử lại"_s));
        QCOMPARE(screen.engine.calls, QStringList{u"replaceUrl https://cdn.example/m1/master.m3u8 754.5"_s});
        // The recording engine leaves the status as it was after the retry, so the error card is
        // still there for the second click.
        screen.click(screen.button(u"Đổi bản phát"_s));
        QCOMPARE(switches, 1);
    }

    // "Quay lại" and a second leave in quick succession: the engine is closed once, full screen left once,
    // and the host told once (or, without onClose, the page popped once).
    void leavingTwiceClosesOnce_data() {
        QTest::addColumn<bool>("hostCloses");
        QTest::newRow("host closes") << true;
        QTest::newRow("page pops") << false;
    }
    // Leaves three times, by the button, through the model and by the button again, and counts
    // what reached the engine, the window and the host. Starting in full screen makes the exit
    // call visible in the record.
    void leavingTwiceClosesOnce() {
        QFETCH(bool, hostCloses);
        DesktopPlayerStatus stopped = statusOf(PlayerState::paused);
        stopped.stopMessage = QString();
        Screen screen(stopped, [&](WinPlayerScreenInputs& inputs) {
            inputs.startFullscreen = true;
            if (!hostCloses) inputs.onClose = nullptr;
        });
        QCOMPARE(screen.fullscreen.calls, QStringList{u"enter"_s});
        screen.click(screen.button(u"Quay lại"_s));
        screen.model->exit();
        screen.click(screen.button(u"Quay lại"_s));
        QCOMPARE(screen.engine.count(u"close"_s), 1);
        QCOMPARE(screen.fullscreen.calls, (QStringList{u"enter"_s, u"exit"_s}));
        QCOMPARE(screen.closes, hostCloses ? 1 : 0);
        // With a host callback the screen leaves the navigation to the host and the router stays
        // on "/xem". Without one it pops the page itself; a second pop has to be avoided there.
        QCOMPARE(screen.router.location(), hostCloses ? u"/xem"_s : u"/"_s);
        QVERIFY(!screen.model->fullscreen());
    }

    // With 90 s of intro the button goes one second before its end, and never while opening or at the end.
    void skipIntroButton_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<int>("skipIntroSec");
        QTest::addColumn<double>("positionSec");
        QTest::addColumn<bool>("shown");
        QTest::newRow("88.9 of 90") << PlayerState::playing << 90 << 88.9 << true;
        QTest::newRow("89.0 of 90") << PlayerState::playing << 90 << 89.0 << false;
        QTest::newRow("paused at the start") << PlayerState::paused << 90 << 0.0 << true;
        QTest::newRow("opening") << PlayerState::opening << 90 << 0.0 << false;
        QTest::newRow("ended") << PlayerState::ended << 90 << 0.0 << false;
        QTest::newRow("no intro") << PlayerState::playing << 0 << 0.0 << false;
    }
    // Checks the button in its two places. With the controls shown it belongs to the bottom
    // column; once they hide, a separate item takes over in the window's corner.
    void skipIntroButton() {
        QFETCH(PlayerState, state);
        QFETCH(int, skipIntroSec);
        QFETCH(double, positionSec);
        QFETCH(bool, shown);
        DesktopPlayerStatus status = statusOf(state);
        status.request->skipIntroSec = skipIntroSec;
        status.positionSec = positionSec;
        Screen screen(status);
        QQuickItem* button = screen.shown(u"skip-intro"_s);
        QCOMPARE(button != nullptr, shown);
        if (!shown) return;
        // Above the bottom bar while the controls show, in the corner once they are gone.
        QVERIFY(screen.view.find<QQuickItem>(u"bottom-column"_s)->isAncestorOf(button));
        screen.click(button);
        QCOMPARE(screen.engine.calls, QStringList{u"skipIntro"_s});
        // The controls hide for a playing episode alone, so a paused one has no corner button to
        // check.
        if (state != PlayerState::playing) return;
        screen.clock.advance(milliseconds(3000));
        screen.settle();
        // The earlier click was merely recorded and did not move the position, so the button is
        // still due. It has to be another item than the one clicked before, 24 pixels from the
        // right and bottom edges.
        QQuickItem* corner = screen.shown(u"skip-intro"_s);
        QVERIFY(corner && corner != button);
        const QRectF box = corner->mapRectToScene(corner->boundingRect());
        QCOMPARE(box.right(), 1280.0 - 24);
        QCOMPARE(box.bottom(), 720.0 - 24);
    }

    // The wheel over the video steps the volume by 5 within 0..100, unmuting at 0, and flashes the level for
    // 1,200 ms.
    void wheelStepsTheVolume_data() {
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("lastCalls");
        QTest::addColumn<QString>("flash");
        QTest::newRow("muted, one up") << 60.0 << true << 120 << 1 << QStringList{u"setMuted false"_s, u"setVolume 5"_s}
                                       << u"5%"_s;
        QTest::newRow("ten up from 80") << 80.0 << false << 120 << 10 << QStringList{u"setVolume 100"_s} << u"100%"_s;
        QTest::newRow("down from 3") << 3.0 << false << -120 << 1 << QStringList{u"setVolume 0"_s} << u"0%"_s;
    }
    void wheelStepsTheVolume() {
        QFETCH(double, volume);
        QFETCH(bool, muted);
        QFETCH(int, angle);
        QFETCH(int, steps);
        QFETCH(QStringList, lastCalls);
        QFETCH(QString, flash);
        DesktopPlayerStatus status = statusOf(PlayerState::playing);
        status.volume = volume;
        status.muted = muted;
        Screen screen(status);
        for (int i = 0; i < steps; ++i) screen.wheel(angle);
        // A step calls setVolume even when the level is already at its limit, so ten steps make
        // ten calls. Unmuting adds one more, and it comes before the new volume.
        QCOMPARE(screen.engine.calls.size(), steps + (muted ? 1 : 0));
        QCOMPARE(screen.engine.calls.mid(screen.engine.calls.size() - lastCalls.size()), lastCalls);
        QQuickItem* shown = screen.shown(u"volume-flash"_s);
        QVERIFY(shown);
        QCOMPARE(shown->findChild<QQuickItem*>(u"level-percent"_s)->property("text").toString(), flash);
        // The virtual clock stood still during the wheel steps, so the flash is due to end 1,200
        // ms from here however many steps there were.
        screen.clock.advance(milliseconds(1199));
        QVERIFY(screen.shown(u"volume-flash"_s));
        screen.clock.advance(milliseconds(1));
        QVERIFY(!screen.shown(u"volume-flash"_s));
    }

    // The screen's keys reach it through the application before any view.
    void keysDriveTheScreen() {
        DesktopPlayerStatus status = statusOf(PlayerState::playing);
        status.volume = 80;
        Screen screen(status);
        // The key goes to the window and no item is given the focus first, so the test also shows
        // that the screen needs none to react.
        QTest::keyClick(&screen.view.window(), Qt::Key_Up);
        QTest::keyClick(&screen.view.window(), Qt::Key_Space);
        QCOMPARE(screen.engine.calls, (QStringList{u"setVolume 85"_s, u"playOrPause"_s}));
        // A volume step by key shows the same flash as one by wheel.
        QVERIFY(screen.shown(u"volume-flash"_s));
    }

    // What floats over the video reports its box to the screen's scope, so that a video in a native window keeps
    // out of its way; what reads against the picture (a status card or spinner, the subtitle panel with its
    // preview) hides such a video instead. The episode panel marks only its list, not the barrier beside it.
    void theLayersOverTheVideoAreOverlayRegions_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("hides");
        QTest::newRow("paused") << PlayerState::paused << false << QString() << false;
        QTest::newRow("opening spinner") << PlayerState::opening << false << QString() << true;
        QTest::newRow("buffering spinner") << PlayerState::buffering << false << QString() << true;
        QTest::newRow("error card") << PlayerState::paused << true << QString() << true;
        QTest::newRow("subtitle panel") << PlayerState::paused << false << u"subtitles"_s << true;
        QTest::newRow("episode panel") << PlayerState::paused << false << u"episodes"_s << false;
        QTest::newRow("network panel") << PlayerState::paused << false << u"network"_s << false;
    }
    // Opens the screen with what each panel offers, waits until the top and bottom bars have
    // reported their boxes, then opens the panel of the row and reads from the registry whether
    // the video has to hide or just to keep clear.
    void theLayersOverTheVideoAreOverlayRegions() {
        QFETCH(PlayerState, state);
        QFETCH(bool, failed);
        QFETCH(QString, open);
        QFETCH(bool, hides);
        DesktopPlayerStatus status = statusOf(state);
        if (failed) status.error = PlayerError{u"HTTP_404"_s, u"Không tìm thấy tập phim (404)"_s};
        Screen screen(status, [](WinPlayerScreenInputs& inputs) {
            inputs.episodes = {{u"e1"_s, u"Tập 1"_s}, {u"e2"_s, u"Tập 2"_s}};
            inputs.onSelectEpisode = [](const QString&) {};
            inputs.canStyleSubtitles = true;
        });
        // The registry belongs to the first overlay scope under the root, the one that the screen
        // itself brings.
        VideoOverlayRegistry* registry = screen.view.root()->findChildren<VideoOverlayScope*>().value(0)->registry();
        const auto blocks = [registry](const QRectF& rect) { return registry->blocks().contains(rect); };
        // Asks for one block as wide as the window that covers the whole span from top to bottom.
        // Two blocks that cover it together don't count.
        const auto blocksAcross = [registry](double top, double bottom) {
            const QList<QRectF> blocks = registry->blocks();
            return std::any_of(blocks.cbegin(), blocks.cend(), [&](const QRectF& block) {
                return block.left() == 0 && block.width() == 1280 && block.top() <= top && block.bottom() >= bottom;
            });
        };
        // The first reports have to be in before a panel opens, or the later checks could read a
        // registry that is still being filled.
        QVERIFY(QTest::qWaitFor([&] { return blocksAcross(0, 40) && blocksAcross(680, 720); }));

        if (open == u"subtitles") screen.model->toggleSubPanel();
        if (open == u"episodes") screen.model->openEpisodePanel();
        if (open == u"network") screen.model->toggleNetworkPanel();
        screen.settle();
        // Half the rows expect the video to stay visible, which is also true before a report
        // arrives. Polling would pass there at once, so a fixed wait is used.
        QTest::qWait(50);  // a few frames: the regions report after each
        QCOMPARE(registry->hidesVideo(), hides);
        if (open == u"episodes") {
            QQuickItem* panel = screen.shown(u"episode-panel"_s);
            QVERIFY(panel);
            // The block must be exactly the panel's box in scene coordinates; a region around a
            // larger area would not be equal to it.
            QVERIFY(QTest::qWaitFor([&] { return blocks(panel->mapRectToScene(panel->boundingRect())); }));
            QVERIFY(!blocksAcross(100, 600));  // the barrier beside the list leaves the video be
        }
    }

    // The quality, audio and speed lists open upward inside the window, above their select, with the decimal
    // comma in their rows; Esc closes an open list and nothing else, full screen goes only with the next Esc.
    void listsOpenUpwardAndEscClosesOnlyThem_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("quality") << u"quality-select"_s
                                 << QStringList{u"Tự động · HLS · 1080p · phụ đề chỉnh được"_s,
                                                u"4K · 4K · 24fps · 11,04 GB"_s, u"1080p · 1080p · 24fps · 2,64 GB"_s,
                                                u"HLS · 1080p · phụ đề chỉnh được"_s};
        QTest::newRow("audio") << u"audio-select"_s << QStringList{u"Thuyết minh · AAC 2.0"_s, u"Tiếng Nhật · AAC 2.0"_s};
        QTest::newRow("speed") << u"speed-select"_s << QStringList{u"1x"_s, u"1,25x"_s, u"1,5x"_s, u"2x"_s};
    }
    void listsOpenUpwardAndEscClosesOnlyThem() {
        QFETCH(QString, select);
        QFETCH(QStringList, rows);
        DesktopPlayerStatus status = statusOf(PlayerState::paused);
        // The rows above show how a track is named: the Vietnamese one appears as "Thuyết minh"
        // although its title says otherwise, and the Japanese one, which has no title, by its
        // language. Two channels are written as 2.0.
        status.audioTracks = {{.id = u"1"_s, .title = u"Lồng tiếng"_s, .language = u"vi"_s, .codec = u"aac"_s, .channels = 2},
                              {.id = u"2"_s, .language = u"ja"_s, .codec = u"aac"_s, .channels = 2}};
        status.audioTrackId = u"1"_s;
        Screen screen(status, [](WinPlayerScreenInputs& inputs) {
            // Full screen is on from the start, so that an Esc which went past the list would show
            // up as an exit call.
            inputs.startFullscreen = true;
            inputs.onSelectVariant = [](const PlayerVariantOption&) {};
            inputs.variants = {{u"auto"_s, u"Tự động · HLS · 1080p · phụ đề chỉnh được"_s},
                               {u"s4k"_s, u"4K · 4K · 24fps · 11,04 GB"_s},
                               {u"s1080"_s, u"1080p · 1080p · 24fps · 2,64 GB"_s},
                               {u"hls"_s, u"HLS · 1080p · phụ đề chỉnh được"_s}};
        });
        QQuickItem* field = screen.shown(select);
        QVERIFY(field);
        // The list is a popup and so not a visual item itself. It is looked up as a plain object
        // below the field and is found while it is still closed.
        auto* list = field->findChild<QObject*>(select + u"-list"_s);
        QVERIFY(list);
        screen.click(field);
        // Opening can take real time, and the frame is measured after it, when the list has
        // reached its final place.
        QTRY_VERIFY(list->property("opened").toBool());
        screen.settle();

        // A popup has no place in the scene that could be mapped, so its background item is
        // measured in its stead.
        auto* frame = list->property("background").value<QQuickItem*>();
        const QRectF box = frame->mapRectToScene(frame->boundingRect());
        const QRectF fieldBox = field->mapRectToScene(field->boundingRect());
        QVERIFY2(QRectF(0, 0, 1280, 720).contains(box), qPrintable(u"the list at %1, %2 %3 × %4"_s.arg(box.x())
                                                                        .arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.bottom() <= fieldBox.top());
        // The content item may hold more than the rows, so only children named as options are
        // kept. The rest of their object name is the text of the row.
        QList<QQuickItem*> options = list->property("contentItem").value<QQuickItem*>()->childItems();
        options.removeIf([](QQuickItem* item) { return !item->objectName().startsWith(u"select-option-"_s); });
        QStringList texts;
        for (QQuickItem* option : options) {
            // Keeps a row from being cut off or reached only by scrolling: each lies fully inside
            // the frame.
            QVERIFY(box.contains(option->mapRectToScene(option->boundingRect())));
            texts.append(option->objectName().mid(QStringLiteral("select-option-").size()));
        }
        QCOMPARE(texts, rows);

        QTest::keyClick(&screen.view.window(), Qt::Key_Escape);
        // The list has to be fully closed before the next Esc, or that one could still go to the
        // list and full screen would stay.
        QTRY_VERIFY(!list->property("opened").toBool());
        QVERIFY(screen.model->fullscreen());
        QCOMPARE(screen.fullscreen.calls, QStringList{u"enter"_s});
        QTest::keyClick(&screen.view.window(), Qt::Key_Escape);
        QCOMPARE(screen.fullscreen.calls, (QStringList{u"enter"_s, u"exit"_s}));
    }

    // A resumed episode is announced for 6 s, once per episode on the engine; "Xem từ đầu" seeks to the start.
    void resumeNotice() {
        // Goes through the ways the notice ends and returns: it goes after 6 s, stays away when
        // the same episode publishes a new position, comes back for another episode and is
        // dismissed by the jump to the start.
        DesktopPlayerStatus status = statusOf(PlayerState::playing);
        status.request->resumeSec = 754;
        Screen screen(status);
        QQuickItem* notice = screen.shown(u"resume-notice"_s);
        QVERIFY(notice);
        QCOMPARE(notice->property("seconds").toInt(), 754);
        screen.clock.advance(milliseconds(5999));
        QVERIFY(screen.shown(u"resume-notice"_s));
        screen.clock.advance(milliseconds(1));
        QVERIFY(!screen.shown(u"resume-notice"_s));
        screen.engine.edit([](DesktopPlayerStatus& s) { s.positionSec = 760; });
        QVERIFY(!screen.shown(u"resume-notice"_s));
        // The new episode id is what brings the notice back; it carries its own resume position of
        // 30 s.
        screen.engine.edit([](DesktopPlayerStatus& s) {
            s.request = episode(u"e2"_s);
            s.request->resumeSec = 30;
        });
        QVERIFY(screen.shown(u"resume-notice"_s));
        screen.model->resumeFromStart();
        // Gone at once, without advancing the clock, so it was the seek and not the 6 s that
        // removed it.
        QVERIFY(!screen.shown(u"resume-notice"_s));
        QCOMPARE(screen.engine.calls, QStringList{u"seekTo 0"_s});
    }

    // The tracker takes each statistics sample once, and starts afresh with another episode, taking the
    // statistics that came with it at once.
    void networkReadingFollowsTheEpisode() {
        DesktopPlayerStatus status = statusOf(PlayerState::playing);
        // With 60 s buffered the first sample already gives a green reading.
        status.stats = PlayerStats{.kbps = 8000, .bufferedSec = 60};
        Screen screen(status);
        QCOMPARE(screen.model->networkReading().value(u"level"_s), u"green"_s);
        // Red takes two distinct samples; the same sample published again is not a second one.
        screen.engine.edit([](DesktopPlayerStatus& s) { s.stats = PlayerStats{.kbps = 8000, .bufferedSec = 5}; });
        // A position change publishes the whole status again with the same statistics. If it were
        // taken as a second sample, the reading would turn red here, one step too early.
        screen.engine.edit([](DesktopPlayerStatus& s) { s.positionSec = 12; });
        QCOMPARE(screen.model->networkReading().value(u"level"_s), u"green"_s);
        // 4 s instead of 5 s makes this a sample of its own, the second low one, and the reading
        // turns red.
        screen.engine.edit([](DesktopPlayerStatus& s) { s.stats = PlayerStats{.kbps = 8000, .bufferedSec = 4}; });
        QCOMPARE(screen.model->networkReading().value(u"level"_s), u"red"_s);
        // The red tracker would take three readings to turn green again.
        screen.engine.edit([](DesktopPlayerStatus& s) {
            s.request = episode(u"e2"_s);
            s.stats = PlayerStats{.kbps = 8000, .bufferedSec = 60};
        });
        QCOMPARE(screen.model->networkReading().value(u"level"_s), u"green"_s);
        // An episode that arrives without statistics leaves no reading at all, not the last one of
        // the episode before.
        screen.engine.edit([](DesktopPlayerStatus& s) {
            s.request = episode(u"e3"_s);
            s.stats.reset();
        });
        QVERIFY(screen.model->networkReading().isEmpty());
    }

    // The track loads once per WebVTT address; a track that arrives after the request moved on is dropped.
    void thumbnailsLoadOncePerTrack() {
        auto loader = std::make_shared<FakeThumbnailLoader>();
        // Replaces the open latch before the screen is built, so the first load stays pending.
        loader->answer = network::Latch();
        DesktopPlayerStatus status = statusOf(PlayerState::paused);
        status.request = withThumbnails(u"a"_s);
        Screen screen(status, [&](WinPlayerScreenInputs& inputs) { inputs.thumbnailLoader = loader; });
        // A new position with the same track must not start another load, although the first has
        // not answered yet.
        screen.engine.edit([](DesktopPlayerStatus& s) { s.positionSec = 3; });
        QCOMPARE(loader->loads, QStringList{FakeThumbnailLoader::track(u"a"_s).vtt});
        QCOMPARE(loader->headers.first().value(u"User-Agent"_s), u"TAVIRELO-test"_s);

        // Keeps the latch of track a and gives the next load one of its own, so that a's answer
        // can come after the request has moved to b.
        const network::Latch first = loader->answer;
        loader->answer = network::Latch();
        screen.engine.edit([](DesktopPlayerStatus& s) { s.request = withThumbnails(u"b"_s, u"e2"_s); });
        // Track a arrives late. Had it been accepted, the screen would now show thumbnails of the
        // wrong episode.
        first.open();
        QVERIFY(!screen.model->hasThumbnails());
        loader->answer.open();
        QVERIFY(screen.model->hasThumbnails());
        // 25 s falls into the third cue, from 20 to 30 s; its image proves that the track in use
        // is b.
        QCOMPARE(screen.model->thumbnailAt(25000).toMap().value(u"image"_s), FakeThumbnailLoader::track(u"b"_s).sprite);
        QCOMPARE(loader->loads.size(), 2);

        // An episode without thumbnails clears the track, and the count of two loads shows that
        // nothing is fetched for it.
        screen.engine.edit([](DesktopPlayerStatus& s) { s.request = episode(u"e3"_s); });
        QVERIFY(!screen.model->hasThumbnails());
        QVERIFY(screen.model->thumbnailAt(0).isNull());
        QCOMPARE(loader->loads.size(), 2);
    }

    // Hovering the seek bar shows the cue of the pointed time above the bar, centred on the pointer and kept
    // on the track; without a loader nothing shows.
    void seekPreviewFollowsTheHover_data() {
        QTest::addColumn<bool>("loader");
        QTest::addColumn<double>("fraction");
        QTest::newRow("middle") << true << 0.5;
        QTest::newRow("near the start") << true << 0.02;
        QTest::newRow("near the end") << true << 0.99;
        QTest::newRow("no loader") << false << 0.5;
    }
    void seekPreviewFollowsTheHover() {
        QFETCH(bool, loader);
        QFETCH(double, fraction);
        DesktopPlayerStatus status = statusOf(PlayerState::paused);
        status.request = withThumbnails(u"a"_s);
        // 60 s is exactly the length of the loader's six cues of 10 s, so the whole bar has a cue
        // to show.
        status.durationSec = 60;
        Screen screen(status, [&](WinPlayerScreenInputs& inputs) {
            if (loader) inputs.thumbnailLoader = std::make_shared<FakeThumbnailLoader>();
        });
        QQuickItem* bar = screen.shown(u"seek-bar"_s);
        QVERIFY(bar);
        QVERIFY(!screen.shown(u"seek-preview"_s));

        // The fractions 0.02 and 0.99 put the pointer so near the ends that a centred preview
        // would reach past the track.
        const double x = bar->width() * fraction;
        QTest::mouseMove(&screen.view.window(), bar->mapToScene({x, bar->height() / 2}).toPoint());
        screen.settle();
        QQuickItem* box = screen.shown(u"seek-preview"_s);
        QCOMPARE(box != nullptr, loader);
        if (!loader) return;
        const double pointed = std::round(x);  // the pointer lands on whole pixels
        QCOMPARE(box->mapToItem(bar, QPointF(0, 0)).x(), seekPreviewLeft(bar->width(), pointed, 192));
        // The lower edge of the box lies above the top of the bar, so the preview doesn't cover
        // what is being pointed at.
        QVERIFY(box->mapToItem(bar, QPointF(0, box->height())).y() < 0);
        // The cue's 160 × 90 scaled to a width of 192, which is 1.2 times: 90 × 1.2 = 108.
        QCOMPARE(box->size(), QSizeF(192, 108));
        // The label and the cue are those of the time a tap there seeks to.
        QQuickItem* thumb = box->parentItem();
        const QVariantMap cue = thumb->property("cue").toMap();
        const QString label = thumb->property("label").toString();
        // Uses the bar's own geometry for the time, with the 60 s duration, so label and cue are
        // compared with what the bar would seek to and not with a plain x / width.
        const double seconds = ui::kiemFraction(pointed, bar->width(), 22) * 60;
        // At 45 s, for example, the cue is 45 / 10 = 4 in whole numbers, in column 4 % 3 = 1, so
        // its x is 160.
        QCOMPARE(cue.value(u"x"_s).toInt(), (int(seconds) / 10 % 3) * 160);
        QCOMPARE(label, formatClock(seconds));

        QTest::mouseMove(&screen.view.window(), {640, 200});
        screen.settle();
        QVERIFY(!screen.shown(u"seek-preview"_s));
    }

    // A drag shows the preview at the dragged point, also when the pointer has left the bar.
    void seekPreviewFollowsTheDrag() {
        DesktopPlayerStatus status = statusOf(PlayerState::paused);
        status.request = withThumbnails(u"a"_s);
        status.durationSec = 60;
        Screen screen(status, [&](WinPlayerScreenInputs& inputs) {
            inputs.thumbnailLoader = std::make_shared<FakeThumbnailLoader>();
        });
        QQuickItem* bar = screen.shown(u"seek-bar"_s);
        // Gives the window point at a fraction of the bar's width, moved down by dy; a negative dy
        // lies above the bar.
        const auto at = [&](double fraction, double dy = 0) {
            return bar->mapToScene({bar->width() * fraction, bar->height() / 2 + dy}).toPoint();
        };
        QTest::mousePress(&screen.view.window(), Qt::LeftButton, {}, at(0.2));
        QTest::mouseMove(&screen.view.window(), at(0.4));
        // The pointer leaves the bar by 60 pixels with the button still down, so a preview tied to
        // hovering alone would vanish here.
        QTest::mouseMove(&screen.view.window(), at(0.7, -60));
        screen.settle();
        QQuickItem* box = screen.shown(u"seek-preview"_s);
        QVERIFY(box);
        const double x = bar->mapFromScene(at(0.7)).x();
        // The position goes through the fraction and back, because during a drag the preview
        // stands over the place the bar gives that fraction, while a hover uses the pointer's own
        // x.
        const double shownX = ui::kiemX(ui::kiemFraction(x, bar->width(), 22), bar->width(), 22);
        QCOMPARE(box->mapToItem(bar, QPointF(0, 0)).x(), seekPreviewLeft(bar->width(), shownX, 192));
        // Released away from the bar: the drag has ended and there is no hover to take over, so
        // the preview has to go.
        QTest::mouseRelease(&screen.view.window(), Qt::LeftButton, {}, at(0.7, -60));
        screen.settle();
        QVERIFY(!screen.shown(u"seek-preview"_s));
    }

    // The number and the icon follow the rounded percentage, the fill the exact value on a width
    // of 140. So 0.005 gives 1 % with the normal icon and a fill of 0.7, while 0.004 gives 0 %
    // with the off icon although 0.56 is still filled. Values outside 0 to 1 are clamped.
    // Brightness keeps its icon at 0.
    void levelPill_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("0.005") << u"volume"_s << 0.005 << u"1%"_s << u"volume"_s << 0.7 << u"Âm lượng 1%"_s;
        QTest::newRow("0.004") << u"volume"_s << 0.004 << u"0%"_s << u"volumeOff"_s << 0.56 << u"Âm lượng 0%"_s;
        QTest::newRow("1.3") << u"volume"_s << 1.3 << u"100%"_s << u"volume"_s << 140.0 << u"Âm lượng 100%"_s;
        QTest::newRow("-0.2") << u"volume"_s << -0.2 << u"0%"_s << u"volumeOff"_s << 0.0 << u"Âm lượng 0%"_s;
        QTest::newRow("brightness 0") << u"brightness"_s << 0.0 << u"0%"_s << u"brightness"_s << 0.0 << u"Độ sáng 0%"_s;
    }
    void levelPill() {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, percent);
        QFETCH(QString, icon);
        QFETCH(double, fill);
        QFETCH(QString, spoken);
        // The pill needs no engine, clock or router, so it is built from a line of QML with the
        // row's kind and value written into it.
        test::SnippetView view(QStringLiteral("import Tavirelo\nPlayerLevelIndicator { kind: \"%1\"; value: %2 }")
                                   .arg(kind)
                                   .arg(value)
                                   .toUtf8(),
                               {});
        QCOMPARE(view.root()->objectName(), u"gesture-level-"_s + kind);
        QCOMPARE(view.find(u"level-percent"_s)->property("text").toString(), percent);
        QCOMPARE(view.find(u"level-icon"_s)->property("svg").toString(), ui::kxIconSvg(icon));
        QCOMPARE(view.find(u"level-fill"_s)->width(), fill);
        QCOMPARE(view.root()->property("spokenName").toString(), spoken);
    }
};

QTEST_MAIN(TestWinPlayerScreen)
#include "tst_win_player_screen.moc"
