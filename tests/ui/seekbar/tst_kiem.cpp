// The sword seek bar's geometry, its painter (sampled pixels of painted images) and the hand-made glow blur.

#include "ui/seekbar/kiem_geometry.h"
#include "ui/seekbar/kiem_glow.h"
#include "ui/seekbar/kiem_painter.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace tavirelo::ui;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Starts from a transparent image, so any alpha found later was put there by the painter. One unit
// of the painter's size is one pixel.
QImage painted(const KiemPainter& painter, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    return image;
}

// The most opaque pixel of column x between rows from and to (inclusive).
QColor strongestInColumn(const QImage& image, int x, int from, int to) {
    QColor best(Qt::transparent);
    for (int y = from; y <= to; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() > best.alpha()) best = c;
    }
    return best;
}

// Compares each channel on its own and ignores alpha; callers check that separately.
bool sameColour(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Skips pixels with an alpha of 200 or less, so faint glow and soft edges do not count as a match.
// The area has to lie within the image.
bool anyPixelNear(const QImage& image, QRect area, QColor colour, int tolerance) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && sameColour(c, colour, tolerance)) return true;
        }
    }
    return false;
}

}  // namespace

class TestKiem : public QObject {
    Q_OBJECT

private slots:
    // The rows follow 3.4 times the height, kept within 46..90: 22 gives 74.8, 10 would give 34
    // and is raised to 46, 30 would give 102 and is cut to 90. 13.53 lies just above the floor, at
    // 46.002.
    void hiltIsClampedToItsRange_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("hilt");
        QTest::newRow("20") << 20.0 << 68.0;
        QTest::newRow("22") << 22.0 << 74.8;
        QTest::newRow("10 (floor)") << 10.0 << 46.0;
        QTest::newRow("13.53") << 13.53 << 46.002;
        QTest::newRow("30 (ceiling)") << 30.0 << 90.0;
    }
    void hiltIsClampedToItsRange() {
        QFETCH(double, h);
        QFETCH(double, hilt);
        QVERIFY2(std::abs(kiemHilt(h) - hilt) < 1e-9, qPrintable(QString::number(kiemHilt(h), 'g', 17)));
    }

    void fractionMapsPositionsOverTheBlade_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("fraction");
        // 74.8 at this height, so the blade of a bar 400 wide measures 325.2 and its middle lies
        // at 74.8 + 162.6 = 237.4.
        const double H = kiemHilt(22);
        QTest::newRow("start of the blade") << H << 400.0 << 0.0;
        QTest::newRow("tip") << 400.0 << 400.0 << 1.0;
        QTest::newRow("over the hilt") << 0.0 << 400.0 << 0.0;
        QTest::newRow("past the tip") << 500.0 << 400.0 << 1.0;
        QTest::newRow("middle") << H + (400 - H) / 2 << 400.0 << 0.5;
        // The bar ends at 60, before the hilt does at 74.8. Dividing by that negative length would
        // give (70 - 74.8) / (60 - 74.8) = 0.32, so the case needs its own answer of 0.
        QTest::newRow("blade shorter than the hilt") << 70.0 << 60.0 << 0.0;
    }
    void fractionMapsPositionsOverTheBlade() {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(double, fraction);
        QCOMPARE(kiemFraction(x, width, 22), fraction);
    }

    void shortBladeGivesZeroEverywhereAndXInvertsFraction() {
        for (double x : {0.0, 30.0, 60.0, 100.0}) QCOMPARE(kiemFraction(x, 60, 20), 0.0);
        // There and back again: 0.25 lies at 68 + 0.25 * 732 = 251, and (251 - 68) / 732 is 0.25.
        for (double f : {0.0, 0.25, 0.8, 1.0}) QCOMPARE(kiemFraction(kiemX(f, 800, 20), 800, 20), f);
        QCOMPARE(kiemX(0, 800, 20), 68.0);
        QCOMPARE(kiemX(1, 800, 20), 800.0);
    }

    void clampTreatsNotANumberAsZero() {
        // Every ordered comparison with not-a-number is false, so a clamp that only tested its two
        // bounds would let it through.
        QCOMPARE(kiemClamp(kNaN), 0.0);
        QCOMPARE(kiemClamp(-0.2), 0.0);
        QCOMPARE(kiemClamp(1.5), 1.0);
        QCOMPARE(kiemClamp(0.3), 0.3);
    }

    void bladeTapersToThePoint() {
        const KiemBlade b = KiemBlade::of(400, 22);
        QCOMPARE(b.halfThicknessAt(b.H), b.d);
        QVERIFY(std::abs(b.halfThicknessAt(b.T) - b.e) < 1e-9);
        QCOMPARE(b.halfThicknessAt(b.W), 0.0);
        // Rules out a blade that keeps its full thickness until shortly before the point.
        QVERIFY(b.halfThicknessAt(b.H + b.L / 2) < b.d);
    }

    // The painter gets a played and a buffered part, so the empty image can only come from the
    // width. Not even the hilt is drawn.
    void shortBarPaintsNothing() {
        // 100 wide: a blade of 25.2 is below 30.
        const QImage image = painted(KiemPainter(0.5, 0.7, 0.3), QSize(100, 22));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) QCOMPARE(image.pixelColor(x, y).alpha(), 0);
        }
    }

    // Nothing played (not a number, negative, 0): no glow, no played part, no spark, the outline at 60 % of gold.
    void unplayedBarDimsTheOutline_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("not a number") << kNaN;
        QTest::newRow("negative") << -0.3;
        QTest::newRow("zero") << 0.0;
    }
    // The same bar is also painted with a value of 0.5. It serves as the counterpart: where the
    // unplayed bar must show less, the played one proves that the sampled pixels would show the
    // difference.
    void unplayedBarDimsTheOutline() {
        QFETCH(double, value);
        const QSize size(800, 100);
        const KiemBlade b = KiemBlade::of(size.width(), size.height());
        const QImage image = painted(KiemPainter(value, 0, 0.25), size);
        const QImage played = painted(KiemPainter(0.5, 0, 0.25), size);
        // Just above the blade's upper edge, where only the outer half of the outline's stroke lies.
        const int x = int(b.H + b.L * 0.3);
        // Rounded down, so that the rows edge - 3 to edge - 1 lie wholly above the blade's edge.
        const int edge = int(std::floor(b.c - b.halfThicknessAt(x)));
        const QColor outline = strongestInColumn(image, x, edge - 3, edge - 1);
        // 60 % of 255 is 153; the 2 allows for rounding.
        QVERIFY2(std::abs(outline.alpha() - 153) <= 2, qPrintable(QString::number(outline.alpha())));
        // The dimming may touch alpha alone: pixelColor() takes the premultiplication out again,
        // so the gold itself has to come back unchanged.
        QVERIFY(sameColour(outline, QColor(0xE9, 0xC0, 0x4F), 2));
        QCOMPARE(strongestInColumn(played, x, edge - 3, edge - 1).alpha(), 255);
        // No played gradient inside the blade, no glow above it, no spark anywhere on the blade.
        const int afterGuard = int(b.H + 0.2 * b.h);
        QVERIFY(!anyPixelNear(image, QRect(afterGuard, int(b.c) - 2, int(b.W) - afterGuard, 4), QColor(0x2F, 0xD1, 0x8B), 40));
        QCOMPARE(image.pixelColor(int(b.H + b.L * 0.25), 2).alpha(), 0);
        QVERIFY(played.pixelColor(int(b.H + b.L * 0.25), 2).alpha() > 0);  // the glow of a played bar
        QVERIFY(!anyPixelNear(image, QRect(afterGuard, 0, int(b.W) - afterGuard, size.height()), Qt::white, 8));
    }

    void valueAboveOnePaintsAsOne() {
        const QSize size(600, 22);
        // The caller clamps here; the painter itself is not handed a value above 1.
        QCOMPARE(painted(KiemPainter(kiemClamp(1.5), 0, 0.4), size), painted(KiemPainter(1, 0, 0.4), size));
    }

    void bufferedPartShowsOnlyBeyondThePlayedPart() {
        const QSize size(800, 40);
        const KiemBlade b = KiemBlade::of(size.width(), size.height());
        const QImage none = painted(KiemPainter(0, 0, 0), size);
        // Nothing is played in this image or in the one before, so the buffered half is their only
        // difference. The points sampled below lie at a quarter and at three quarters of the
        // blade, one on each side of its end.
        const QImage buffered = painted(KiemPainter(0, 0.5, 0), size);
        const QImage under = painted(KiemPainter(0.6, 0.4, 0), size);
        const QImage over = painted(KiemPainter(0.6, 0, 0), size);
        // Between notches, below the ridge and the upper-half highlight.
        const QPoint inside(int(b.H + b.L * 0.25), int(b.c + 2));
        const QPoint beyond(int(b.H + b.L * 0.75), int(b.c + 2));
        QVERIFY(none.pixelColor(inside) != buffered.pixelColor(inside));
        QCOMPARE(none.pixelColor(beyond), buffered.pixelColor(beyond));
        QCOMPARE(under, over);  // buffered below played is hidden under it
    }

    // The sheen enters at the hilt as the phase leaves 0 and has left past the play position at 1; the spark's
    // pulse is the same at both ends.
    void sheenIsOutsideThePlayedPartAtBothEndsOfTheCycle() {
        const QSize size(900, 22);
        const QImage start = painted(KiemPainter(0.7, 0.9, 0), size);
        // Whole images are compared, so the cycle can start again without a visible jump. The
        // half-way phase below shows that the phase does change the picture.
        QCOMPARE(painted(KiemPainter(0.7, 0.9, 1), size), start);
        QVERIFY(painted(KiemPainter(0.7, 0.9, 0.5), size) != start);
    }

    // Each row differs from the painter 0.5, 0.6, 0.1 in one number at most, so a number left out
    // of the comparison fails its own row.
    void repaintsOnlyWhenANumberChanges_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("buffered");
        QTest::addColumn<double>("phase");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same") << 0.5 << 0.6 << 0.1 << false;
        QTest::newRow("value") << 0.51 << 0.6 << 0.1 << true;
        QTest::newRow("buffered") << 0.5 << 0.7 << 0.1 << true;
        QTest::newRow("phase") << 0.5 << 0.6 << 0.2 << true;
        QTest::newRow("not a number") << kNaN << 0.6 << 0.1 << true;
    }
    void repaintsOnlyWhenANumberChanges() {
        QFETCH(double, value);
        QFETCH(double, buffered);
        QFETCH(double, phase);
        QFETCH(bool, repaint);
        // The new painter is asked and the earlier one is the argument.
        QCOMPARE(KiemPainter(value, buffered, phase).shouldRepaint(KiemPainter(0.5, 0.6, 0.1)), repaint);
    }

    // The glow of a rectangle: half strength on its edges, symmetric, nothing beyond 3 sigma, the colour kept.
    void glowBlursTheRectangle() {
        const QRectF rect(50, 10, 300, 12);
        const QRectF everywhere(-100, -100, 1000, 1000);
        const BlurredGlow glow = blurredRoundedRect(rect, 4, QColor(0x2F, 0xD1, 0x8B, 128), everywhere);
        // The rectangle grown by 3 * 4 = 12 on every side: 50 - 12 = 38, 10 - 12 = -2, 300 + 24 =
        // 324 and 12 + 24 = 36.
        QCOMPARE(glow.target, QRectF(38, -2, 324, 36));
        // Turns a place on the canvas into a pixel of the glow's image, whose first pixel lies at
        // the target's corner. Right only at one image pixel per unit, so it does not suit the
        // sharper image below.
        const auto alphaAt = [&](double x, double y) {
            return glow.image.pixelColor(int(x - glow.target.x()), int(y - glow.target.y())).alpha();
        };
        const int centre = alphaAt(200, 16);
        // Below the full 128, because the rectangle reaches only 6 above and below its centre
        // line. That is 1.5 sigma, which holds about 87 % of the blur: some 111.
        QVERIFY2(centre > 100 && centre <= 128, qPrintable(QString::number(centre)));
        // The two pixels lie half a unit outside and inside the edge at 50. What the blur takes
        // from the inner one it gives to the outer, so together they make up the centre's alpha.
        QVERIFY(std::abs(alphaAt(49.5, 16) + alphaAt(50.5, 16) - centre) <= 2);  // half on the left edge
        QCOMPARE(alphaAt(60, 16), alphaAt(339, 16));                              // symmetric
        QVERIFY(alphaAt(200, 5) > 0 && alphaAt(200, 5) < centre);                 // spills above
        // The outermost column of the image: the glow has faded out there, so its border leaves no
        // visible cut.
        QCOMPARE(alphaAt(38.5, 16), 0);
        QVERIFY(sameColour(glow.image.pixelColor(int(200 - glow.target.x()), int(16 - glow.target.y())),
                           QColor(0x2F, 0xD1, 0x8B), 3));
        // Twice the device pixels: twice the image, the same place.
        const BlurredGlow sharp = blurredRoundedRect(rect, 4, QColor(0x2F, 0xD1, 0x8B, 128), everywhere, 2);
        QCOMPARE(sharp.image.size(), glow.image.size() * 2);
        QCOMPARE(sharp.target, glow.target);
        // Only what lies on the canvas is made.
        const BlurredGlow onCanvas = blurredRoundedRect(rect, 4, QColor(0x2F, 0xD1, 0x8B, 128), QRectF(0, 0, 400, 22));
        QCOMPARE(onCanvas.target, QRectF(38, 0, 324, 22));
        // The same place on the canvas, (200, 16), in both images: the uncut one starts 2 higher,
        // so its row is 18 and not 16. Cutting must not change the blur that remains.
        QCOMPARE(onCanvas.image.pixelColor(162, 16), glow.image.pixelColor(162, 18));
    }
};

QTEST_MAIN(TestKiem)
#include "tst_kiem.moc"
