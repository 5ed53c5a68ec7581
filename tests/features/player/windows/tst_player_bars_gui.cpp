// Screenshots of the player's bars and panels over a dark picture: the controls with the network panel, with
// the pre-buffer card, and the episode panel open.

#include "app/app_fonts.h"
#include "screenshot.h"
#include "snippet_view.h"

#include <QtGui/QCursor>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The string needs its own delimiter because the server label ends in a bracket followed by a
// quote, which would close a plain raw string. The property "shown" starts empty, so no panel is
// open until the test names one. The episode panel sits in a Loader and is created only when asked
// for, while the others exist from the start and change their visibility. Episode e20 is the 21st
// of 30, the one named in the status.
const QByteArray kPlayer = R"qml(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property string shown  // "network", "bufferWait" or "episodes"
    readonly property var status: ({
        state: "buffering", positionSec: 754, durationSec: 2712, bufferedToSec: 812, volume: 72, muted: false,
        rate: 1.25, hasSubtitles: true, subtitlesEnabled: true, hasStats: true, bufferedSec: 37,
        audioTracks: [{ id: "1", label: "Tiếng Việt" }, { id: "2", label: "2 · English" }], audioTrackId: "1",
        outputLabel: "HDR10 → SDR", sourceBitrateKbps: 5400, error: null, stopMessage: null,
        request: { title: "Kiếm Lai", episodeTitle: "Tập 21 · Trận chiến ở thành Lạc Dương", kind: "hls",
                   variant: "1080p" }
    })
    readonly property var episodes: Array.from({ length: 30 }, (_, i) => ({
        id: "e" + i, title: "Tập " + (i + 1) + (i === 20 ? " · Trận chiến ở thành Lạc Dương" : "")
    }))
    gradient: Gradient {
        GradientStop { position: 0; color: "#1d2a33" }
        GradientStop { position: 1; color: "#07090a" }
    }
    PlayerTopBar {
        width: parent.width
        status: root.status
        networkLevel: "red"
        networkPanelOpen: root.shown === "network"
    }
    PlayerNetworkPanel {
        visible: root.shown === "network"
        x: parent.width - width - 24
        y: 72
        reading: ({ level: "red", avgKbps: 3100, needKbps: 8100, bufferedSec: 37, stallCount: 3, showHint: true })
        variant: "1080p"
        networkKind: "wifi"
        serverLabel: "NAS (trực tiếp)"
        canLighter: true
        canDownload: true
        mirrorLabel: "Máy phát 1"
        nextMirrorLabel: "Máy phát 2"
        canSwitchMirror: true
    }
    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 12
        PlayerBufferWaitCard {
            visible: root.shown === "bufferWait"
            anchors.right: parent.right
            anchors.rightMargin: 24
            count: 37
        }
        PlayerBottomBar {
            width: root.width
            status: root.status
            variants: [{ id: "auto", label: "Tự động" }, { id: "s1", label: "1080p" }, { id: "s2", label: "720p" }]
            variantId: "s1"
            canStyleSubtitles: true
            subPanelOpen: false
            episodes: root.episodes
            canSelectEpisode: true
            nextEpisodeTitle: "Tập 22"
        }
    }
    Loader {
        anchors.fill: parent
        active: root.shown === "episodes"
        sourceComponent: PlayerEpisodePanel {
            episodes: root.episodes
            currentEpisodeId: "e20"
        }
    }
}
)qml";

}  // namespace

// The pictures are only saved, not compared with earlier ones, so a test fails when no picture can
// be made and not when it looks different.
class TestPlayerBarsGui : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the screenshots. If the fonts do not load, none of them is taken, so no
    // picture shows a substitute font.
    void initTestCase() { QVERIFY(loadAppFonts()); }

    void screenshots_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        // The first value must match a string compared in the snippet exactly; a misspelt one
        // would give a picture without any panel. The second is the name the picture is saved
        // under.
        QTest::newRow("network panel") << u"network"_s << u"player_bars_network_panel"_s;
        QTest::newRow("pre-buffer wait") << u"bufferWait"_s << u"player_bars_buffer_wait"_s;
        QTest::newRow("episode panel") << u"episodes"_s << u"player_episode_panel"_s;
    }
    void screenshots() {
        QFETCH(QString, shown);
        QFETCH(QString, name);
        test::SnippetView view(kPlayer, {.size = {1280, 720}, .rootFillsWindow = true});
        // Set after loading, so the bindings on "shown" open the panel in a window that already
        // exists.
        view.root()->setProperty("shown", shown);
        // A window that is not yet exposed may have drawn nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // setPos() takes screen coordinates, hence the mapping from the window. Resting on a
        // button could put a hover state into the picture.
        QCursor::setPos(view.window().mapToGlobal(QPoint(640, 200)));  // the pointer rests on the picture
        QTest::qWait(300);  // the fonts and icons settle
        // An empty result means that no picture was saved.
        QVERIFY(!test::saveScreenshot(&view.window(), name).isEmpty());
    }
};

QTEST_MAIN(TestPlayerBarsGui)
#include "tst_player_bars_gui.moc"
