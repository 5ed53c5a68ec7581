// The native video view in a shown window: it sends its box after the first frame, cuts the video back
// beside the overlay regions of its scope as they move, show and hide, hides it while a region that hides
// the video is shown or the view is not, and sends the hidden geometry when it goes.

#include "features/player/desktop_hdr/native_video_view.h"
#include "held_surface.h"
#include "snippet_view.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::HeldSurface;

namespace {

// A 400 × 300 screen: the video's slot under a bar at the bottom, a card in the corner and a panel that
// hides the video, the last two hidden at first.
const QByteArray kScreen = R"(
import QtQuick
import Tavirelo
Item {
    VideoOverlayScope {
        anchors.fill: parent
        Item { objectName: "slot"; anchors.fill: parent }
        VideoOverlayRegion {
            objectName: "bar"
            y: 260
            Rectangle { width: 400; height: 40; color: "#222" }
        }
        VideoOverlayRegion {
            objectName: "card"
            x: 300; y: 20
            visible: false
            Rectangle { width: 80; height: 100; color: "#444" }
        }
        VideoOverlayRegion {
            objectName: "panel"
            hidesVideo: true
            visible: false
            Rectangle { width: 100; height: 100; color: "#666" }
        }
    }
    VideoOverlayRegion {
        objectName: "outside"
        Rectangle { width: 400; height: 300 }
    }
}
)";

NativeVideoGeometry shown(int clipRight, int clipBottom) {
    return {{0, 0, 400, 300}, {0, 0, clipRight, clipBottom}};
}

struct Screen {
    Screen() : view(kScreen, {.size = {400, 300}, .rootFillsWindow = true}) {
        video = new NativeVideoView(view.find(u"slot"_s));
        video->setSize({400, 300});
        video->setSurface(&surface);
        if (!QTest::qWaitForWindowExposed(&view.window())) qFatal("the window was not shown");
    }
    void set(const QString& name, const char* property, const QVariant& value) {
        view.find(name)->setProperty(property, value);
    }
    // What the surface shows once the frames have run.
    bool showsAtLast(const NativeVideoGeometry& expected) {
        if (QTest::qWaitFor([&] { return !surface.calls.isEmpty() && surface.calls.last() == expected; })) return true;
        qWarning().noquote() << "the surface was given" << (surface.calls.isEmpty() ? u"nothing"_s : surface.calls.last().toString());
        return false;
    }

    HeldSurface surface;
    test::SnippetView view;
    NativeVideoView* video = nullptr;
};

}  // namespace

class TestNativeVideoView : public QObject {
    Q_OBJECT

private slots:
    void theVideoFollowsTheRegionsOfItsScope() {
        Screen screen;
        QVERIFY(screen.showsAtLast(shown(400, 260)));

        screen.set(u"bar"_s, "y", 200);
        QVERIFY(screen.showsAtLast(shown(400, 200)));

        screen.set(u"card"_s, "visible", true);
        QVERIFY(screen.showsAtLast(shown(300, 200)));
        screen.set(u"card"_s, "visible", false);
        QVERIFY(screen.showsAtLast(shown(400, 200)));
        QCOMPARE(screen.surface.mostInFlight, 1);
    }

    void aRegionThatHidesTheVideoHidesIt() {
        Screen screen;
        QVERIFY(screen.showsAtLast(shown(400, 260)));
        screen.set(u"panel"_s, "visible", true);
        QVERIFY(screen.showsAtLast(NativeVideoGeometry::hidden()));
        screen.set(u"panel"_s, "x", 250);
        screen.set(u"panel"_s, "visible", false);
        QVERIFY(screen.showsAtLast(shown(400, 260)));

        screen.set(u"panel"_s, "visible", true);
        QVERIFY(screen.showsAtLast(NativeVideoGeometry::hidden()));
        screen.set(u"panel"_s, "hidesVideo", false);
        QVERIFY(screen.showsAtLast(shown(250, 260)));
    }

    void aHiddenViewHidesTheVideoAndAGoneViewSaysSoLast() {
        Screen screen;
        QVERIFY(screen.showsAtLast(shown(400, 260)));
        screen.set(u"slot"_s, "visible", false);
        QVERIFY(screen.showsAtLast(NativeVideoGeometry::hidden()));
        screen.set(u"slot"_s, "visible", true);
        QVERIFY(screen.showsAtLast(shown(400, 260)));

        const qsizetype sent = screen.surface.calls.size();
        delete screen.video;
        QCOMPARE(screen.surface.calls.size(), sent + 1);
        QCOMPARE(screen.surface.calls.last(), NativeVideoGeometry::hidden());
    }
};

QTEST_MAIN(TestNativeVideoView)
#include "tst_native_video_view.moc"
