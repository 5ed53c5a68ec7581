// The player screen over the real libmpv engine under Xvfb: the stand-in's stream plays behind the controls,
// and the screenshots show the controls, the seek preview with the stand-in's thumbnails, the network panel and
// the episode panel; then every button of the two bars is pressed with the mouse, each answering without a QML
// error.

#include "app/app_fonts.h"
#include "core/network/network_transport.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/thumbnail_track.h"
#include "core/settings/app_settings_store.h"
#include "devserver.h"
#include "qml_warnings.h"
#include "features/player/windows/win_player_screen_model.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "../stand_in_episode.h"
#include "toolkit/async/virtual_clock.h"
#include "visible_item.h"

#include <QtGui/QAccessible>
#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

#include <algorithm>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::standEpisode;
using tavirelo::test::waitForTask;

namespace {

// An upper bound, not a delay: the QTRY macros return as soon as their condition holds, so only a
// failing wait costs the full 20 seconds.
constexpr int kPlayTimeoutMs = 20000;

// The screen is created without any properties. Everything it needs arrives afterwards through
// setInputs on the model that each test looks up in the view.
const QByteArray kScreen = R"(
import QtQuick
import Tavirelo
WinPlayerScreen {}
)";

// The shown buttons (by their accessible role) at or below the item, in the order of the tree.
QList<QQuickItem*> shownButtons(QQuickItem* item) {
    QList<QQuickItem*> found;
    // isVisible is false for an item under a hidden parent too, so a hidden branch is dropped here
    // with all its buttons.
    if (!item->isVisible()) return found;
    for (QObject* child : item->children()) {
        // An item with the Accessible attached property carries that object as a plain QObject
        // child, which is why children() is searched here and childItems() below. The class is
        // matched by name, and a child's role is read only when the name fits.
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0 &&
            child->property("role").toInt() == QAccessible::Button)
            found.append(item);
    }
    // The item comes before its descendants, and the walk goes on below a button, so a button
    // nested in another one is listed as well.
    for (QQuickItem* child : item->childItems()) found.append(shownButtons(child));
    return found;
}

// The screen in a 1280 × 720 window, with the viewer's default gesture settings.
test::SnippetOptions screenOptions() {
    return {.size = {1280, 720},
            .overrides = {{settings::playerGestureSettingsProvider.overrideWithValue(PlayerGestureSettings{})}},
            .rootFillsWindow = true};
}

// The window's picture once two grabs in a row agree: the player has drawn what it was last told.
QImage settledPicture(QQuickWindow& window) {
    // Each wait runs the event loop, which lets new frames be drawn between grabs. After 50 tries,
    // at least 5 seconds, the latest grab is returned even if the picture still changes, so a
    // caller must not take the result as proof of a still picture.
    QImage last = window.grabWindow();
    for (int tries = 0; tries < 50; ++tries) {
        QTest::qWait(100);
        QImage next = window.grabWindow();
        if (next == last) return next;
        last = next;
    }
    return last;
}

// The rows in which the two pictures differ, outside the given box: where a subtitle line was drawn.
QList<int> changedRows(const QImage& a, const QImage& b, const QRect& outside) {
    // Both pictures must have the same size, since b is read at the coordinates of a. The box is
    // in picture pixels, so a box in scene coordinates fits only while one scene unit is one
    // pixel. Rows are appended from top to bottom, so first() is the highest changed row and
    // last() the lowest.
    QList<int> rows;
    for (int y = 0; y < a.height(); ++y) {
        int changed = 0;
        for (int x = 0; x < a.width(); ++x) {
            if (outside.contains(x, y)) continue;
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The three channel differences are summed: 30 + 30 + 30 = 90 does not count as a
            // change, 31 + 30 + 30 = 91 does. Together with the minimum of 8 pixels per row this
            // keeps faint or scattered differences out of the result.
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 90) ++changed;
        }
        if (changed >= 8) rows.append(y);
    }
    return rows;
}

// The ids run from tap-1 to tap-30, so the current episode tap-20 used below is in the list and
// has neighbours on both sides.
QList<PlayerEpisodeItem> thirtyEpisodes() {
    QList<PlayerEpisodeItem> episodes;
    for (int n = 1; n <= 30; ++n) episodes.append({u"tap-%1"_s.arg(n), u"Tập %1"_s.arg(n)});
    return episodes;
}

}  // namespace

