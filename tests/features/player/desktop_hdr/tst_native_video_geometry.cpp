// Where a native video window goes: the clip beside the blocks, the fifth of the video that must stay, the
// rounding to physical pixels, the overlay registry, and the sending rule (one call at a time, the newest
// waiting geometry only, never the same geometry twice in a row).

#include "features/player/desktop_hdr/native_geometry_sender.h"
#include "core/player/native_video_geometry.h"
#include "features/player/desktop_hdr/video_overlay_registry.h"
#include "held_surface.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::HeldSurface;

namespace {

// Feeds rectangles and call sequences to the geometry functions, the overlay registry and the
// sender, with no window on screen. The geometry tests are tables: blocks and video go in as
// logical edges, and the expected result is in physical pixels. The sender tests use a surface
// that can hold or refuse a call, which makes the moment between two sends visible and repeatable.
// Rectangles are written as left, top, right, bottom throughout, not as position and size, and
// this helper gives QRectF that form.
QRectF edges(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// All eight numbers are edges, so a clip of {1024, 0, 1280, 720} is 256 wide, not 1280.
NativeVideoGeometry shown(IntRect video, IntRect clip) {
    return {video, clip};
}

}  // namespace

class TestNativeVideoGeometry : public QObject {
    Q_OBJECT

private slots:
    void theGeometry_data() {
        QTest::addColumn<QList<QRectF>>("blocks");
        QTest::addColumn<bool>("hidden");
        // An empty optional stands for having no video rectangle at all, which is a separate case
        // from a rectangle of zero width. Both have a row below.
        QTest::addColumn<std::optional<QRectF>>("video");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<NativeVideoGeometry>("expected");
        const std::optional<QRectF> screen = edges(0, 0, 1280, 720);
        // The ratio scales both rectangles: 1280 × 720 becomes 1920 × 1080, and the bar's top edge
        // at 640 becomes the clip's bottom at 960.
        QTest::newRow("a control bar at ratio 1.5")
            << QList<QRectF>{edges(0, 640, 1280, 720)} << false << screen << 1.5
            << shown({0, 0, 1920, 1080}, {0, 0, 1920, 960});
        QTest::newRow("no blocks") << QList<QRectF>() << false << screen << 1.0
                                   << shown({0, 0, 1280, 720}, {0, 0, 1280, 720});
        // The first block has no height and the second runs from x = 10 back to x = 5, a width of
        // -5. Neither may cut anything off.
        QTest::newRow("empty blocks are skipped") << QList<QRectF>{edges(0, 0, 1280, 0), edges(10, 10, 5, 700)} << false
                                                  << screen << 1.0 << shown({0, 0, 1280, 720}, {0, 0, 1280, 720});
        // The block ends at y = 0, exactly where the video starts. Sharing an edge is not an
        // overlap.
        QTest::newRow("a block outside the video") << QList<QRectF>{edges(0, -90, 1280, 0)} << false << screen << 1.0
                                                   << shown({0, 0, 1280, 720}, {0, 0, 1280, 720});
        // The panel covers 280 × 600 = 168,000 and the bar 1280 × 120 = 153,600. Cutting the panel
        // leaves the 1000 wide part on its left, and cutting the bar from that leaves the 600 high
        // part above it.
        QTest::newRow("a bar and a panel: the larger first")
            << QList<QRectF>{edges(1000, 0, 1280, 600), edges(0, 600, 1280, 720)} << false << screen << 1.0
            << shown({0, 0, 1280, 720}, {0, 0, 1000, 600});
        // Outwards, 0.4 and 0.6 go down to 0 while 10.4 and 100.2 go up to 11 and 101. Inwards,
        // the same edges become 1, 1, 10 and 100. The block starts at 100.2, where the video ends,
        // so it takes nothing away.
        QTest::newRow("fractional: video outwards, clip inwards")
            << QList<QRectF>{edges(0, 100.2, 10.4, 200)} << false << std::optional<QRectF>(edges(0.4, 0.6, 10.4, 100.2))
            << 1.0 << shown({0, 0, 11, 101}, {1, 1, 10, 100});
        // Rounded inwards, the left edge 0.2 becomes 1 and the right edge 0.8 becomes 0, so no
        // whole pixel is left and the result is the hidden geometry instead of an inverted clip.
        QTest::newRow("a clip that rounds to nothing") << QList<QRectF>() << false
                                                       << std::optional<QRectF>(edges(0.2, 0, 0.8, 10)) << 1.0
                                                       << NativeVideoGeometry::hidden();
        // 1280 - 1024 leaves 256 columns, which is exactly 1280 / 5. The limit is inclusive, so
        // the video stays.
        QTest::newRow("exactly a fifth left") << QList<QRectF>{edges(0, 0, 1024, 720)} << false << screen << 1.0
                                              << shown({0, 0, 1280, 720}, {1024, 0, 1280, 720});
        // One more covered column leaves 255 of 1280, just under the limit, and the whole video is
        // hidden.
        QTest::newRow("under a fifth left") << QList<QRectF>{edges(0, 0, 1025, 720)} << false << screen << 1.0
                                            << NativeVideoGeometry::hidden();
        QTest::newRow("covered whole") << QList<QRectF>{edges(-10, -10, 2000, 2000)} << false << screen << 1.0
                                       << NativeVideoGeometry::hidden();
        // The flag wins even though nothing covers the video.
        QTest::newRow("hidden") << QList<QRectF>() << true << screen << 1.0 << NativeVideoGeometry::hidden();
        QTest::newRow("no video") << QList<QRectF>() << false << std::optional<QRectF>() << 1.0
                                  << NativeVideoGeometry::hidden();
        // A zero ratio would scale everything to an empty rectangle, so the answer is the hidden
        // geometry.
        QTest::newRow("ratio 0") << QList<QRectF>() << false << screen << 0.0 << NativeVideoGeometry::hidden();
        QTest::newRow("an empty video") << QList<QRectF>() << false << std::optional<QRectF>(edges(0, 0, 0, 720)) << 1.0
                                        << NativeVideoGeometry::hidden();
    }
    void theGeometry() {
        QFETCH(QList<QRectF>, blocks);
        QFETCH(bool, hidden);
        QFETCH(std::optional<QRectF>, video);
        QFETCH(double, ratio);
        QFETCH(NativeVideoGeometry, expected);
        const NativeVideoGeometry geometry = nativeVideoGeometry(blocks, hidden, video, ratio);
        QCOMPARE(geometry, expected);
        // Checked apart from the whole, so an equality operator that overlooked one of the two
        // rectangles could not let a wrong value pass.
        QCOMPARE(geometry.video(), expected.video());
        QCOMPARE(geometry.clip(), expected.clip());
    }

