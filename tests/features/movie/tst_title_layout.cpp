// The desktop title page's inline player width: at most 1200, at most the width whose 16:9 height is 60 % of
// the page's height, 64 less than the width it is given, never negative.

#include "features/movie/title_layout.h"

#include <QtTest/QtTest>

#include <limits>

using tavirelo::movie::desktopInlinePlayerWidth;

class TestTitleLayout : public QObject {
    Q_OBJECT
private slots:
    void inlinePlayerWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expected");
        const double unbounded = std::numeric_limits<double>::infinity();
        QTest::newRow("the width less 64") << 1000.0 << 2000.0 << 936.0;
        QTest::newRow("capped at 1200") << 3000.0 << 4000.0 << 1200.0;
        QTest::newRow("exactly 1200") << 1264.0 << 4000.0 << 1200.0;
        // 0.6 × 720 × 16 / 9 = 768: the player's height is 432, 60 % of 720.
        QTest::newRow("60 % of the height") << 1600.0 << 720.0 << 768.0;
        QTest::newRow("unbounded height, infinite") << 900.0 << unbounded << 836.0;
        QTest::newRow("unbounded height, negative") << 3000.0 << -1.0 << 1200.0;
        QTest::newRow("unbounded height, not a number") << 900.0 << std::numeric_limits<double>::quiet_NaN() << 836.0;
        QTest::newRow("no height") << 1000.0 << 0.0 << 0.0;
        QTest::newRow("narrower than 64") << 40.0 << 800.0 << 0.0;
        QTest::newRow("negative width") << -200.0 << 800.0 << 0.0;
    }
    void inlinePlayerWidth() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, expected);
        QCOMPARE(desktopInlinePlayerWidth(width, height), expected);
        QCOMPARE(tavirelo::movie::TitleLayout().desktopInlinePlayerWidth(width, height), expected);
    }
};

QTEST_GUILESS_MAIN(TestTitleLayout)
#include "tst_title_layout.moc"
