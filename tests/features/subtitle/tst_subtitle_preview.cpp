// The preview's geometry: the letterboxed video, the renderer's sizes and margins on screen, the box, the
// outline ring, the em factors of the fonts and the colour texts.

#include "features/subtitle/subtitle_preview.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace tavirelo::subtitle;
using namespace Qt::StringLiterals;

// Feeds styles, viewport sizes, font names and colour texts to the preview's free functions and
// compares the plain values they return, so no window is opened. The test functions with a table
// fetch their columns by name from the _data function beside them. The geometry builds up in
// steps: the 16:9 video rectangle first, then sizes and margins that depend on its height, width
// and bars. This declaration lets SubtitlePreviewMetrics be a table column.
Q_DECLARE_METATYPE(tavirelo::subtitle::SubtitlePreviewMetrics)

namespace {

// Starts from a default-constructed style, so a table row names just the fields it changes and the
// rest follow the defaults.
SubtitleStyle defaultWith(const std::function<void(SubtitleStyle&)>& change) {
    SubtitleStyle style;
    change(style);
    return style;
}

}  // namespace

class TestSubtitlePreview : public QObject {
    Q_OBJECT

private slots:
    void videoRect_data() {
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<QRectF>("video");
        QTest::newRow("1920x1080") << QSizeF(1920, 1080) << QRectF(0, 0, 1920, 1080);
        // At full width a 16:9 picture is 1080 high, which leaves 120 of 1200 and puts 60 above
        // it.
        QTest::newRow("1920x1200, bars above and below") << QSizeF(1920, 1200) << QRectF(0, 60, 1920, 1080);
        // Here the height is the limit: 1080 gives a width of 1920, and the spare 640 is split
        // into 320 on each side.
        QTest::newRow("2560x1080, bars at the sides") << QSizeF(2560, 1080) << QRectF(320, 0, 1920, 1080);
        // An empty viewport comes back as it is, 800 wide and 0 high; a 16:9 fit would have given
        // a width of 0.
        QTest::newRow("no height") << QSizeF(800, 0) << QRectF(0, 0, 800, 0);
    }
    void videoRect() {
        QFETCH(QSizeF, viewport);
        QFETCH(QRectF, video);
        QCOMPARE(subtitleVideoRect(viewport), video);
    }

    void metrics_data() {
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<SubtitlePreviewMetrics>("metrics");
        // 72 is the size on a 1080 high video, and 2048 / 2818 is the factor that emScale expects
        // for the default family.
        const double lineFont = 72 * 2048.0 / 2818;
        QTest::newRow("default at 1920x1080")
            << SubtitleStyle() << QSizeF(1920, 1080) << SubtitlePreviewMetrics{lineFont, 3, 118.8, 0, 0, 0};
        // The margin counts from the bottom of the window, so the 60 px bar is added to the
        // video's own: 118.8 + 60 = 178.8.
        QTest::newRow("1920x1200 adds the bar")
            << SubtitleStyle() << QSizeF(1920, 1200) << SubtitlePreviewMetrics{lineFont, 3, 178.8, 0, 0, 0};
        // The shift is a percentage of the video's width, not the window's: 40 % of 1920 is 768,
        // where 2560 would give 1024.
        QTest::newRow("2560x1080, right at 40")
            << defaultWith([](auto& s) { s.positionX = 40; }) << QSizeF(2560, 1080)
            << SubtitlePreviewMetrics{lineFont, 3, 118.8, 768, 0, 0};
        // At 540 high the scale is one half: the size goes from 40 to 20 and the outline from 6 to
        // 3. The bottom margin is 50 % of the 540 itself, 270.
        QTest::newRow("half size window")
            << defaultWith([](auto& s) { s.fontFamily = u"Arial"_s; s.fontSize = 40; s.outlineWidth = 6; s.positionY = 50; })
            << QSizeF(960, 540) << SubtitlePreviewMetrics{20 * 2048.0 / 2288, 3, 270, 0, 0, 0};
        // With a box, the outline and the padding are both 4 and the style's outline width of 25
        // has no effect.
        QTest::newRow("a box, whatever the outline")
            << defaultWith([](auto& s) { s.backgroundOpacity = 0.5; s.outlineWidth = 25; }) << QSizeF(1920, 1080)
            << SubtitlePreviewMetrics{lineFont, 4, 118.8, 0, 0.5, 4};
        // The size of 300 is cut to 100 and the position of -20 is raised to 0 before anything is
        // scaled.
        QTest::newRow("out of range is normalised first")
            << defaultWith([](auto& s) { s.fontSize = 300; s.positionY = -20; }) << QSizeF(1920, 1080)
            << SubtitlePreviewMetrics{100 * 2048.0 / 2818, 3, 0, 0, 0, 0};
    }
    void metrics() {
        QFETCH(SubtitleStyle, style);
        QFETCH(QSizeF, viewport);
        QFETCH(SubtitlePreviewMetrics, metrics);
        const SubtitlePreviewMetrics got = subtitlePreviewMetrics(style, viewport);
        // Font size and bottom margin come out of products with rounding errors, so they get an
        // absolute tolerance, and a failure prints the computed value.
        QVERIFY2(std::abs(got.fontPx - metrics.fontPx) < 1e-9, qPrintable(QString::number(got.fontPx)));
        QCOMPARE(got.outlinePx, metrics.outlinePx);
        QVERIFY2(std::abs(got.bottom - metrics.bottom) < 1e-9, qPrintable(QString::number(got.bottom)));
        QCOMPARE(got.dx, metrics.dx);
        QCOMPARE(got.boxOpacity, metrics.boxOpacity);
        QCOMPARE(got.boxPad, metrics.boxPad);
    }

