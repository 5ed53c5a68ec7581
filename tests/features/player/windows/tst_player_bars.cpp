// The player's two bars over status maps: the labels that follow the status, the speed select, the volume
// that leaves the mute alone, the seek bar's tap and drag, the items shown only when offered, and the top
// bar's title and network badge.

#include "snippet_view.h"
#include "ui/seekbar/kiem_geometry.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The root records the bars' signals in two lists that grow together, so entry i of values belongs
// to entry i of calls. A signal without a value adds an undefined entry, which keeps them aligned.
// Each list is replaced by a new array rather than changed in place.
const QByteArray kBars = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: "#000000"
    property var calls: []
    property var values: []
    function note(name, value) {
        calls = calls.concat([name])
        values = values.concat([value])
    }
    PlayerTopBar {
        objectName: "top"
        width: parent.width
        onBack: note("back")
        onNetworkBadge: note("networkBadge")
    }
    PlayerBottomBar {
        objectName: "bottom"
        y: 200
        width: parent.width
        onPlayPause: note("playPause")
        onSeekBy: s => note("seekBy", s)
        onSeekTo: s => note("seekTo", s)
        onVolume: v => note("volume", v)
        onRate: r => note("rate", r)
        onPoke: note("poke")
        onToggleFullscreen: note("toggleFullscreen")
    }
}
)";

// A status as the bars read it: 300 s into 1440 s, buffered to 420 s, with nothing muted and no
// error. Tests pass only the keys that matter to them.
QVariantMap playing(QVariantMap extra = {}) {
    QVariantMap status{{u"state"_s, u"playing"_s},
                       {u"positionSec"_s, 300},
                       {u"durationSec"_s, 1440},
                       {u"bufferedToSec"_s, 420},
                       {u"volume"_s, 80},
                       {u"muted"_s, false},
                       {u"rate"_s, 1},
                       {u"hasSubtitles"_s, false},
                       {u"subtitlesEnabled"_s, true},
                       {u"audioTracks"_s, QVariantList{}},
                       {u"audioTrackId"_s, u""_s},
                       {u"hasStats"_s, true},
                       {u"bufferedSec"_s, 24},
                       {u"outputLabel"_s, u""_s},
                       {u"error"_s, QVariant::fromValue(nullptr)},
                       {u"stopMessage"_s, QVariant::fromValue(nullptr)},
                       {u"request"_s, QVariantMap{{u"title"_s, u"Kiếm Lai"_s},
                                                  {u"episodeTitle"_s, u"Tập 3"_s},
                                                  {u"kind"_s, u"hls"_s},
                                                  {u"variant"_s, u"1080p"_s}}}};
    // insert() replaces an existing key, but only at the top level: passing a request would
    // replace the whole nested map, titles included.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) status.insert(it.key(), it.value());
    return status;
}

// Loads the snippet and gives the tests short ways to set the status, find positions and read what
// was recorded. The order of the members matters: both item pointers are looked up in the view, so
// the view has to be built first.
struct Bars {
    test::SnippetView view{kBars, {.size = {1280, 400}, .rootFillsWindow = true}};
    QQuickItem* top = view.find(u"top"_s);
    QQuickItem* bottom = view.find(u"bottom"_s);

    Bars(const QVariantMap& status) { setStatus(status); }
    // Both bars get the same map, so a test cannot leave one of them on an older status.
    void setStatus(const QVariantMap& status) {
        top->setProperty("status", status);
        bottom->setProperty("status", status);
    }
    // Buttons carry their wording in "label" and selects in "text", hence the choice of property.
    QString text(const QString& name, const char* property = "text") const {
        return view.find(name)->property(property).toString();
    }
    // The calls the bars made, without the pokes of their presses.
    QStringList calls() const {
        QStringList made = view.root()->property("calls").toStringList();
        made.removeAll(u"poke"_s);
        return made;
    }
    // Call this only after a call has been recorded, since constLast() needs a list that is not
    // empty. It reads the raw list, so a poke recorded last would be read as 0.
    double lastValue() const { return view.root()->property("values").toList().constLast().toDouble(); }
    // dx counts from the item's left edge and dy from its vertical middle, so a dy of 0 stays on
    // the item's centre line. The result is in whole window pixels.
    QPoint at(const QString& name, double dx, double dy = 0) const {
        const QRectF box = view.rectOf(name);
        return QPointF(box.left() + dx, box.center().y() + dy).toPoint();
    }
};

}  // namespace

