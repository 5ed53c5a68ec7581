// The in-page player's frame over views published into the run's notifier: the message for each phase with
// its actions, close and back buttons, the compact form of the mini window, and the mini view's buttons and
// progress line over a recording engine.

#include "core/player/thumbnail_track.h"
#include "fake_desktop_engine.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "features/player/watch_providers.h"
#include "snippet_view.h"
#include "toolkit/async/virtual_clock.h"
#include "visible_item.h"

#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

// Checks how SharedPlayerFrame turns a published SharedPlaybackView into text, buttons and a video
// area. Each test builds a Frame, hands it a view through publish(), then looks up the visible
// items by object name and reads their properties or clicks them. Clicks come back as counters:
// the view's own callbacks count in the test, while the open and back signals count in the QML
// snippet. In the mini view tests a fake engine is edited after the view is published, so the
// items have to follow a running engine. The metatype lets an optional view be a column of a data
// table.
Q_DECLARE_METATYPE(std::optional<tavirelo::player::SharedPlaybackView>)

namespace {

// The counters turn the frame's two signals into properties that a test can read from C++ after a
// click.
const QByteArray kFrame = R"(
import QtQuick
import Tavirelo
SharedPlayerFrame {
    property int opens: 0
    property int backs: 0
    onOpen: opens++
    onBack: backs++
}
)";

// A frame of the given size over the test's notifier, its timers on a virtual clock.
struct Frame {
    // The initializer reads clock and views through options(), and members are built in the order
    // they are declared, so both have to stay declared above view. Destruction runs the other way
    // round, so the QML goes before the notifier it reads.
    Frame(bool mini, QSizeF size) : view(kFrame, options(size)) {
        view.root()->setProperty("mini", mini);
        // Only a mini frame is made openable, while the back button is asked for in both forms. A
        // test that finds no back button in the mini window thus shows the frame leaving it out by
        // itself.
        view.root()->setProperty("openable", mini);
        view.root()->setProperty("backShown", true);
        // qFatal ends the run. QVERIFY would only return from the constructor, and the test would
        // go on with a window that is not on screen.
        if (!QTest::qWaitForWindowExposed(&view.window())) qFatal("the frame's window was not shown");
    }

    test::SnippetOptions options(QSizeF size) {
        // The provider gets a pointer to this object's own notifier, so a later publish() reaches
        // the QML already loaded. The thumbnail loader is an empty pointer, which leaves these
        // tests without seek previews to load.
        return {.size = size,
                .overrides = {{sharedPlaybackViewProvider.overrideWithValue(&views),
                               watchSessionClockProvider.overrideWithValue(SessionClock(clock, clock)),
                               thumbnailTrackLoaderProvider.overrideWithValue(std::shared_ptr<const ThumbnailTrackLoader>())}},
                .rootFillsWindow = true};
    }

    void publish(std::optional<SharedPlaybackView> shown) {
        views.set(std::move(shown));
        // Positions and line counts are settled in the polish step, so waiting for it lets a test
        // measure items right after publishing.
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
    }
    // Null stands for an item that is not on screen, and the tests use that to check absence.
    QQuickItem* shown(const QString& name) const { return test::findVisibleItem(view.root(), name); }
    QString messageText() const {
        QQuickItem* text = shown(u"shared-message-text"_s);
        return text ? text->property("text").toString() : QString();
    }
    // The action pills on screen, in order.
    QList<QQuickItem*> pillItems() const {
        // Walks the item tree depth first, a parent before its children. An invisible item ends
        // its branch, so pills inside a hidden part are not counted.
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            // QML adds a generated suffix to the class name of a type written in QML, so only the
            // start of the name can be compared.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"SharedPill"_s)) found.append(item);
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(view.root());
        return found;
    }
    QStringList pills() const {
        QStringList labels;
        for (QQuickItem* pill : pillItems()) labels.append(pill->property("label").toString());
        return labels;
    }
    void click(QQuickItem* item) {
        // The click goes to the window at the item's centre in scene coordinates, not to the item
        // itself. An item lying on top would take it, as it would for a viewer.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

    VirtualClock clock;
    SharedPlaybackViews views;
    test::SnippetView view;
};

// Sets no engine, no callbacks and no retry, so a test adds just what it is about. Without a
// message the frame falls back to its own text for the phase.
SharedPlaybackView viewOf(SharedPhase phase, std::optional<QString> message = std::nullopt) {
    return SharedPlaybackView{.phase = phase, .title = u"Tiên Nghịch · Tập 20"_s, .message = std::move(message)};
}

}  // namespace