    // A block in the middle: of above, below, left and right the largest part stays; above, below, left,
    // right on a tie.
    void theLargestSideOfAMiddleBlock_data() {
        QTest::addColumn<QRectF>("block");
        QTest::addColumn<QRectF>("visible");
        // The parts are strips across the full video: above is 1000 × 600 and below 1000 × 300,
        // while left and right have no width.
        QTest::newRow("above is largest") << edges(0, 600, 1000, 700) << edges(0, 0, 1000, 600);
        QTest::newRow("below is largest") << edges(0, 100, 1000, 200) << edges(0, 200, 1000, 1000);
        QTest::newRow("left is largest") << edges(700, 0, 800, 1000) << edges(0, 0, 700, 1000);
        QTest::newRow("right is largest") << edges(100, 0, 200, 1000) << edges(200, 0, 1000, 1000);
        // A tie: both strips are 1000 × 450, and the one above is taken.
        QTest::newRow("above beats below") << edges(0, 450, 1000, 550) << edges(0, 0, 1000, 450);
        // Below is 1000 × 400 and left is 400 × 1000, equal in area though not in shape, so the
        // fixed order decides for below.
        QTest::newRow("below beats left") << edges(400, 0, 1000, 600) << edges(0, 600, 1000, 1000);
        QTest::newRow("left beats right") << edges(450, 0, 550, 1000) << edges(0, 0, 450, 1000);
    }
    void theLargestSideOfAMiddleBlock() {
        QFETCH(QRectF, block);
        QFETCH(QRectF, visible);
        QCOMPARE(visibleVideoRect(edges(0, 0, 1000, 1000), {block}), visible);
    }

    void theTextFormsAndEquality() {
        const NativeVideoGeometry geometry = shown({0, 0, 1920, 1080}, {0, 0, 1920, 960});
        QCOMPARE(geometry.toString(),
                 u"NativeVideoGeometry(video: IntRect(0, 0, 1920, 1080), clip: IntRect(0, 0, 1920, 960))"_s);
        QCOMPARE(NativeVideoGeometry::hidden().toString(), u"NativeVideoGeometry.hidden"_s);
        QCOMPARE(qHash(geometry), qHash(shown({0, 0, 1920, 1080}, {0, 0, 1920, 960})));
        // One clip edge differs by a single pixel while the video is the same, so equality has to
        // take in the clip.
        QVERIFY(geometry != shown({0, 0, 1920, 1080}, {0, 0, 1920, 959}));
        QVERIFY(geometry != NativeVideoGeometry::hidden());
        QCOMPARE(qHash(NativeVideoGeometry::hidden()), size_t(0));
        QCOMPARE((IntRect{1, 2, 3, 4}).toList(), (QList<int>{1, 2, 3, 4}));
        // Left and right are both 5: zero width is enough to be empty, whatever the height.
        QVERIFY((IntRect{5, 0, 5, 10}).isEmpty());
    }