// Both tests share one DevServer, started before them, while each builds its own clock, engine and
// view. The view lives in an inner block because the model is given a bare pointer to the engine:
// the view goes first, then the engine is disposed of and that task awaited. Keep this order in a
// new test.
class TestWinPlayerScreenGui : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

private slots:
    void initTestCase() {
        // The graphics API has to be chosen before the first Quick window exists; a later call
        // would not affect it.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QVERIFY(loadAppFonts());
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void playsBehindTheControls() {
        VirtualClock clock;  // the screen's: its controls stay for the pictures
        // The null audio output lets mpv play without a sound device.
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        // The callbacks capture these two by reference, so they are declared outside the block
        // that holds the view and outlive it.
        int nextPresses = 0;
        bool closed = false;
        {
            test::SnippetView view(kScreen, screenOptions());
            auto* model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
            const PlaybackRequest request = standEpisode(*server);
            WinPlayerScreenInputs inputs{.engine = &engine,
                                         .request = request,
                                         .openOnStart = true,
                                         .sourceKbps = 6000,
                                         .variants = {{u"auto"_s, u"Tự động"_s}, {u"1080p"_s, u"1080p"_s}},
                                         .onSelectVariant = [](const PlayerVariantOption&) {},
                                         .nextEpisodeTitle = u"Tập 21"_s,
                                         .onNextEpisode = [&nextPresses] { ++nextPresses; },
                                         .networkKind = netquality::NetKind::wifi,
                                         .serverLabel = u"NAS (trực tiếp)"_s,
                                         .onSpeedTest = [] {},
                                         .onDownload = [] {},
                                         .onLighterVariant = [] {},
                                         .thumbnailLoader = std::make_shared<HttpThumbnailTrackLoader>(
                                             std::make_shared<network::NetworkTransport>(server->sslConfiguration())),
                                         .canStyleSubtitles = true,
                                         .onClose = [&closed] { closed = true; },
                                         .clock = SessionClock(clock, clock),
                                         .episodes = thirtyEpisodes(),
                                         .currentEpisodeId = u"tap-20"_s,
                                         .onSelectEpisode = [](const QString&) {},
                                         .mirrorLabel = u"Hà Nội"_s,
                                         .nextMirrorLabel = u"TP. Hồ Chí Minh"_s,
                                         .onSwitchMirror = [] {}};
            model->setInputs(std::move(inputs));
            QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            // The state alone could be reported before any frame has passed; a position of 1
            // second shows that the stream really advances.
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            // The engine's first statistics give the network badge its reading.
            QTRY_VERIFY_WITH_TIMEOUT(!model->networkReading().isEmpty(), kPlayTimeoutMs);
            // Paused, the film stays on one frame while the pictures are taken.
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);
            QVERIFY(model->controlsShown());
            // A QVERIFY inside the lambda returns from the lambda only: the failure is recorded,
            // but the test goes on with its next step.
            const auto shoot = [&](const QString& name) {
                QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
                QTest::qWait(300);  // the slides of the panels end
                QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
            };
            shoot(u"win_player_screen_controls"_s);
            QTRY_VERIFY_WITH_TIMEOUT(model->hasThumbnails(), kPlayTimeoutMs);
            auto* bar = view.find<QQuickItem>(u"seek-bar"_s);
            // Past 10 s of the 12: the last cue, the rectangle 320,90,160,90 of the 480 × 180 sprite.
            QTest::mouseMove(&view.window(), bar->mapToScene({bar->width() * 0.9, bar->height() / 2}).toPoint());
            auto* sprite = view.find<QQuickItem>(u"seek-preview-sprite"_s);
            QTRY_COMPARE_WITH_TIMEOUT(sprite->property("status").toInt(), 1 /* Image.Ready */, kPlayTimeoutMs);
            // The sprite is drawn at 1.2 times its size: 480 × 180 becomes 576 × 216. The cue's
            // corner 320,90 becomes 384,108, and the negative position moves that corner to the
            // origin of the preview.
            QCOMPARE(QRectF(sprite->position(), sprite->size()), QRectF(-384, -108, 576, 216));
            shoot(u"seek_preview"_s);
            // Takes the pointer off the seek bar before the panels are pictured.
            QTest::mouseMove(&view.window(), {640, 200});
            model->toggleNetworkPanel();
            shoot(u"win_player_screen_network_panel"_s);
            model->openEpisodePanel();
            shoot(u"win_player_screen_episode_panel"_s);
            model->closeEpisodePanel();

            test::QmlWarnings warnings;
            // The list is reached through a static function, so it is emptied here to make the
            // final check cover the presses alone.
            test::QmlWarnings::seen().clear();
            // The buttons are gathered once, before the first press; one that appears only later
            // is not pressed.
            QList<QQuickItem*> buttons = shownButtons(view.find<QQuickItem>(u"player-top-bar"_s)) +
                                         shownButtons(view.find<QQuickItem>(u"player-bottom-bar"_s));
            // Back last: it leaves the screen.
            std::stable_partition(buttons.begin(), buttons.end(),
                                  [](QQuickItem* button) { return button->objectName() != u"player-back"; });
            QStringList pressed;
            for (QQuickItem* button : buttons) {
                QVERIFY2(!button->objectName().isEmpty(), "every button of the bars has a name");
                test::clickCentre(&view.window(), button);
                pressed.append(button->objectName());
                // A press may have opened a panel that would lie over the next button, so all
                // three are closed after each one.
                model->closeSubPanel();
                model->closeEpisodePanel();
                model->closeNetworkPanel();
            }
            // The loop presses whatever the walk found, so a button that is missing or hidden
            // would go unnoticed without this list.
            for (const char* name : {"play-pause", "seek-back", "seek-forward", "subtitle-menu-button",
                                     "episode-list-button", "next-episode", "fullscreen-button", "player-back"})
                QVERIFY2(pressed.contains(QString::fromLatin1(name)), qPrintable(pressed.join(u", ")));
            // Exactly one call: the next-episode button reports once, and no other press triggers
            // it.
            QCOMPARE(nextPresses, 1);
            QTRY_VERIFY(closed);
            // Checked after the close request, so warnings raised by the back button count too.
            QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
        }
        waitForTask(engine.dispose());
    }

    // The stand-in's subtitle line at 2.5 s, paused under the shown controls: the rows that change when the
    // subtitles are switched off all lie above the bottom controls.
    void subtitlesRiseAboveTheControls() {
        VirtualClock clock;
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            test::SnippetView view(kScreen, screenOptions());
            auto* model = view.find<WinPlayerScreenModel>(u"win-player-screen-model"_s);
            PlaybackRequest request = standEpisode(*server);
            request.subtitleUrl = server->httpsBase().toString() + u"/media/vi.ass"_s;
            model->setInputs(WinPlayerScreenInputs{
                .engine = &engine, .request = request, .openOnStart = true, .clock = SessionClock(clock, clock)});
            QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            // Pausing before the seek keeps the position from running on past 2.5 seconds.
            waitForTask(engine.pause());
            waitForTask(engine.seekTo(2.5));
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.status().positionSec - 2.5) < 0.3, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().hasSubtitles && engine.status().subtitlesEnabled, kPlayTimeoutMs);
            QVERIFY(model->controlsShown());
            QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
            const QImage shown = settledPicture(view.window());
            QVERIFY(!test::saveScreenshot(shown, u"win_player_screen_subtitles_above_controls"_s).isEmpty());

            waitForTask(engine.setSubtitlesEnabled(false));
            QImage hidden;
            // The condition is evaluated anew on each try and assigns its picture, so hidden holds
            // the latest grab. The retry is needed because two equal grabs may both still show the
            // old frame.
            QTRY_VERIFY_WITH_TIMEOUT((hidden = settledPicture(view.window())) != shown, kPlayTimeoutMs);
            auto* toggle = view.find<QQuickItem>(u"toggle-Phụ đề"_s);  // the bar's own switch changes too
            // toAlignedRect rounds outwards, and 4 more pixels on each side take in the switch's
            // blurred edges.
            const QRect toggleBox = toggle->mapRectToScene(toggle->boundingRect()).toAlignedRect().adjusted(-4, -4, 4, 4);
            const QList<int> rows = changedRows(shown, hidden, toggleBox);
            QVERIFY(!rows.isEmpty());
            const qreal controlsTop = view.find<QQuickItem>(u"bottom-column"_s)->mapToScene(QPointF()).y();
            // The rows ascend, so checking the lowest one covers them all. One changed row at or
            // below the top of the bottom column fails the test.
            QVERIFY2(rows.last() < controlsTop,
                     qPrintable(u"subtitle rows %1..%2, controls from %3"_s.arg(rows.first()).arg(rows.last()).arg(controlsTop)));
        }
        waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestWinPlayerScreenGui)
#include "tst_win_player_screen_gui.moc"