class TestSharedPlayerFrame : public QObject {
    Q_OBJECT

private slots:
    void messageForEachPhase_data() {
        QTest::addColumn<std::optional<SharedPlaybackView>>("published");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<QStringList>("pills");
        // Does nothing when called, but it is a callable value, which is what makes the buy pill
        // appear below.
        const std::function<void()> action = [] {};
        // With no view there is nothing to close, so this is the one row without a close button.
        // The other rows show it although viewOf() sets no onClose.
        QTest::newRow("nothing published") << std::optional<SharedPlaybackView>() << u"Đang mở phim…"_s << true << false
                                           << QStringList();
        QTest::newRow("loading") << std::optional(viewOf(SharedPhase::loading)) << u"Đang mở phim…"_s << true << true
                                 << QStringList();
        // The phase alone is not enough to show a player: until the view carries an engine the
        // frame looks as it does while loading.
        QTest::newRow("playing without an engine") << std::optional(viewOf(SharedPhase::playing)) << u"Đang mở phim…"_s
                                                   << true << true << QStringList();
        SharedPlaybackView vip = viewOf(SharedPhase::vip);
        QTest::newRow("vip without payments") << std::optional(vip) << u"Cần gói VIP để xem phim"_s << false << true
                                              << QStringList();
        // The earlier row holds its own copy of the view, so changing vip here affects only the
        // rows added after it.
        vip.onBuyVip = action;
        vip.message = u"Tập này dành cho thành viên VIP."_s;
        QTest::newRow("vip") << std::optional(vip) << u"Tập này dành cho thành viên VIP."_s << false << true
                             << QStringList{u"Mua VIP"_s};
        SharedPlaybackView failed = viewOf(SharedPhase::failed);
        QTest::newRow("failed without retry") << std::optional(failed) << u"Không phát được phim."_s << false << true
                                              << QStringList();
        // The retry pill of a failure depends on canRetry. No onRetry is set here and the pill is
        // still expected.
        failed.canRetry = true;
        failed.message = u""_s;
        QTest::newRow("failed with an empty message") << std::optional(failed) << u"Không phát được phim."_s << false
                                                      << true << QStringList{u"Thử lại"_s};
        // Unlike a failure, a take-over offers its pill without canRetry.
        QTest::newRow("stopped") << std::optional(viewOf(SharedPhase::stopped)) << u"Tài khoản đang xem phim trên thiết bị khác nên phim đã dừng."_s
                                 << false << true << QStringList{u"Xem tiếp ở đây"_s};
    }
    void messageForEachPhase() {
        QFETCH(std::optional<SharedPlaybackView>, published);
        QFETCH(QString, text);
        QFETCH(bool, spinner);
        QFETCH(bool, closable);
        QFETCH(QStringList, pills);
        Frame frame(false, {960, 540});
        frame.publish(published);
        QCOMPARE(frame.messageText(), text);
        QCOMPARE(frame.shown(u"shared-message-spinner"_s) != nullptr, spinner);
        QCOMPARE(frame.shown(u"shared-message-close"_s) != nullptr, closable);
        QVERIFY(frame.shown(u"shared-inline-back"_s));
        QCOMPARE(frame.pills(), pills);
    }

