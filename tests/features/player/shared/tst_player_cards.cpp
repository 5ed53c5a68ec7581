// The cards over the video, shown offscreen: the up-next card follows its countdown and its buttons act
// once; the resume notice shows the position and asks to restart.

#include "features/player/shared/up_next_controller.h"
#include "toolkit/async/virtual_clock.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The signal is counted in a QML property, which the tests read back from the root object.
const QByteArray kUpNext = R"(
import QtQuick
import Tavirelo
UpNextCard {
    property int cancels: 0
    onCancelled: cancels++
}
)";

// The seconds are fixed at 754, which is 12 * 60 + 34 and so reads 12:34. The restart count lives
// on the outer item, the notice's parent.
const QByteArray kResume = R"(
import QtQuick
import Tavirelo
Item {
    property alias notice: notice
    property int restarts: 0
    ResumeNoticeCard { id: notice; seconds: 754; onRestartRequested: parent.restarts++ }
}
)";

// An up-next card 600 px wide on a countdown of the virtual clock.
struct UpNextStand {
    // The member order matters: the controller works on the clock and the card on the controller,
    // so each is built after what it uses and destroyed before it.
    VirtualClock clock;
    UpNextController controller{SessionClock(clock, clock)};
    test::SnippetView view{kUpNext, {.size = {600, 300}, .rootFillsWindow = true}};
    int played = 0;

    // The controller is handed over as a plain QObject pointer, once the card exists. The
    // countdown starts only with start(), so a test can set properties on the card first.
    UpNextStand() { view.root()->setProperty("controller", QVariant::fromValue<QObject*>(&controller)); }
    QQuickItem* card() const { return view.find(u"up-next-card"_s); }
    QString text() const { return view.find<QObject>(u"up-next-text"_s)->property("text").toString(); }
    // The callback holds this stand's address, so the stand has to stay where it was built while a
    // countdown runs.
    void start() { controller.start([this] { ++played; }, u"Tập 6 - Hẹn ước dưới trăng"_s); }
    // The offset is counted in window pixels from the item's centre; a negative y lies above it.
    void click(const QString& name, QPointF offset = {}) {
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, (view.rectOf(name).center() + offset).toPoint());
    }
};

}  // namespace

class TestPlayerCards : public QObject {
    Q_OBJECT

private slots:
    void upNextCardCountsDownAndGoes() {
        UpNextStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        QVERIFY(!stand.card()->isVisible());
        // A hidden card also gives up its height, so it leaves no gap in a layout that goes by
        // implicit height.
        QCOMPARE(stand.view.root()->implicitHeight(), 0.0);
        stand.start();
        QVERIFY(stand.card()->isVisible());
        // The first text is taken before the clock moves, so the list opens at 5 seconds; the four
        // steps below add 4, 3, 2 and 1.
        QStringList shown{stand.text()};
        for (int second = 1; second <= 4; ++second) {
            stand.clock.advance(1s);
            shown.append(stand.text());
        }
        QCOMPARE(shown, QStringList({u"Tập kế: Tập 6 - Hẹn ước dưới trăng sau 5 giây"_s,
                                     u"Tập kế: Tập 6 - Hẹn ước dưới trăng sau 4 giây"_s,
                                     u"Tập kế: Tập 6 - Hẹn ước dưới trăng sau 3 giây"_s,
                                     u"Tập kế: Tập 6 - Hẹn ước dưới trăng sau 2 giây"_s,
                                     u"Tập kế: Tập 6 - Hẹn ước dưới trăng sau 1 giây"_s}));
        // The fifth second ends the countdown: the callback runs and the card hides, with no text
        // for 0 seconds.
        stand.clock.advance(1s);
        QCOMPARE(stand.played, 1);
        QVERIFY(!stand.card()->isVisible());
    }

    void upNextCardIsNarrowerWhenCompact_data() {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("full") << false << 380.0 << 14;
        QTest::newRow("compact") << true << 300.0 << 13;
    }
    void upNextCardIsNarrowerWhenCompact() {
        QFETCH(bool, compact);
        QFETCH(double, width);
        QFETCH(int, fontSize);
        UpNextStand stand;
        stand.view.root()->setProperty("compact", compact);
        stand.start();
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        const QRectF card = stand.view.rectOf(u"up-next-card"_s);
        QCOMPARE(card.width(), width);
        // Reading pixelSize works only for a font sized in pixels; one sized in points would give
        // -1.
        QCOMPARE(stand.view.find<QObject>(u"up-next-text"_s)->property("font").value<QFont>().pixelSize(), fontSize);
        // The buttons sit at the card's end, inside it.
        const QRectF play = stand.view.rectOf(u"up-next-play"_s);
        QVERIFY(card.contains(stand.view.rectOf(u"up-next-cancel"_s)));
        QVERIFY(card.contains(play));
        // Being inside the card is not enough, as a button at the start would pass too; this ties
        // the play button to within 20 px of the right edge.
        QVERIFY(play.right() > card.right() - 20);
        QCOMPARE(play.height(), 32.0);
    }