// Real mouse events go to a real window, and the results are read from the recorded signals or
// from the items' properties.
class TestPlayerBars : public QObject {
    Q_OBJECT

private slots:
    // Buffering counts as playing and keeps the pause label, whereas opening still offers play.
    void playPauseFollowsTheState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("label");
        QTest::newRow("playing") << u"playing"_s << u"Tạm dừng"_s;
        QTest::newRow("buffering") << u"buffering"_s << u"Tạm dừng"_s;
        QTest::newRow("paused") << u"paused"_s << u"Phát"_s;
        QTest::newRow("opening") << u"opening"_s << u"Phát"_s;
    }
    void playPauseFollowsTheState() {
        QFETCH(QString, state);
        QFETCH(QString, label);
        Bars bars(playing({{u"state"_s, state}}));
        QCOMPARE(bars.text(u"play-pause"_s, "label"), label);
    }

    void fullscreenButtonLabel_data() {
        QTest::addColumn<bool>("minimisable");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<QString>("label");
        // The first two rows differ only in minimisable, so they show that it decides the label
        // when both flags are set.
        QTest::newRow("shared player's full-screen form") << true << true << u"Thu nhỏ về trang phim"_s;
        QTest::newRow("full screen") << false << true << u"Thoát toàn màn hình"_s;
        QTest::newRow("windowed") << false << false << u"Toàn màn hình"_s;
    }
    void fullscreenButtonLabel() {
        QFETCH(bool, minimisable);
        QFETCH(bool, fullscreen);
        QFETCH(QString, label);
        Bars bars(playing());
        bars.bottom->setProperty("minimisable", minimisable);
        bars.bottom->setProperty("fullscreen", fullscreen);
        QCOMPARE(bars.text(u"fullscreen-button"_s, "label"), label);
        // The label changes with the flags, but the button sends the same signal in all three
        // cases; the screen has to decide what it means.
        QTest::mouseClick(&bars.view.window(), Qt::LeftButton, {}, bars.at(u"fullscreen-button"_s, 18));
        QCOMPARE(bars.calls(), QStringList{u"toggleFullscreen"_s});
    }

    void speedSelectShowsATableValue_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shown");
        // 0.75 is a rate the select does not offer, so it shows 1x, the same answer that
        // playerSpeedValue gives.
        QTest::newRow("0.75 set elsewhere") << 0.75 << u"1x"_s;
        QTest::newRow("1.25") << 1.25 << u"1,25x"_s;
    }
    void speedSelectShowsATableValue() {
        QFETCH(double, rate);
        QFETCH(QString, shown);
        Bars bars(playing({{u"rate"_s, rate}}));
        QCOMPARE(bars.text(u"speed-select"_s), shown);
    }

    void choosingASpeedSetsTheRate() {
        Bars bars(playing());
        QTest::mouseClick(&bars.view.window(), Qt::LeftButton, {}, bars.at(u"speed-select"_s, 20));
        QQuickItem* option = nullptr;
        // The option is shown only once the click has opened the list, so the lookup is repeated
        // until it succeeds.
        QTRY_VERIFY((option = bars.view.findShown(u"select-option-1,5x"_s)));
        // The centre below is worked out from the option's size; before the layout gives it a
        // width, the click would land on its edge.
        QTRY_VERIFY(option->isVisible() && option->width() > 0);
        const QPointF centre = option->mapToScene(QPointF(option->width() / 2, option->height() / 2));
        QTest::mouseClick(&bars.view.window(), Qt::LeftButton, {}, centre.toPoint());
        // The comma label "1,5x" must arrive as the number 1.5, and choosing it must send no other
        // call.
        QCOMPARE(bars.calls(), QStringList{u"rate"_s});
        QCOMPARE(bars.lastValue(), 1.5);
    }

    // The status still says volume 80 while muted, but the knob stands at 0.
    void aMutedEngineShowsZeroAndADragOnlySetsTheVolume() {
        Bars bars(playing({{u"muted"_s, true}}));
        QCOMPARE(bars.view.find(u"volume-knob"_s)->x(), 0.0);
        QWindow* window = &bars.view.window();
        // Press, two moves and a release: the steps are sent one by one so that the slider sees a
        // drag and not a click.
        QTest::mousePress(window, Qt::LeftButton, {}, bars.at(u"volume-slider"_s, 10));
        QTest::mouseMove(window, bars.at(u"volume-slider"_s, 40));
        QTest::mouseMove(window, bars.at(u"volume-slider"_s, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, bars.at(u"volume-slider"_s, 60));
        const QStringList calls = bars.calls();
        // At least two calls show that the volume follows the pointer during the drag and is not
        // sent only at the release.
        QVERIFY(calls.size() >= 2);
        QCOMPARE(calls.count(u"volume"_s), calls.size());  // the mute is not touched
        // The pointer ends at 60 px, and the volume sent last has to lie between 40 and 60, so it
        // comes from the pointer and not from the 80 in the status.
        QVERIFY(bars.lastValue() > 40 && bars.lastValue() < 60);
    }

    void aDragSeeksOnceAtItsEndEvenOutsideTheBar() {
        Bars bars(playing());
        QWindow* window = &bars.view.window();
        // The expected fractions depend on the bar's real width, so it is read from the layout
        // instead of being assumed.
        const double width = bars.view.rectOf(u"seek-bar"_s).width();
        QTest::mousePress(window, Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 200));
        QTest::mouseMove(window, bars.at(u"seek-bar"_s, 260));
        QTest::mouseMove(window, bars.at(u"seek-bar"_s, 400));
        // Nothing is sent while the button is down. The drag shows only in dragFraction, which
        // follows the pointer at 400 px.
        QVERIFY(bars.calls().isEmpty());
        QCOMPARE(bars.bottom->property("dragFraction").toDouble(), ui::kiemFraction(400, width, 22));
        // 120 px below the middle of the bar: the bar must keep following the drag there, and only
        // the horizontal position of 500 px counts.
        QTest::mouseMove(window, bars.at(u"seek-bar"_s, 500, 120));
        QTest::mouseRelease(window, Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 500, 120));
        // One seek for the whole gesture, to the fraction at the release times the duration of
        // 1440 s.
        QCOMPARE(bars.calls(), QStringList{u"seekTo"_s});
        QCOMPARE(bars.lastValue(), ui::kiemFraction(500, width, 22) * 1440);
        // Back to null, so the bar follows the playing position again instead of staying where the
        // drag ended.
        QVERIFY(bars.bottom->property("dragFraction").isNull());
    }

    void withoutADurationTapsAndDragsSeekNothing() {
        Bars bars(playing({{u"durationSec"_s, 0}}));
        QWindow* window = &bars.view.window();
        // A click and a full drag are both tried, because each could reach the seek by its own
        // path.
        QTest::mouseClick(window, Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 300));
        QTest::mousePress(window, Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 200));
        QTest::mouseMove(window, bars.at(u"seek-bar"_s, 400));
        QTest::mouseRelease(window, Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 400));
        QVERIFY(bars.calls().isEmpty());
        // Reads the unfiltered list. The recorded poke proves that the presses did reach the
        // bottom bar, so the empty list above does not come from clicks that missed.
        QVERIFY(bars.view.root()->property("calls").toStringList().contains(u"poke"_s));
    }

    void aTapSeeksToItsPoint() {
        Bars bars(playing());
        const double width = bars.view.rectOf(u"seek-bar"_s).width();
        QTest::mouseClick(&bars.view.window(), Qt::LeftButton, {}, bars.at(u"seek-bar"_s, 300));
        // Press and release together must give one seek, not one for each.
        QCOMPARE(bars.calls(), QStringList{u"seekTo"_s});
        QCOMPARE(bars.lastValue(), ui::kiemFraction(300, width, 22) * 1440);
    }

    void offeredItemsOnly_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("shown");
        // canStyleSubtitles has three states: true and false both offer styling and show the
        // button, while an undefined value means there is no such choice and hides it.
        QTest::newRow("styling off still shows the subtitle button")
            << u"canStyleSubtitles"_s << QVariant(false) << u"subtitle-menu-button"_s << true;
        QTest::newRow("no styling choice: no subtitle button")
            << u"canStyleSubtitles"_s << QVariant() << u"subtitle-menu-button"_s << false;
        QTest::newRow("no variants: no quality select")
            << u"variants"_s << QVariant(QVariantList{}) << u"quality-select"_s << false;
        // Episodes alone are not enough: canSelectEpisode is left unset here, so the list button
        // stays hidden.
        QTest::newRow("episodes without a chooser: no list button")
            << u"episodes"_s << QVariant(QVariantList{QVariantMap{{u"id"_s, u"e1"_s}, {u"title"_s, u"Tập 1"_s}}})
            << u"episode-list-button"_s << false;
        QTest::newRow("a next title shows the pill")
            << u"nextEpisodeTitle"_s << QVariant(u"Tập 4"_s) << u"next-episode"_s << true;
    }
    void offeredItemsOnly() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, item);
        QFETCH(bool, shown);
        Bars bars(playing());
        // Set after the status, so the row also checks that the bar reacts to a later change. The
        // text from qPrintable lives only until the end of this statement.
        bars.bottom->setProperty(qPrintable(property), value);
        // isVisible() is the effective state, so an item inside a hidden parent also counts as not
        // shown.
        QCOMPARE(bars.view.find(item)->isVisible(), shown);
    }

    // audioTrackId is empty in the base status and no variantId has been set, so neither matches
    // an entry and both selects show their first one.
    void qualityAndAudioShowTheFirstWhenNoneIsChosen() {
        Bars bars(playing({{u"audioTracks"_s, QVariantList{QVariantMap{{u"id"_s, u"1"_s}, {u"label"_s, u"Tiếng Việt"_s}},
                                                         QVariantMap{{u"id"_s, u"2"_s}, {u"label"_s, u"2 · English"_s}}}}}));
        bars.bottom->setProperty("variants", QVariantList{QVariantMap{{u"id"_s, u"auto"_s}, {u"label"_s, u"Tự động"_s}},
                                                          QVariantMap{{u"id"_s, u"s1"_s}, {u"label"_s, u"1080p"_s}}});
        QCOMPARE(bars.text(u"quality-select"_s), u"Tự động"_s);
        QCOMPARE(bars.text(u"audio-select"_s), u"Tiếng Việt"_s);
        // Once an id is chosen, the select follows it without a new status.
        bars.bottom->setProperty("variantId", u"s1"_s);
        QCOMPARE(bars.text(u"quality-select"_s), u"1080p"_s);
    }

    void topBarTitleAndBadge_data() {
        QTest::addColumn<QVariantMap>("status");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("badge");
        // The badge needs all of its conditions at once. Each later row takes the first one and
        // spoils a single condition: the level, the state, the statistics, the error or the
        // offline flag.
        QTest::newRow("reading while playing") << playing() << u"red"_s << false << true;
        QTest::newRow("no reading") << playing() << u""_s << false << false;
        QTest::newRow("opening") << playing({{u"state"_s, u"opening"_s}}) << u"red"_s << false << false;
        QTest::newRow("no statistics") << playing({{u"hasStats"_s, false}}) << u"red"_s << false << false;
        QTest::newRow("an error")
            << playing({{u"error"_s, QVariantMap{{u"code"_s, u"OPEN_FAILED"_s}, {u"message"_s, u"x"_s}}}}) << u"red"_s
            << false << false;
        QTest::newRow("offline") << playing() << u"red"_s << true << false;
    }
    void topBarTitleAndBadge() {
        QFETCH(QVariantMap, status);
        QFETCH(QString, level);
        QFETCH(bool, offline);
        QFETCH(bool, badge);
        Bars bars(status);
        bars.top->setProperty("networkLevel", level);
        bars.top->setProperty("offline", offline);
        // The title is the same in all rows: an error, an opening engine or offline playing must
        // not change it.
        QCOMPARE(bars.text(u"player-title"_s), u"Kiếm Lai · Tập 3"_s);
        QCOMPARE(bars.view.find(u"network-badge"_s)->isVisible(), badge);
    }
};

// The bars need a window, so this uses the main with a full GUI application.
QTEST_MAIN(TestPlayerBars)
#include "tst_player_bars.moc"