    // Each pill and the close button run the view's own action; back goes to the page.
    void actionsRunTheViewsActions() {
        Frame frame(false, {960, 540});
        int retries = 0;
        int closes = 0;
        SharedPlaybackView stopped = viewOf(SharedPhase::stopped);
        // The pill for carrying on here runs the same onRetry callback as the retry pill of a
        // failure.
        stopped.onRetry = [&] { ++retries; };
        stopped.onClose = [&] { ++closes; };
        frame.publish(stopped);
        QCOMPARE(frame.pills(), QStringList{u"Xem tiếp ở đây"_s});
        frame.click(frame.pillItems().first());
        QCOMPARE(retries, 1);
        frame.click(frame.shown(u"shared-message-close"_s));
        QCOMPARE(closes, 1);
        frame.click(frame.shown(u"shared-inline-back"_s));
        QCOMPARE(frame.view.root()->property("backs").toInt(), 1);
        // On the title page the message itself opens nothing.
        frame.click(frame.shown(u"shared-message-text"_s));
        QCOMPARE(frame.view.root()->property("opens").toInt(), 0);
        QCOMPARE(retries, 1);
    }

    // In the mini window: no pills, no back button, four lines at most, and a tap anywhere opens the page.
    void miniMessagesAreCompact() {
        // 202.5 is 360 × 9 / 16, the height of a 16:9 picture at this width.
        Frame frame(true, {360, 202.5});
        SharedPlaybackView failed = viewOf(SharedPhase::failed, QString(u"Không phát được phim vì một lỗi rất dài. "_s).repeated(8));
        // On the title page this flag would give a retry pill, so the empty list below shows that
        // the mini form drops it.
        failed.canRetry = true;
        frame.publish(failed);
        QCOMPARE(frame.pills(), QStringList());
        QVERIFY(!frame.shown(u"shared-inline-back"_s));
        QQuickItem* text = frame.shown(u"shared-message-text"_s);
        QCOMPARE(text->property("maximumLineCount").toInt(), 4);
        // Eight copies of the sentence need more than four lines at this width. A count of exactly
        // four together with truncated shows the limit at work, not a text that happens to fit.
        QCOMPARE(text->property("lineCount").toInt(), 4);
        QVERIFY(text->property("truncated").toBool());
        QCOMPARE(frame.shown(u"shared-message-close"_s)->property("size").toReal(), 28.0);
        // The close circle sits 6 px from the top and right edges.
        QQuickItem* circle = frame.shown(u"shared-message-close"_s)->findChild<QQuickItem*>(u"round-button-circle"_s);
        // The frame fills the window, so scene coordinates are also distances from the frame's
        // edges. The right edge is expected at 360 - 6 = 354.
        const QRectF box = circle->mapRectToScene(circle->boundingRect());
        QCOMPARE(box.top(), 6.0);
        QCOMPARE(box.right(), 360.0 - 6);
        // A point at the lower left, well away from the close button in the top right corner.
        QTest::mouseClick(&frame.view.window(), Qt::LeftButton, {}, QPoint(40, 150));
        QCOMPARE(frame.view.root()->property("opens").toInt(), 1);
    }

