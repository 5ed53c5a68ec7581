// Where a TV row scrolls to keep its focused card clear of the edges, and which card of the next row a
// vertical move lands on.

#include "features/home/tv/tv_focus_utils.h"

#include <QtTest/QtTest>

using namespace tavirelo::home;

using Rects = QList<std::pair<int, QRectF>>;

class TestTvFocusUtils : public QObject {
    Q_OBJECT

private slots:
    // Poster rows: padding 48, cards 180 wide, 22 apart, in a view 1000 wide of a row that scrolls to 1500.
    void rowScrollTarget_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("maxExtent");
        QTest::addColumn<double>("target");
        QTest::newRow("first card at the start: stays") << 0 << 0.0 << 1500.0 << 0.0;
        QTest::newRow("fully inside: stays") << 2 << 0.0 << 1500.0 << 0.0;
        // Card 4 ends at 48 + 4 × 202 + 180 = 1036: 84 past 1000 − 48.
        QTest::newRow("past the right edge: ends 48 inside") << 4 << 0.0 << 1500.0 << 84.0;
        // Card 3 starts at 654: 30 short of 48 inside when the row stands at 624.
        QTest::newRow("within 48 of the left edge: back by the shortfall") << 3 << 624.0 << 1500.0 << 606.0;
        QTest::newRow("first card after scrolling: back to 0") << 0 << 300.0 << 1500.0 << 0.0;
        QTest::newRow("beyond the end: clamped") << 9 << 0.0 << 700.0 << 700.0;
        QTest::newRow("no room to scroll: 0") << 4 << 0.0 << -20.0 << 0.0;
        QTest::newRow("exactly 48 inside: stays") << 3 << 606.0 << 1500.0 << 606.0;
    }
    void rowScrollTarget() {
        QFETCH(int, index);
        QFETCH(double, pixels);
        QFETCH(double, maxExtent);
        QFETCH(double, target);
        QCOMPARE(tvRowScrollTarget(index, pixels, 202, 180, 48, maxExtent, 1000), target);
    }

    void nearestByCenter_data() {
        QTest::addColumn<Rects>("rects");
        QTest::addColumn<double>("x");
        QTest::addColumn<std::optional<int>>("nearest");
        const QRectF at0(0, 0, 100, 50);    // centre 50
        const QRectF at1(120, 0, 100, 50);  // centre 170
        QTest::newRow("none") << Rects{} << 10.0 << std::optional<int>();
        QTest::newRow("nearer centre") << Rects{{0, at0}, {1, at1}} << 140.0 << std::optional<int>(1);
        QTest::newRow("tie: the lower index") << Rects{{0, at0}, {1, at1}} << 110.0 << std::optional<int>(0);
        QTest::newRow("tie in reverse order: the lower index")
            << Rects{{1, at1}, {0, at0}} << 110.0 << std::optional<int>(0);
        QTest::newRow("within 0.01 is a tie") << Rects{{1, at1}, {0, at0}} << 110.004 << std::optional<int>(0);
        QTest::newRow("beyond 0.01 is not") << Rects{{0, at0}, {1, at1}} << 110.02 << std::optional<int>(1);
    }
    void nearestByCenter() {
        QFETCH(Rects, rects);
        QFETCH(double, x);
        QFETCH(std::optional<int>, nearest);
        QCOMPARE(tvNearestByCenter(rects, x), nearest);
    }
};

QTEST_MAIN(TestTvFocusUtils)
#include "tst_tv_focus_utils.moc"
