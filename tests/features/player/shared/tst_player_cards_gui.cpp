// A screenshot of the cards over a dark picture: the resume notice and the up-next card, full size below
// and compact above, as the player views place them.

#include "app/app_fonts.h"
#include "features/player/shared/up_next_controller.h"
#include "toolkit/async/virtual_clock.h"
#include "screenshot.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The compact pair sits at y 240 and 300, the full pair at 380 and 440, with notices on the left
// and up-next cards on the right. The lower notice's 3725 seconds are 1 h 2 min 5 s, so the
// picture also shows a position with hours.
const QByteArray kCards = R"(
import QtQuick
import Tavirelo
Rectangle {
    property alias fullCard: fullCard
    property alias compactCard: compactCard
    gradient: Gradient {
        GradientStop { position: 0; color: "#1d2b3a" }
        GradientStop { position: 1; color: "#05070a" }
    }
    ResumeNoticeCard { objectName: "compact-resume"; compact: true; seconds: 754; x: 24; y: 300 }
    UpNextCard { id: compactCard; compact: true; anchors.right: parent.right; anchors.rightMargin: 24; y: 240 }
    ResumeNoticeCard { seconds: 3725; x: 24; y: 440 }
    UpNextCard { id: fullCard; anchors.right: parent.right; anchors.rightMargin: 24; y: 380 }
}
)";

}  // namespace

class TestPlayerCardsGui : public QObject {
    Q_OBJECT

private slots:
    void screenshot() {
        // The fonts are loaded before the view exists, so its texts are laid out with them.
        QVERIFY(loadAppFonts());
        VirtualClock clock;
        UpNextController controller(SessionClock(clock, clock));
        test::SnippetView view(kCards, {.size = {960, 540}, .rootFillsWindow = true});
        // Both cards share one controller, so a single start shows them with the same title and
        // second.
        for (const char* card : {"fullCard", "compactCard"}) {
            view.root()->property(card).value<QObject*>()->setProperty("controller",
                                                                        QVariant::fromValue<QObject*>(&controller));
        }
        // The callback is empty because the clock stops long before the countdown ends.
        controller.start([] {}, u"Tập 6 - Hẹn ước dưới trăng sáng"_s);
        clock.advance(1s);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // This wait is in real time; the virtual clock stands still, so the countdown does not
        // move on.
        QTest::qWait(300);  // the fonts settle
        // Only the saving is checked, not the pixels.
        QVERIFY(!test::saveScreenshot(&view.window(), u"player_cards"_s).isEmpty());
    }
};

QTEST_MAIN(TestPlayerCardsGui)
#include "tst_player_cards_gui.moc"