    // The mini view: play/pause follows the engine's state at once, the progress line its position.
    void miniViewFollowsTheEngine_data() {
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<double>("progressWidth");
        // The expected width is the window's 360 px times position over duration: 60 / 120 gives
        // 180 and 30 / 120 gives 90. Position 130 of 120 stops at the full 360, and a duration of
        // 0 gives 0 instead of a division by zero.
        QTest::newRow("playing half way") << PlayerState::playing << 60.0 << 120.0 << u"Tạm dừng"_s << false << false
                                          << 180.0;
        // Buffering keeps the pause label, since playback is still wanted, and adds the spinner.
        QTest::newRow("buffering") << PlayerState::buffering << 30.0 << 120.0 << u"Tạm dừng"_s << false << true << 90.0;
        QTest::newRow("paused, no duration") << PlayerState::paused << 30.0 << 0.0 << u"Phát"_s << false << false << 0.0;
        QTest::newRow("past the duration") << PlayerState::playing << 130.0 << 120.0 << u"Tạm dừng"_s << false << false
                                           << 360.0;
        QTest::newRow("opening") << PlayerState::opening << 0.0 << 0.0 << u"Phát"_s << false << true << 0.0;
        // No spinner turns beside an error.
        QTest::newRow("an error while opening") << PlayerState::opening << 0.0 << 0.0 << u"Phát"_s << true << false
                                                << 0.0;
        QTest::newRow("a failed open") << PlayerState::failed << 0.0 << 0.0 << u"Phát"_s << true << false << 0.0;
    }
    void miniViewFollowsTheEngine() {
        QFETCH(PlayerState, state);
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(QString, label);
        QFETCH(bool, error);
        QFETCH(bool, spinner);
        QFETCH(double, progressWidth);
        Frame frame(true, {360, 202.5});
        test::FakeDesktopEngine engine;
        SharedPlaybackView playing = viewOf(SharedPhase::playing);
        playing.engine = &engine;
        int closes = 0;
        playing.onClose = [&] { ++closes; };
        frame.publish(playing);
        QVERIFY(frame.view.find<QQuickItem>(u"fake-video"_s));
        // Nothing waits for a polish after this edit, so the label, the spinner and the line's
        // width must change as soon as the status does.
        engine.edit([&](DesktopPlayerStatus& status) {
            status.state = state;
            status.positionSec = position;
            status.durationSec = duration;
            // The error is set apart from the state, which lets one row carry an error while the
            // engine still says it is opening.
            if (error) status.error = PlayerError{u"OPEN_FAILED"_s, u"Không mở được video."_s};
        });
        QQuickItem* play = frame.shown(u"shared-mini-play"_s);
        QCOMPARE(play->property("label").toString(), label);
        QCOMPARE(frame.shown(u"shared-mini-spinner"_s) != nullptr, spinner);
        // Looked up with find() and not shown(), so that rows with a width of 0 do not depend on
        // the line being visible.
        QCOMPARE(frame.view.find<QQuickItem>(u"shared-mini-progress"_s)->width(), progressWidth);
        QQuickItem* circle = play->findChild<QQuickItem*>(u"round-button-circle"_s);
        const QRectF box = circle->mapRectToScene(circle->boundingRect());
        QCOMPARE(box.left(), 6.0);
        QCOMPARE(box.bottom(), 202.5 - 8);
        frame.click(play);
        // One click is one playOrPause call whatever the label says. The engine decides which of
        // the two it means.
        QCOMPARE(engine.count(u"playOrPause"_s), 1);
        frame.click(frame.shown(u"shared-mini-close"_s));
        QCOMPARE(closes, 1);
        frame.click(frame.shown(u"shared-mini-open"_s));
        // A count of 1 after three clicks also shows that the play and close buttons did not pass
        // their clicks on to the open area beneath.
        QCOMPARE(frame.view.root()->property("opens").toInt(), 1);
    }

    // On the title page a playing view with its engine shows the inline player, and a later message replaces it.
    void playingShowsTheInlinePlayer() {
        Frame frame(false, {960, 540});
        test::FakeDesktopEngine engine;
        engine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::playing; });
        SharedPlaybackView playing = viewOf(SharedPhase::playing);
        playing.engine = &engine;
        frame.publish(playing);
        QVERIFY(frame.shown(u"shared-inline-playing"_s));
        QVERIFY(frame.view.find<QQuickItem>(u"fake-video"_s));
        // This view carries no engine, so the player has to give way to the message.
        frame.publish(viewOf(SharedPhase::failed));
        QVERIFY(!frame.shown(u"shared-inline-playing"_s));
        QCOMPARE(frame.messageText(), u"Không phát được phim."_s);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found.
QTEST_MAIN(TestSharedPlayerFrame)
#include "tst_shared_player_frame.moc"
