// The in-page player on a title-page frame over a recording engine, its timers on a virtual clock: when the
// controls hide, the double tap and its flash, the centre button, skip intro, what covers the video, the
// seek bar's taps, drags and previews, the quality menu, the subtitle and full-screen buttons and the resume
// notice.

#include "data/format/formatting.h"
#include "fake_desktop_engine.h"
#include "core/settings/app_settings_store.h"
#include "features/player/shared_player/inline_player_model.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/watch_providers.h"
#include "snippet_view.h"
#include "toolkit/async/virtual_clock.h"
#include "visible_item.h"

#include <QtGui/QStyleHints>
#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// QtTest keeps the values of a data column by their metatype, and whatCoversTheVideo has a column
// of this type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tavirelo::player::DesktopPlayerStatus)

namespace {

// The frame is the whole scene; what it shows comes through the provider overrides in Inline.
const QByteArray kFrame = R"(
import QtQuick
import Tavirelo
SharedPlayerFrame {}
)";

// The URL comes back in whatCoversTheVideo, where a retry has to hand the engine this same
// address.
PlaybackRequest episode() {
    PlaybackRequest request;
    request.movieId = u"m1"_s;
    request.episodeId = u"e1"_s;
    request.url = u"https://cdn.example/m1/master.m3u8"_s;
    request.title = u"Phim"_s;
    return request;
}

// The defaults are round numbers for the expected calls: half of 120 s is 60, and a retry resumes
// at 30. A duration of 0 stands for one not known yet.
DesktopPlayerStatus statusOf(PlayerState state, double position = 30, double duration = 120) {
    DesktopPlayerStatus status;
    status.request = episode();
    status.state = state;
    status.positionSec = position;
    status.durationSec = duration;
    return status;
}

// Six cues of 10 s per track, answered at once.
class InstantThumbnails final : public ThumbnailTrackLoader {
public:
    // Finishes without suspending, so no network and no wait is involved. Cue i starts at i * 10 s
    // and shows the tile at x = i * 160: cue 3 starts at 30 s with the tile from 480 to 640. The
    // last one starts at 50 s.
    QCoro::Task<QList<ThumbnailCue>> load(PlaybackThumbnails thumbnails, QMap<QString, QString>) const override {
        QList<ThumbnailCue> cues;
        for (int i = 0; i < 6; ++i) cues.append({milliseconds(i * 10000), thumbnails.sprite, QRect(i * 160, 0, 160, 90)});
        co_return cues;
    }
};

// The frame on a title page of the given width, showing a playing view of a recording engine.
struct Inline {
    // Builds the view first, while nothing is published, then fills the engine and publishes the
    // playback view, so the frame meets an engine that already has its status. The adjust callback
    // changes the view before it is published; a test uses it to add variants or handlers.
    explicit Inline(DesktopPlayerStatus status, const std::function<void(SharedPlaybackView&)>& adjust = {},
                    QSizeF size = {960, 540})
        : view(kFrame, {.size = size,
                        .overrides = {{sharedPlaybackViewProvider.overrideWithValue(&views),
                                       watchSessionClockProvider.overrideWithValue(SessionClock(clock, clock)),
                                       thumbnailTrackLoaderProvider.overrideWithValue(
                                           std::shared_ptr<const ThumbnailTrackLoader>(std::make_shared<InstantThumbnails>())),
                                       settings::playerGestureSettingsProvider.overrideWithValue(
                                           PlayerGestureSettings{.storedSeekStepSec = 10})}},
                        .rootFillsWindow = true}) {
        engine.publish(std::move(status));
        SharedPlaybackView playing{.phase = SharedPhase::playing, .title = u"Phim · Tập 1"_s, .engine = &engine};
        playing.onClose = [this] { ++closes; };
        // Has to come before the set below, which publishes the view with the changes in it.
        if (adjust) adjust(playing);
        views.set(playing);
        // Ends the whole program, since a failed check in a constructor would return here and let
        // the test go on with a null model.
        if (!QTest::qWaitForWindowExposed(&view.window())) qFatal("the frame's window was not shown");
        settle();
        // The playing item must be shown by now, which is why the settle comes first; a missing
        // item would be a null dereference.
        model = shown(u"shared-inline-playing"_s)->property("model").value<InlinePlayerModel*>();
    }