    void theRegistry() {
        VideoOverlayRegistry registry;
        QSignalSpy changes(&registry, &VideoOverlayRegistry::changed);
        // Plain objects suffice because the registry uses them as keys that tell one region from
        // another.
        QObject bar, card, panel;
        registry.report(&bar, edges(0, 640, 1280, 720), false);
        registry.report(&card, edges(900, 400, 1260, 600), false);
        registry.report(&bar, edges(0, 640, 1280, 720), false);  // a repaint in place
        QCOMPARE(changes.count(), 2);
        registry.report(&bar, edges(0, 600, 1280, 720), false);  // moved: keeps its place in the order
        QCOMPARE(registry.blocks(), (QList<QRectF>{edges(0, 600, 1280, 720), edges(900, 400, 1260, 600)}));
        QVERIFY(!registry.hidesVideo());

        registry.report(&panel, edges(0, 0, 1280, 720), true);
        QVERIFY(registry.hidesVideo());
        // Three regions are reported but two are listed: one that hides the video sets the flag
        // and is left out of the blocks.
        QCOMPARE(registry.blocks().size(), 2);
        registry.remove(&panel);
        registry.remove(&panel);
        QVERIFY(!registry.hidesVideo());
        // Two first reports, the bar's move, the panel's arrival and its first removal make five.
        // The repeated report and the second removal change nothing, so they must not signal.
        QCOMPARE(changes.count(), 5);
    }

    void aResizeStormSendsTheFirstThenTheNewest() {
        // Declared before the sender, which is given a plain pointer to it, so the surface is
        // still there when the sender is destroyed.
        HeldSurface surface;
        surface.holding = true;
        NativeGeometrySender sender;
        sender.setSurface(&surface);
        // Width 1000 goes out at once and is held. The widths 1001 to 1004 overwrite one another
        // in the single waiting place, so 1004 is what remains.
        for (int width = 1000; width <= 1004; ++width) sender.send(shown({0, 0, width, 720}, {0, 0, width, 640}));
        QCOMPARE(surface.calls, (QList<NativeVideoGeometry>{shown({0, 0, 1000, 720}, {0, 0, 1000, 640})}));

        surface.release();
        QCOMPARE(surface.calls.size(), 2);
        QCOMPARE(surface.calls.last(), shown({0, 0, 1004, 720}, {0, 0, 1004, 640}));
        // Holding is still on, so the second call needs its own release before the in-flight count
        // can return to 0.
        surface.release();
        QCOMPARE(surface.inFlight, 0);
        QCOMPARE(surface.mostInFlight, 1);

        // Equal to the last geometry sent, so it is dropped even though the sender is idle.
        sender.send(shown({0, 0, 1004, 720}, {0, 0, 1004, 640}));
        QCOMPARE(surface.calls.size(), 2);
    }

    // A geometry that comes back to the one in flight replaces the waiting one and then is not sent again.
    void aStormThatEndsWhereItBeganSendsOnce() {
        HeldSurface surface;
        surface.holding = true;
        NativeGeometrySender sender;
        sender.setSurface(&surface);
        sender.send(NativeVideoGeometry::hidden());
        sender.send(shown({0, 0, 10, 10}, {0, 0, 10, 10}));
        // Equals the geometry in flight. It still has to replace the waiting 10 × 10, or the
        // release would send that outdated one.
        sender.send(NativeVideoGeometry::hidden());
        surface.release();
        QCOMPARE(surface.calls, QList<NativeVideoGeometry>{NativeVideoGeometry::hidden()});
    }

    void aRefusedGeometryIsNotRetriedUntilSomethingChanges() {
        HeldSurface surface;
        surface.refusing = true;
        NativeGeometrySender sender;
        sender.setSurface(&surface);
        // Registered before the send because the message appears during it. QtTest fails the test
        // if the expected message never comes.
        QTest::ignoreMessage(QtDebugMsg, "desktop_hdr: không đặt được khung hình: Sai tham số khung hình.");
        sender.send(shown({0, 0, 10, 10}, {0, 0, 10, 10}));
        // A refused geometry still counts as the last one sent, so repeating it makes no new call.
        // Otherwise a surface that keeps refusing would be called again on every repeat.
        sender.send(shown({0, 0, 10, 10}, {0, 0, 10, 10}));
        QCOMPARE(surface.calls.size(), 1);
        surface.refusing = false;
        sender.send(shown({0, 0, 20, 10}, {0, 0, 20, 10}));
        QCOMPARE(surface.calls.size(), 2);
    }

    void aNewSurfaceGetsTheGeometryAgainAndTheLastCallHides() {
        HeldSurface first, second;
        NativeGeometrySender sender;
        sender.setSurface(&first);
        sender.send(shown({0, 0, 10, 10}, {0, 0, 10, 10}));
        sender.setSurface(&second);
        // The same geometry the first surface received: changing the surface must clear the memory
        // of what was last sent, or the new window would never be placed.
        sender.send(shown({0, 0, 10, 10}, {0, 0, 10, 10}));
        QCOMPARE(second.calls.size(), 1);
        sender.hideAndStop();
        QCOMPARE(second.calls.last(), NativeVideoGeometry::hidden());
        // Dropped, since sending has stopped. The second surface stays at two calls, the placement
        // and the hide, and the first at one.
        sender.send(shown({0, 0, 30, 10}, {0, 0, 30, 10}));
        QCOMPARE(second.calls.size(), 2);
        QCOMPARE(first.calls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNativeVideoGeometry)
#include "tst_native_video_geometry.moc"