    // "Hủy" cancels and tells the view; "Phát ngay" plays at once; the countdown's later ticks do nothing.
    // A click just above the box still reaches the button (its target is 44 px high).
    void upNextButtonsActOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("cancels");
        QTest::newRow("cancel") << u"up-next-cancel"_s << QPointF() << 0 << 1;
        QTest::newRow("play now") << u"up-next-play"_s << QPointF() << 1 << 0;
        // The box is 32 px high, so its edge is 16 px from the centre, while the 44 px target
        // reaches 22 px. An offset of 20 falls between the two and hits only the enlarged target.
        QTest::newRow("play now above the box") << u"up-next-play"_s << QPointF(0, -20) << 1 << 0;
    }
    void upNextButtonsActOnce() {
        QFETCH(QString, button);
        QFETCH(QPointF, offset);
        QFETCH(int, played);
        QFETCH(int, cancels);
        UpNextStand stand;
        stand.start();
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // Two of the five seconds pass first, so the button is pressed in the middle of a running
        // countdown.
        stand.clock.advance(2s);
        stand.click(button, offset);
        QCOMPARE(stand.played, played);
        QCOMPARE(stand.view.root()->property("cancels").toInt(), cancels);
        QVERIFY(!stand.card()->isVisible());
        // Ten more seconds go well past the three that were left. A countdown still alive after
        // the click would raise the play count here: to 1 after a cancel, to 2 after "play now".
        stand.clock.advance(10s);
        QCOMPARE(stand.played, played);
    }

    // With handleKeys the card answers Enter and Escape itself while its countdown runs; without, keys pass.
    void upNextCardKeys_data() {
        QTest::addColumn<bool>("handleKeys");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("cancels");
        QTest::newRow("enter") << true << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("keypad enter") << true << int(Qt::Key_Enter) << 1 << 0;
        QTest::newRow("escape") << true << int(Qt::Key_Escape) << 0 << 1;
        // An unrelated key leaves the countdown running and the card visible.
        QTest::newRow("other key") << true << int(Qt::Key_Space) << 0 << 0;
        QTest::newRow("enter, not handled") << false << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("escape, not handled") << false << int(Qt::Key_Escape) << 0 << 0;
    }
    void upNextCardKeys() {
        QFETCH(bool, handleKeys);
        QFETCH(int, key);
        QFETCH(int, played);
        QFETCH(int, cancels);
        UpNextStand stand;
        stand.view.root()->setProperty("handleKeys", handleKeys);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // Key events need an active window, so exposure alone is not enough for this test.
        stand.view.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&stand.view.window()));
        // The counts are compared only at the end, so a press that acted here would still show up
        // in them.
        QTest::keyClick(&stand.view.window(), Qt::Key(key));  // no countdown: nothing
        stand.start();
        // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it as
        // well; Return comes without.
        QTest::keyClick(&stand.view.window(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(stand.played, played);
        QCOMPARE(stand.view.root()->property("cancels").toInt(), cancels);
        // The card stays only in the rows where the key did nothing, with both counts at 0.
        QCOMPARE(stand.card()->isVisible(), played == 0 && cancels == 0);
    }

    void resumeNoticeShowsThePositionAndRestarts_data() {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("full") << false << 13;
        QTest::newRow("compact") << true << 12;
    }
    void resumeNoticeShowsThePositionAndRestarts() {
        QFETCH(bool, compact);
        QFETCH(int, fontSize);
        test::SnippetView view(kResume, {.size = {600, 200}});
        // The root is a plain item around the notice, so the notice itself is reached through the
        // alias.
        auto* notice = view.root()->property("notice").value<QQuickItem*>();
        notice->setProperty("compact", compact);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        const QObject* text = view.find<QObject>(u"resume-notice-text"_s);
        // The trailing dot belongs to this text and separates it from the restart link that
        // follows.
        QCOMPARE(text->property("text").toString(), u"Đang xem tiếp từ 12:34 ·"_s);
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), fontSize);
        // Checked in both sizes, since an elided text would still report its full string above.
        QCOMPARE(text->property("truncated").toBool(), false);
        // Fully rounded, with the link inside the pill.
        QCOMPARE(notice->property("radius").toDouble(), notice->height() / 2);
        QVERIFY(view.rectOf(u"resume-notice"_s).contains(view.rectOf(u"resume-notice-restart"_s)));
        // The link is clicked through the window at its on-screen centre, so the press also proves
        // that nothing covers it.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, view.rectOf(u"resume-notice-restart"_s).center().toPoint());
        QCOMPARE(view.root()->property("restarts").toInt(), 1);
    }
};

QTEST_MAIN(TestPlayerCards)
#include "tst_player_cards.moc"