    // A failed check inside a helper returns from the helper alone: the failure is recorded, but
    // the calling test goes on.
    void settle() { QVERIFY(QQuickTest::qWaitForPolish(&view.window())); }
    // Null when no visible item has the name, so tests use it both to reach an item and to check
    // that it is gone.
    QQuickItem* shown(const QString& name) { return test::findVisibleItem(view.root(), name); }
    // Asks the view rather than starting at the frame's root; the rows of the open quality menu
    // are looked up this way.
    QQuickItem* shownAnywhere(const QString& name) { return view.findShown(name); }
    // The bottom bar stands for the controls as a whole.
    bool controls() { return shown(u"shared-inline-bottom-bar"_s) != nullptr; }
    QPoint centreOf(QQuickItem* item) { return item->mapToScene(item->boundingRect().center()).toPoint(); }
    // Lets the layout finish first, because the click goes to a position worked out from the
    // item's present geometry.
    void click(QQuickItem* item) {
        settle();
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(item));
    }
    // Advances the virtual clock by the platform's own double-click interval. A single tap takes
    // effect after that time, once it can no longer be the first half of a double tap.
    void waitOutDoubleTap() { clock.advance(milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval())); }
    // The item has to be shown: there is no check for null.
    QString text(const QString& name) { return shown(name)->property("text").toString(); }

    // The order of these members matters. The view's initializer refers to the clock and the
    // published views, so they come before it, and the engine too outlives the view, which is
    // destroyed ahead of all three.
    VirtualClock clock;
    SharedPlaybackViews views;
    test::FakeDesktopEngine engine;
    int closes = 0;
    test::SnippetView view;
    // Borrowed from the shown item's property; this struct does not own it.
    InlinePlayerModel* model = nullptr;
};

}  // namespace

