// The landscape scope in a shown window: its child fills it unchanged; only where the device locks the player to
// landscape does it enter the player's system mode on creation and leave it when it goes. The lock itself: an
// iOS phone only. And the page a presenting engine pushes: its player screen starts with the engine's inputs.

#include "app/app_router.h"
#include "core/device/host_os.h"
#include "core/settings/app_settings_store.h"
#include "fake_desktop_engine.h"
#include "fake_navigator.h"
#include "features/player/apple/presented_mpv_engine.h"
#include "features/player/apple/system_chrome_control.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/router/router.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

// Mounts small QML snippets with providers overridden, then compares what the fakes recorded with
// what the tests expect. The chrome control goes in through a provider, so the scope under test
// reaches the recorder by the same path as a real one, and a Loader in the snippet ends the scope
// while the window stays open. The presenting test runs in two stages: the engine's open() leaves
// a route with the fake navigator, and handing that route to the snippet builds the page. The lock
// rule itself is read from a bare ProviderScope, with no window.
Q_DECLARE_METATYPE(tavirelo::device::HostOs)

namespace {

// Setting `playing` to false makes the Loader drop the scope while the root and its window live
// on, so a test can see the exit call apart from the teardown of the view.
const QByteArray kPlayer = R"(
import QtQuick
import Tavirelo
Item {
    property bool playing: true
    Loader {
        anchors.fill: parent
        active: parent.playing
        sourceComponent: MobileLandscapeScope {
            objectName: "scope"
            Rectangle { objectName: "player"; color: "black" }
        }
    }
}
)";

// The page that a presenting engine pushes, made once the test hands it the route.
const QByteArray kPresented = R"(
import QtQuick
import Tavirelo
Item {
    id: host
    property PresentedPlayerRoute route
    Loader {
        anchors.fill: parent
        active: host.route !== null
        sourceComponent: PresentedPlayerPage { route: host.route }
    }
}
)";

// Both calls go into one list, so a comparison checks their order and catches a repeated call as
// well as a missing one.
struct RecordingChromeControl final : SystemChromeControl {
    QStringList calls;
    void enterPlayer() override { calls << u"enter"_s; }
    void exitPlayer() override { calls << u"exit"_s; }
};

}  // namespace

class TestPresentedPlayerViews : public QObject {
    Q_OBJECT

private slots:
    // The `calls` column is the whole history expected by the end of the test, after the scope has
    // gone.
    void entersAndLeavesOnlyWhenLocked_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("unlocked") << false << QStringList();
        QTest::newRow("locked") << true << QStringList{u"enter"_s, u"exit"_s};
    }
    void entersAndLeavesOnlyWhenLocked() {
        QFETCH(bool, locked);
        QFETCH(QStringList, calls);
        // Declared before the view so that it outlives it: when a check fails early, the scope is
        // still mounted and may call the control during teardown.
        RecordingChromeControl control;
        test::SnippetView view(kPlayer, {.size = {400, 300},
                                         .overrides = {{mobileLandscapeLockProvider.overrideWithValue(locked),
                                                        systemChromeControlProvider.overrideWithValue(
                                                            static_cast<SystemChromeControl*>(&control))}},
                                         .rootFillsWindow = true});
        QVERIFY(view.find(u"player"_s));
        QCOMPARE(view.find(u"player"_s)->size(), QSizeF(400, 300));
        // Takes the part of the history due so far: mid(0, 1) of {enter, exit} is {enter}, and
        // mid(0, 0) is empty for the unlocked row. An exit sent too early fails here.
        QCOMPARE(control.calls, calls.mid(0, locked ? 1 : 0));

        view.root()->setProperty("playing", false);
        // Polled because a Loader releases its item through the event loop, not inside the
        // property write. The history is compared after the scope is gone.
        QTRY_VERIFY(!view.find(u"scope"_s));
        QCOMPARE(control.calls, calls);
    }

    void locksOnlyOnIosPhones_data() {
        QTest::addColumn<device::HostOs>("os");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("locked");
        // The iPhone row differs from the iPad row in `tablet` alone and from the Windows row in
        // `os` alone, so each input is shown to matter by itself.
        QTest::newRow("iPhone") << device::HostOs::ios << false << true;
        QTest::newRow("iPad") << device::HostOs::ios << true << false;
        QTest::newRow("Windows") << device::HostOs::windows << false << false;
        QTest::newRow("macOS") << device::HostOs::macos << false << false;
    }
    void locksOnlyOnIosPhones() {
        QFETCH(device::HostOs, os);
        QFETCH(bool, tablet);
        QFETCH(bool, locked);
        ProviderScope scope({device::hostOsProvider.overrideWithValue(os), layout::isTabletProvider.overrideWithValue(tablet)});
        QCOMPARE(scope.read(mobileLandscapeLockProvider), locked);
    }

    void thePresentedPageStartsItsScreen() {
        // The engine's callbacks capture `navigator` and `inner` by reference, so both are
        // declared before the engine and outlive it.
        test::FakeNavigator navigator;
        QPointer<test::FakeDesktopEngine> inner;
        PresentedMpvEngine engine({.navigator = [&]() -> PlayerNavigator* { return &navigator; },
                                   .makeEngine = [&] {
                                       auto made = std::make_unique<test::FakeDesktopEngine>();
                                       inner = made.get();
                                       return made;
                                   }});
        PlaybackRequest request;
        request.movieId = u"m1"_s;
        request.episodeId = u"m1-e1"_s;
        request.url = u"https://cdn.example.vn/m1/e1.mkv"_s;
        // This has to finish with no page in existence, since the view is made further down. An
        // open() that waited for its page would hang here.
        test::waitForTask(engine.open(request));

        router::Router router{{router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s}}};
        router.go(u"/"_s);
        test::SnippetView view(kPresented, {.size = {1280, 720},
                                            .overrides = {{routerProvider.overrideWithValue(&router),
                                                           settings::playerGestureSettingsProvider.overrideWithValue(
                                                               PlayerGestureSettings())}},
                                            .rootFillsWindow = true});
        // A non-null route activates the Loader, which loads synchronously by default, so the
        // model can be looked up on the next line without waiting.
        view.root()->setProperty("route", QVariant::fromValue<QObject*>(navigator.top()));
        auto* model = view.root()->findChild<WinPlayerScreenModel*>(u"win-player-screen-model"_s);
        QVERIFY(model);
        // The screen must drive the very engine the factory made, not the presenting engine around
        // it.
        QCOMPARE(model->engineObject(), inner.data());
        QTRY_COMPARE(inner->count(u"open"_s), 1);
        // The request above sets two ids and a URL but no server label, so this text has to come
        // from the code under test.
        QCOMPARE(model->host()[u"serverLabel"_s], u"NAS (trực tiếp)"_s);
        QCOMPARE(view.rectOf(u"win-player-screen"_s), QRectF(0, 0, 1280, 720));
    }

    // Nothing is overridden, so the answer depends on the machine running the test. By the table
    // above, an iOS phone would give true.
    void thisBuildNeverLocks() { QVERIFY(!ProviderScope().read(mobileLandscapeLockProvider)); }
};

QTEST_MAIN(TestPresentedPlayerViews)
#include "tst_presented_player_views.moc"
