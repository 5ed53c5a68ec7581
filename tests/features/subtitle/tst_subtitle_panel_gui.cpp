// Screenshots of the subtitle panel beside the preview over a dark 1280 × 720 player window: the default
// style, a style of the viewer's own, a boxed style, and an episode that keeps its own subtitles.

#include "app/app_fonts.h"
#include "screenshot.h"
#include "subtitle_stand.h"
#include "visible_item.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The player screen's placement: the preview covers the window but a 460 px strip on the right, the panel
// floats 24 from the right and 112 from the bottom.
QByteArray playerWindow(bool canStyle) {
    return QByteArray(R"(
import QtQuick
import Tavirelo
Rectangle {
    width: 1280
    height: 720
    gradient: Gradient {
        GradientStop { position: 0; color: "#1d2a33" }
        GradientStop { position: 1; color: "#0b0f12" }
    }
    SubtitlePreviewOverlay {
        width: parent.width - 460
        height: parent.height
        canStyle: %1
        infoOnlyAvailable: true
    }
    SubtitleSettingsPanel {
        x: parent.width - 24 - width
        y: parent.height - 112 - height
        width: 420
        canStyle: %1
        infoOnlyAvailable: true
    }
}
)").replace("%1", canStyle ? "true" : "false");
}

}  // namespace

class TestSubtitlePanelGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadAppFonts()); }

    void screenshots_data() {
        QTest::addColumn<bool>("canStyle");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("default") << true << "{}" << u"subtitle_panel_default"_s;
        QTest::newRow("own style")
            << true << "{'fontFamily':'Arial','fontSize':48,'color':'#FFE45C','outlineColor':'#0A2A4A','outlineWidth':5,'positionX':-10,'positionY':20,'timeOffsetSec':-0.25}"
            << u"subtitle_panel_own_style"_s;
        QTest::newRow("boxed") << true << "{'backgroundOpacity':0.5,'color':'#7FD3FF'}" << u"subtitle_panel_boxed"_s;
        QTest::newRow("own subtitles of the episode")
            << false << "{'fontSize':48,'color':'#FFE45C'}" << u"subtitle_panel_fixed_style"_s;
    }
    void screenshots() {
        QFETCH(bool, canStyle);
        QFETCH(QString, stored);
        QFETCH(QString, name);
        test::SubtitleStand stand(playerWindow(canStyle), stored, {1280, 720});
        auto& view = stand.view();
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTRY_VERIFY(test::findVisibleItem(view.root(), u"subtitle-panel-desktop"_s));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
    }
};

QTEST_MAIN(TestSubtitlePanelGui)
#include "tst_subtitle_panel_gui.moc"