// The tests put a status into the recording engine, act by mouse or through the model, move the
// clock, and compare the visible items and the recorded engine calls. Timer limits are checked
// from both sides, as in 2999 ms and then 1 ms more.
class TestInlinePlayer : public QObject {
    Q_OBJECT

private slots:
    void controlsHideOnlyWhilePlaying_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<bool>("hides");
        QTest::newRow("playing") << PlayerState::playing << true;
        QTest::newRow("paused") << PlayerState::paused << false;
        QTest::newRow("buffering") << PlayerState::buffering << false;
    }
    // Playing hides the controls at exactly 3 s. In the other states they must still be there at
    // that moment and five minutes later, which would show a timer that was merely delayed.
    void controlsHideOnlyWhilePlaying() {
        QFETCH(PlayerState, state);
        QFETCH(bool, hides);
        Inline player(statusOf(state));
        player.clock.advance(milliseconds(2999));
        QVERIFY(player.controls());
        player.clock.advance(milliseconds(1));
        QCOMPARE(player.controls(), !hides);
        player.clock.advance(std::chrono::minutes(5));
        QCOMPARE(player.controls(), !hides);
        // Paused after hiding: the controls come back, since nothing plays.
        player.engine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::paused; });
        // Follows from the status change alone: no tap and no advance of the clock comes between.
        QVERIFY(player.controls());
    }

    // A drag holds the controls however long it runs; their time starts again when it ends.
    void seekBarDragHoldsTheControls() {
        Inline player(statusOf(PlayerState::playing));
        // Uses up 2 of the 3 s, so that a timer which merely paused during the drag would hide the
        // controls 1 s after it.
        player.clock.advance(milliseconds(2000));
        // Drag positions are fractions of the duration: 0.25 of 120 s is 30 s and 0.5 is 60 s.
        player.model->startDrag(0.25);
        player.model->moveDrag(0.5);
        player.clock.advance(milliseconds(10000));
        QVERIFY(player.controls());
        // While the drag lasts, the time shown is the drag's target of 60 s, not the engine's
        // position, which is still 30.
        QCOMPARE(player.text(u"shared-inline-time"_s), formatClock(60) + u" / "_s + formatClock(120));
        player.model->endDrag();
        // One seek for the whole drag, at its last position; neither the start nor the move
        // reached the engine.
        QCOMPARE(player.engine.calls, QStringList{u"seekTo 60"_s});
        // The full 3 s count from the end of the drag.
        player.clock.advance(milliseconds(2999));
        QVERIFY(player.controls());
        player.clock.advance(milliseconds(1));
        QVERIFY(!player.controls());
        // A cancelled drag seeks nothing.
        player.model->startDrag(0.9);
        player.model->cancelDrag();
        // Still the one seek from the first drag.
        QCOMPARE(player.engine.count(u"seekTo"_s), 1);
    }

    // The open quality menu covers the view: the controls stay until it closes, then hide 3 s later. Picking
    // the current variant still reports it.
    void qualityMenuHoldsTheControls() {
        // Declared before the player because the handler below refers to it for as long as the
        // view lives.
        QStringList picked;
        Inline player(statusOf(PlayerState::playing), [&](SharedPlaybackView& view) {
            view.variants = {{u"auto"_s, u"Tự động · 1080p"_s}, {u"720p"_s, u"720p · H.264"_s},
                             {u"1080p"_s, u"1080p · 60 fps · HEVC"_s}};
            // The third variant is the current one, so the button can't pass by falling back to
            // the first.
            view.variantId = u"1080p"_s;
            view.onSelectVariant = [&](const PlayerVariantOption& option) { picked.append(option.id); };
        });
        QQuickItem* button = player.shown(u"shared-inline-variant"_s);
        QCOMPARE(button->property("currentId").toString(), u"1080p"_s);
        QCOMPARE(button->height(), 44.0);
        // As in the drag test, part of the 3 s is spent before the hold begins, to tell a restart
        // from a pause.
        player.clock.advance(milliseconds(2000));
        player.click(button);
        QQuickItem* current = player.shownAnywhere(u"shared-inline-variant-1080p"_s);
        QVERIFY(current);
        QVERIFY(player.shownAnywhere(u"shared-inline-variant-auto"_s));
        QCOMPARE(current->height(), 36.0);
        player.clock.advance(milliseconds(10000));
        QVERIFY(player.controls());
        player.click(current);
        // The rows may take real time to go, so this polls; the virtual clock stands still
        // meanwhile and the hide time is not touched.
        QTRY_VERIFY(!player.shownAnywhere(u"shared-inline-variant-1080p"_s));
        QCOMPARE(picked, QStringList{u"1080p"_s});
        // The 3 s run anew from the choice, whatever had passed before the menu opened.
        player.clock.advance(milliseconds(2999));
        QVERIFY(player.controls());
        player.clock.advance(milliseconds(1));
        QVERIFY(!player.controls());
    }

    // The current variant is the view's, else the first; its short label shows.
    void qualityButtonLabel_data() {
        QTest::addColumn<QString>("variantId");
        QTest::addColumn<QString>("label");
        QTest::newRow("chosen") << u"720p"_s << u"720p"_s;
        QTest::newRow("none chosen: the first") << QString() << u"Tự động"_s;
        QTest::newRow("unknown id: the first") << u"4k"_s << u"Tự động"_s;
    }
    // Finds the text that the button shows for the current variant, including the cases where the
    // view names none or one that isn't in the list.
    void qualityButtonLabel() {
        QFETCH(QString, variantId);
        QFETCH(QString, label);
        Inline player(statusOf(PlayerState::paused), [&](SharedPlaybackView& view) {
            // The first variant's id is "a" and not "auto", so the fallback has to go by position
            // in the list and not by a known id.
            view.variants = {{u"a"_s, u"Tự động · 1080p"_s}, {u"720p"_s, u"720p · H.264"_s}};
            // For the empty row the id stays unset, which is a different case from an id that
            // matches nothing.
            if (!variantId.isEmpty()) view.variantId = variantId;
        });
        QQuickItem* button = player.shown(u"shared-inline-variant"_s);
        // The label is looked for among the visible descendants that have a text property. The
        // comparison is with whole strings, so "Tự động" has to stand alone: "Tự động · 1080p"
        // would not match.
        const auto texts = button->findChildren<QQuickItem*>();
        QStringList shown;
        for (QQuickItem* item : texts)
            if (item->isVisible() && item->property("text").isValid()) shown.append(item->property("text").toString());
        QVERIFY2(shown.contains(label), qPrintable(shown.join(u'|')));
    }

    // A double tap seeks forward from the middle on, back left of it, flashes on its side for 700 ms, and
    // leaves the controls as they were.
    void doubleTapSeeks_data() {
        // The frame is 960 wide, so 480 is its middle and counts as the right side, while 479 is
        // the last pixel of the left.
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("flash");
        QTest::addColumn<bool>("left");
        QTest::newRow("exactly the middle") << 480 << u"seekBy 10"_s << u"+10 giây"_s << false;
        QTest::newRow("just left of the middle") << 479 << u"seekBy -10"_s << u"\u221210 giây"_s << true;
    }
    void doubleTapSeeks() {
        QFETCH(int, x);
        QFETCH(QString, call);
        QFETCH(QString, flash);
        QFETCH(bool, left);
        Inline player(statusOf(PlayerState::playing));
        // Starts with hidden controls, so that a double tap that also counted as a single one
        // would show up by bringing them back.
        player.clock.advance(milliseconds(3000));
        QVERIFY(!player.controls());
        QTest::mouseDClick(&player.view.window(), Qt::LeftButton, {}, QPoint(x, 200));
        QCOMPARE(player.engine.calls, QStringList{call});
        player.settle();
        QQuickItem* pill = player.shown(u"shared-inline-seek-flash"_s);
        QVERIFY(pill);
        QCOMPARE(pill->findChild<QQuickItem*>()->property("text").toString(), flash);
        // The pill keeps 12 % of the width clear on its own side: its left edge is at 115.2 for a
        // seek back, its right edge at 844.8 for a seek forward.
        const QRectF box = pill->mapRectToScene(pill->boundingRect());
        if (left) QCOMPARE(box.left(), 960 * 0.12);
        else QCOMPARE(box.right(), 960 * 0.88);
        QVERIFY(qAbs(box.center().y() - 270) <= 0.5);  // whole pixels
        // Once the interval has passed, a single tap left over from the double one would have
        // toggled the controls.
        player.waitOutDoubleTap();
        QVERIFY(!player.controls());
        player.clock.advance(milliseconds(700));
        QVERIFY(!player.shown(u"shared-inline-seek-flash"_s));
    }

    // A single tap hides the playing controls at once and shows them again; it waits out the double tap.
    void singleTapTogglesTheControls() {
        Inline player(statusOf(PlayerState::playing));
        QTest::mouseClick(&player.view.window(), Qt::LeftButton, {}, QPoint(300, 200));
        // Right after the release nothing has changed yet, as a second tap could still follow.
        QVERIFY(player.controls());
        player.waitOutDoubleTap();
        QVERIFY(!player.controls());
        QTest::mouseClick(&player.view.window(), Qt::LeftButton, {}, QPoint(300, 200));
        player.waitOutDoubleTap();
        QVERIFY(player.controls());
        // Showing the controls by a tap starts the usual 3 s again.
        player.clock.advance(milliseconds(3000));
        QVERIFY(!player.controls());
        // Neither tap reached the engine: on the open video a tap is for the controls and does not
        // pause.
        QVERIFY(player.engine.calls.isEmpty());
    }

    // The button is 44 below a width of 300 and 64 from 300 on, so 299 and 300 sit on both sides
    // of the limit. The label names what a press will do, so an ended video reads like a paused
    // one.
    void centreButton_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("label");
        QTest::newRow("narrow, playing") << 299.0 << PlayerState::playing << 44.0 << u"Tạm dừng"_s;
        QTest::newRow("300 wide, paused") << 300.0 << PlayerState::paused << 64.0 << u"Phát"_s;
        QTest::newRow("title page, ended") << 960.0 << PlayerState::ended << 64.0 << u"Phát"_s;
    }
    void centreButton() {
        QFETCH(double, width);
        QFETCH(PlayerState, state);
        QFETCH(double, size);
        QFETCH(QString, label);
        // The height follows from 16:9, for example 168.75 for a width of 300.
        Inline player(statusOf(state), {}, {width, width * 9 / 16});
        QQuickItem* button = player.shown(u"shared-inline-center"_s);
        QCOMPARE(button->property("size").toDouble(), size);
        QCOMPARE(button->property("label").toString(), label);
        // Its upper half: in a narrow frame the bottom bar lies over the lower one.
        QTest::mouseClick(&player.view.window(), Qt::LeftButton, {}, button->mapToScene({button->width() / 2, button->height() / 4}).toPoint());
        QCOMPARE(player.engine.calls, QStringList{u"playOrPause"_s});
    }

    // With an intro that ends at 90 s the button goes one second early: it is there at 88.99 s and
    // gone at 89. While opening or after the end it stays away, although the position is inside
    // the intro.
    void skipIntro_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("shown");
        QTest::newRow("88.99 s") << PlayerState::playing << 88.99 << true;
        QTest::newRow("89 s") << PlayerState::playing << 89.0 << false;
        QTest::newRow("opening") << PlayerState::opening << 0.0 << false;
        QTest::newRow("ended") << PlayerState::ended << 10.0 << false;
    }
    void skipIntro() {
        QFETCH(PlayerState, state);
        QFETCH(double, position);
        QFETCH(bool, shown);
        DesktopPlayerStatus status = statusOf(state, position);
        status.request->skipIntroSec = 90;
        Inline player(status);
        QQuickItem* button = player.shown(u"shared-inline-skip-intro"_s);
        QCOMPARE(button != nullptr, shown);
        // The rest needs the button; rows that expect none are done.
        if (!button) return;
        player.clock.advance(milliseconds(3000));
        QVERIFY(player.shown(u"shared-inline-skip-intro"_s));  // also without the controls
        player.click(button);
        QCOMPARE(player.engine.calls, QStringList{u"skipIntro"_s});
        // The controls had hidden at 3 s, so it is the press that brought them back.
        QVERIFY(player.controls());
    }

    // An expired link keeps the controls under the spinner; another error or a stop replaces them, and no spinner
    // turns beside them.
    void whatCoversTheVideo_data() {
        // An empty message means the controls are expected, and the pills are listed in the order
        // they appear. A row that can switch gets a handler for changing the variant.
        QTest::addColumn<DesktopPlayerStatus>("status");
        QTest::addColumn<bool>("canSwitch");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<QString>("message");  // empty: the controls
        QTest::addColumn<QStringList>("pills");
        DesktopPlayerStatus expired = statusOf(PlayerState::paused);
        expired.error = PlayerError{u"LINK_EXPIRED"_s, u"Link hết hạn"_s, true};
        QTest::newRow("link expired") << expired << false << true << QString() << QStringList();
        DesktopPlayerStatus failed = statusOf(PlayerState::paused);
        failed.error = PlayerError{u"HTTP_404"_s, u"Không tìm thấy tập phim (404)"_s};
        QTest::newRow("error") << failed << false << false << u"Không tìm thấy tập phim (404)"_s << QStringList{u"Thử lại"_s};
        QTest::newRow("error with another variant") << failed << true << false << u"Không tìm thấy tập phim (404)"_s
                                                    << QStringList{u"Thử lại"_s, u"Đổi bản phát"_s};
        DesktopPlayerStatus stopped = statusOf(PlayerState::paused);
        // Set but empty, which still counts as a stop: the default text appears. It also wins over
        // the error set next to it, and no pill is offered even though this row can switch.
        stopped.stopMessage = QString();
        stopped.error = failed.error;
        QTest::newRow("empty stop message") << stopped << true << false << u"Đã dừng phát."_s << QStringList();
        QTest::newRow("buffering") << statusOf(PlayerState::buffering) << false << true << QString() << QStringList();
        // No spinner turns beside an error: neither after a failed open nor while the engine still opens.
        DesktopPlayerStatus openFailed = statusOf(PlayerState::failed);
        openFailed.error = PlayerError{u"OPEN_FAILED"_s, u"Không mở được video."_s};
        QTest::newRow("a failed open") << openFailed << false << false << u"Không mở được video."_s
                                       << QStringList{u"Thử lại"_s};
        DesktopPlayerStatus errorWhileOpening = statusOf(PlayerState::opening);
        errorWhileOpening.error = failed.error;
        QTest::newRow("an error while opening") << errorWhileOpening << false << false
                                                << u"Không tìm thấy tập phim (404)"_s << QStringList{u"Thử lại"_s};
    }
    // Checks what is visible first, then presses close, the first pill and the second, as far as
    // the row has them.
    void whatCoversTheVideo() {
        QFETCH(DesktopPlayerStatus, status);
        QFETCH(bool, canSwitch);
        QFETCH(bool, spinner);
        QFETCH(QString, message);
        QFETCH(QStringList, pills);
        int switches = 0;
        Inline player(status, [&](SharedPlaybackView& view) {
            // The handler's presence is what makes the second pill appear; without it the error
            // offers the retry alone.
            if (canSwitch) view.onSwitchAfterError = [&] { ++switches; };
        });
        QCOMPARE(player.shown(u"shared-inline-spinner"_s) != nullptr, spinner);
        // Either the controls or the message, not both and not neither.
        QCOMPARE(player.controls(), message.isEmpty());
        // The spinner takes the centre button's place, so the button needs both the spinner and
        // the message to be absent.
        QCOMPARE(player.shown(u"shared-inline-center"_s) != nullptr, message.isEmpty() && !spinner);
        QQuickItem* text = player.shown(u"shared-message-text"_s);
        QCOMPARE(text ? text->property("text").toString() : QString(), message);
        QStringList shownPills;
        QList<QQuickItem*> pillItems;
        // Walks the visual tree and leaves out hidden branches. The pills are recognised by class
        // name, and by its beginning, because the QML engine adds a suffix of its own to the name
        // of a QML type.
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"SharedPill"_s)) {
                shownPills.append(item->property("label").toString());
                pillItems.append(item);
            }
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(player.view.root());
        QCOMPARE(shownPills, pills);
        if (message.isEmpty()) return;
        player.click(player.shown(u"shared-message-close"_s));
        // The handler here merely counts, so the frame stays and the pills can still be pressed
        // afterwards.
        QCOMPARE(player.closes, 1);
        if (pills.isEmpty()) return;
        player.click(pillItems.first());
        // A retry hands the engine the same URL again together with the position of 30 s, so the
        // viewer does not lose the place.
        QCOMPARE(player.engine.calls, QStringList{u"replaceUrl https://cdn.example/m1/master.m3u8 30"_s});
        if (pills.size() < 2) return;
        player.click(pillItems.at(1));
        QCOMPARE(switches, 1);
    }

    // Taps on the seek bar seek within a known duration; the preview shows the time, over a thumbnail when
    // the track has one, and nothing without a duration.
    void seekBarTapsAndPreview_data() {
        // The last row has thumbnails on purpose: with a duration of 0 there must be no preview
        // even so.
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("thumbnails");
        QTest::addColumn<QString>("preview");  // the shown preview's name, empty for none
        QTest::newRow("thumbnails") << 120.0 << true << u"shared-inline-preview-thumb"_s;
        QTest::newRow("no thumbnails") << 120.0 << false << u"shared-inline-preview-time"_s;
        QTest::newRow("no duration") << 0.0 << true << QString();
    }
    void seekBarTapsAndPreview() {
        QFETCH(double, duration);
        QFETCH(bool, thumbnails);
        QFETCH(QString, preview);
        DesktopPlayerStatus status = statusOf(PlayerState::paused, 30, duration);
        if (thumbnails) status.request->thumbnails = PlaybackThumbnails{u"https://cdn.example/s.jpg"_s, u"https://cdn.example/t.vtt"_s};
        Inline player(status);
        // Polled, since the track arrives through an asynchronous load even when the loader
        // answers at once.
        QTRY_COMPARE(player.model->hasThumbnails(), thumbnails);
        QQuickItem* bar = player.shown(u"shared-inline-seekbar"_s);
        QCOMPARE(bar->height(), 40.0);
        const QPoint middle = bar->mapToScene({bar->width() / 2, 20}).toPoint();
        // First a point 100 above, then the bar: the second move crosses into the bar from
        // outside, which is what a hover needs.
        QTest::mouseMove(&player.view.window(), middle - QPoint(0, 100));
        QTest::mouseMove(&player.view.window(), middle);
        player.settle();
        // Looks for both kinds, so a row also fails when the wrong preview shows beside the right
        // one.
        for (const QString& name : {u"shared-inline-preview-thumb"_s, u"shared-inline-preview-time"_s}) {
            QQuickItem* item = player.shown(name);
            QCOMPARE(item != nullptr, name == preview);
            if (!item) continue;
            QCOMPARE(item->width(), name.endsWith(u"thumb"_s) ? 144.0 : 56.0);
            // The preview's lower edge lies 8 below the top of the 40 high bar, whichever kind it
            // is.
            QCOMPARE(item->y() + item->height(), bar->height() - 32);
        }
        QTest::mouseClick(&player.view.window(), Qt::LeftButton, {}, middle);
        // Without a duration there is no time to work out from the click, so no seek may go out.
        QCOMPARE(player.engine.count(u"seekTo"_s), duration > 0 ? 1 : 0);
    }

    // The subtitle switch flips the engine's subtitles and reads the way it will act; full screen asks the
    // shared player's controller.
    void barButtons() {
        // The subtitles start switched on, so the label offers to turn them off and a press has to
        // send false.
        DesktopPlayerStatus status = statusOf(PlayerState::paused);
        status.hasSubtitles = true;
        status.subtitlesEnabled = true;
        Inline player(status);
        QQuickItem* subtitles = player.shown(u"shared-inline-subtitles"_s);
        QCOMPARE(subtitles->property("label").toString(), u"Tắt phụ đề"_s);
        QVERIFY(subtitles->property("active").toBool());
        player.click(subtitles);
        QCOMPARE(player.engine.calls, QStringList{u"setSubtitlesEnabled false"_s});
        // The label follows the engine's changed status; the test sets nothing itself.
        QCOMPARE(subtitles->property("label").toString(), u"Bật phụ đề"_s);
        QVERIFY(!player.shown(u"shared-inline-variant"_s));  // no variants published

        // The controller is taken from an object inside the frame, so it is the same one that the
        // full-screen button will ask.
        auto* controller = qobject_cast<SharedPlayerController*>(
            player.view.findShown(u"shared-inline-playing"_s)->findChild<QObject*>(u"shared-inline-controller"_s)->property("notifier").value<QObject*>());
        QVERIFY(controller);
        // Gives the shared player something to play before full screen is asked for.
        controller->play(u"tien-nghich"_s, u"tap-1"_s);
        player.click(player.shown(u"shared-inline-fullscreen"_s));
        QVERIFY(controller->fullscreen());
    }

    // The resume notice stands for 6 s; "Xem từ đầu" seeks to the start and takes it away at once.
    void resumeNotice() {
        DesktopPlayerStatus status = statusOf(PlayerState::playing);
        status.request->resumeSec = 754;
        {
            // This player lives in its own block, so its window and clock are gone before the
            // second one is built.
            Inline player(status);
            QVERIFY(player.shown(u"resume-notice"_s));
            player.clock.advance(milliseconds(6000));
            QVERIFY(!player.shown(u"resume-notice"_s));
        }
        Inline player(status);
        QQuickItem* notice = player.shown(u"resume-notice"_s);
        QVERIFY(notice);
        // The notice sits 12 from the left and 12 from the top of the frame.
        QCOMPARE(notice->mapToScene({0, 0}), QPointF(12, 12));
        player.click(player.shown(u"resume-notice-restart"_s));
        // The start means 0, not the resume position of 754 s.
        QCOMPARE(player.engine.calls, QStringList{u"seekTo 0"_s});
        // The clock has not moved since the press, so it was the press that took the notice away
        // and not its 6 s.
        QVERIFY(!player.shown(u"resume-notice"_s));
    }
};

// Needs a GUI application: the tests open windows, send mouse events and read the platform's style
// hints.
QTEST_MAIN(TestInlinePlayer)
#include "tst_inline_player.moc"