    void defaultFontAt1080() {
        QCOMPARE(std::round(subtitlePreviewMetrics(SubtitleStyle(), {1920, 1080}).fontPx * 100) / 100, 52.33);
    }

    void emScale_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("factor");
        QTest::newRow("default family") << u"UVN La Xanh"_s << 0.7267565649396736;
        // The family is matched without regard to letter case or outer spaces.
        QTest::newRow("capitals and spaces") << u"  TIMES NEW ROMAN "_s << 0.9029982363315696;
        QTest::newRow("trebuchet") << u"Trebuchet MS"_s << 0.8612279226240538;
        // A family outside the table falls back to 0.87.
        QTest::newRow("unlisted") << u"Comic Neue"_s << 0.87;
    }
    void emScale() {
        QFETCH(QString, family);
        QFETCH(double, factor);
        QCOMPARE(assEmScale(family), factor);
    }

    void outlineRing() {
        QVERIFY(subtitleOutlineShadows(u"#000000"_s, 0).isEmpty());
        QVERIFY(subtitleOutlineShadows(u"#000000"_s, -1).isEmpty());
        const QList<SubtitleTextShadow> ring = subtitleOutlineShadows(u"#3A3A3A"_s, 3);
        // Sixteen copies of the text stand 22.5° apart on a circle of the outline's width. Index 0
        // is to the right, 4 is a quarter turn on, below the text, and 8 is to the left.
        QCOMPARE(ring.size(), 16);
        for (const SubtitleTextShadow& shadow : ring) {
            QVERIFY(std::abs(std::hypot(shadow.offset.x(), shadow.offset.y()) - 3) < 1e-9);
            QCOMPARE(shadow.color, QColor(0x3A, 0x3A, 0x3A));
        }
        QCOMPARE(ring.at(0).offset, QPointF(3, 0));
        QVERIFY(std::abs(ring.at(4).offset.y() - 3) < 1e-9);
        QVERIFY(std::abs(ring.at(8).offset.x() + 3) < 1e-9);
    }

    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("#FFE45C") << u"#FFE45C"_s << QColor(0xFF, 0xE4, 0x5C);
        QTest::newRow("no hash") << u"0a2a4a"_s << QColor(0x0A, 0x2A, 0x4A);
        // With eight digits the first two are dropped and do not become transparency: AB123456
        // gives 123456, still fully opaque.
        QTest::newRow("low 24 bits") << u"#AB123456"_s << QColor(0x12, 0x34, 0x56);
        QTest::newRow("not hexadecimal") << u"#GG0000"_s << QColor(Qt::white);
        QTest::newRow("empty") << QString() << QColor(Qt::white);
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(subtitleColor(text), color);
        QCOMPARE(subtitleColor(text).alpha(), 255);
    }

    void fixedStyleWhereTheEpisodeCannotBeRestyled() {
        const SubtitleStyle mine = defaultWith([](auto& s) { s.fontSize = 30; s.color = u"#7FD3FF"_s; s.show = false; });
        QCOMPARE(effectivePreviewStyle(mine, true), mine);
        // Where restyling is not possible, the size and colour go back to the defaults, but the
        // viewer's choice to hide subtitles is kept.
        QCOMPARE(effectivePreviewStyle(mine, false), defaultWith([](auto& s) { s.show = false; }));
    }
};

QTEST_GUILESS_MAIN(TestSubtitlePreview)
#include "tst_subtitle_preview.moc"
