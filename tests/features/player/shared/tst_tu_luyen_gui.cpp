// A screenshot of the cultivation badge: the full badge over the player with its controls, mid-flash (the
// pill and the glow show), and beside it the compact badge at half a minute and the figure drawn large at
// half a minute, on one virtual clock.

#include "app/app_fonts.h"
#include "fake_desktop_engine.h"
#include "features/player/shared/tu_luyen_bar.h"
#include "features/player/windows/win_player_screen_model.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtQml/QQmlComponent>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The root is 1240 wide: the player screen takes 0 to 960 and the side column 960 to 1240. The
// alias makes the compact badge a property of the root, because an id inside the QML can't be
// reached from C++.
const QByteArray kStage = R"(
import QtQuick
import Tavirelo
Item {
    property alias compactBadge: compactBadge
    WinPlayerScreen { objectName: "screen"; width: 960; height: 540 }
    Rectangle {
        x: 960
        width: 280
        height: 540
        color: KxTheme.background
        TuLuyenBadge { id: compactBadge; compact: true; anchors.horizontalCenter: parent.horizontalCenter; y: 48 }
        NguoiTuLuyen { size: 200; progress: 0.5; anchors.horizontalCenter: parent.horizontalCenter; y: 260 }
    }
}
)";

// A picture in place of the video, so that the badge shows over something.
const QByteArray kPicture = R"(
import QtQuick
Rectangle {
    anchors.fill: parent
    gradient: Gradient {
        GradientStop { position: 0; color: "#2b3d4a" }
        GradientStop { position: 0.6; color: "#15201a" }
        GradientStop { position: 1; color: "#07090a" }
    }
}
)";

// Used for both the engine's status and the model's inputs, so the two agree on the movie and the
// episode.
PlaybackRequest episode() {
    PlaybackRequest request;
    request.movieId = u"m1"_s;
    request.episodeId = u"e21"_s;
    request.url = u"https://cdn.example/m1/master.m3u8"_s;
    request.title = u"Kiếm Lai"_s;
    request.episodeTitle = u"Tập 21 · Trận chiến ở thành Lạc Dương"_s;
    return request;
}

}  // namespace

class TestTuLuyenGui : public QObject {
    Q_OBJECT

private slots:
    void screenshot() {
        QVERIFY(loadAppFonts());
        // Declared first and so destroyed last: the compact bar and the view below are built on
        // this clock and go before it.
        VirtualClock clock;
        test::FakeDesktopEngine engine;
        test::FakeDesktopEngine compactEngine;
        TuLuyenBar compactBar(SessionClock(clock, clock));
        // Both providers get the same object, cast to each of its two base types, so the time read
        // and the timers fired in the view can't drift apart.
        test::SnippetView view(kStage,
                               {.size = {1240, 540},
                                .overrides = {{clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                                               timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock))}},
                                .rootFillsWindow = true});
        // The engine already plays when the model receives it below, so the full badge's time
        // counts from the clock's start.
        engine.edit([](DesktopPlayerStatus& status) {
            status.request = episode();
            status.state = PlayerState::playing;
            status.positionSec = 754;
            status.durationSec = 2712;
            status.bufferedToSec = 812;
        });
        auto* model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
        // An hour is far more than the 60.2 s the test lets pass, so the controls are still up for
        // the picture.
        model->setInputs({.engine = &engine, .request = episode(), .hideAfter = std::chrono::hours(1),
                          .clock = SessionClock(clock, clock)});
        QQmlComponent picture(qmlEngine(view.root()));
        picture.setData(kPicture, QUrl(u"qrc:/test/Picture.qml"_s));
        auto* video = view.find(u"fake-video"_s);
        QVERIFY(video);
        auto* pictureItem = qobject_cast<QQuickItem*>(picture.create(qmlContext(view.root())));
        QVERIFY2(pictureItem, qPrintable(picture.errorString()));
        // Two parents with two jobs: the QObject parent owns the picture and deletes it with the
        // video item, while the item parent puts it in the scene and gives its anchors something
        // to fill.
        pictureItem->setParent(video);
        pictureItem->setParentItem(video);

        compactBar.setEngine(&compactEngine);
        view.root()->property("compactBadge").value<QObject*>()->setProperty("bar",
                                                                               QVariant::fromValue<QObject*>(&compactBar));
        // The full badge reaches the second tick of its flash at 60.2 s; the compact one half a minute.
        clock.advance(30'200ms);
        // The compact bar's engine starts playing 30.2 s in, so the next 30 s bring this bar to 30
        // s and the full badge to 60.2 s in one advance.
        compactEngine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::playing; });
        clock.advance(30s);
        compactEngine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::paused; });
        QVERIFY(model->tuLuyen()->flashing());
        QCOMPARE(compactBar.counterText(), u"30s/60s"_s);

        // Waiting in real time leaves the virtual clock where it is, so the flash checked above is
        // still at the same point when the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&view.window(), u"cultivation_bar"_s).isEmpty());
    }
};

QTEST_MAIN(TestTuLuyenGui)
#include "tst_tu_luyen_gui.moc"
