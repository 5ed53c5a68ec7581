// The icon texts follow the stroke table, and drawing one tints every painted pixel in the one colour.

#include "ui/icons/kx_icon_image_provider.h"
#include "ui/icons/kx_icons.h"

#include <QtGui/QGuiApplication>
#include <QtSvg/QSvgRenderer>
#include <QtTest/QtTest>

using namespace tavirelo::ui;

namespace {

// Checks the icons' SVG texts and the images drawn from them. A helper builds the expected opening
// tag from cap, join and width, a data table pairs icon names with such tags, and the matching
// test runs once per row. The filled icons and the size of the key set have tests of their own.
// The last tests look at single pixels, first from the tint renderer and then from the image
// provider, which takes colour and SVG packed into one id.
enum Caps { RoundCaps, ButtCaps };
enum Joins { MitreJoins, RoundJoins };

// The opening tag every stroked icon starts with, attribute for attribute.
QString strokeHeader(Caps caps, Joins joins, const char* width) {
    QString header = QStringLiteral("<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"%1\"")
                         .arg(QLatin1String(width));
    // Butt caps and mitre joins are the SVG defaults, so they add no attribute. ButtCaps with
    // RoundJoins and "2.0" gives stroke-width="2.0" followed directly by stroke-linejoin="round".
    // The order matters because the test compares the text from its start.
    if (caps == RoundCaps) header += QStringLiteral(" stroke-linecap=\"round\"");
    if (joins == RoundJoins) header += QStringLiteral(" stroke-linejoin=\"round\"");
    return header + QStringLiteral(" xmlns=\"http://www.w3.org/2000/svg\">");
}

}  // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void strokedIconsFollowTheTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("header");
        // The icon name is also the row's tag, so a failure says which icon it was. The width is
        // passed as text and matched literally: "2" would not equal "2.0".
        const auto row = [](const char* name, Caps caps, Joins joins, const char* width = "2.0") {
            QTest::newRow(name) << QString::fromLatin1(name) << strokeHeader(caps, joins, width);
        };
        for (const char* name : {"home", "heart", "comment", "crown", "thumbUp"}) row(name, ButtCaps, RoundJoins);
        for (const char* name : {"book", "calendar", "grid", "gem", "kxScreen", "chart", "history", "settings",
                                 "shield", "card", "inbox", "eye", "eyeOff", "openExternal", "refresh", "seekBack",
                                 "seekForward", "volume", "volumeOff", "rotateLeft", "rotateRight", "flipHorizontal",
                                 "flipVertical", "zoomIn", "zoomOut"}) {
            row(name, RoundCaps, RoundJoins);
        }
        for (const char* name : {"search", "download", "user", "bell", "lock", "qr", "wifiOff", "alert", "check",
                                 "close", "back", "chevronLeft", "chevronRight", "fullscreen", "film", "phone", "list", "brightness"}) {
            row(name, RoundCaps, MitreJoins);
        }
        row("signal", RoundCaps, MitreJoins, "2.2");
        row("spinner", RoundCaps, MitreJoins, "2.5");
        row("pause", RoundCaps, MitreJoins, "2.5");
    }
    void strokedIconsFollowTheTable() {
        QFETCH(QString, name);
        QFETCH(QString, header);
        const QString svg = kxIconSvg(name);
        QVERIFY2(svg.startsWith(header), qPrintable(svg.left(200)));
        QVERIFY(svg.endsWith(QStringLiteral("</svg>")));
        QVERIFY(!svg.contains(QLatin1Char('\n')));
        // The checks above look only at the two ends and at line breaks; parsing catches a broken
        // middle.
        QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
    }

    void playIsTheOneFilledTriangle() {
        QCOMPARE(kxIconSvg(QStringLiteral("play")),
                 QStringLiteral("<svg viewBox=\"0 0 24 24\" fill=\"currentColor\" xmlns=\"http://www.w3.org/2000/svg\">"
                                "<path d=\"M7 4L20 12L7 20Z\"/></svg>"));
    }

    // The selected states' heart and thumb: solid shapes in the one colour, no stroke.
    void filledIconsHaveNoStroke_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("heartFilled") << QStringLiteral("heartFilled");
        QTest::newRow("thumbUpFilled") << QStringLiteral("thumbUpFilled");
    }
    void filledIconsHaveNoStroke() {
        QFETCH(QString, name);
        const QString svg = kxIconSvg(name);
        QVERIFY2(svg.startsWith(QStringLiteral("<svg viewBox=\"0 0 24 24\" fill=\"currentColor\" xmlns=\"http://www.w3.org/2000/svg\">")),
                 qPrintable(svg.left(200)));
        // This one search also rules out stroke-width, stroke-linecap and the other stroke
        // attributes.
        QVERIFY(!svg.contains(QStringLiteral("stroke")));
        QVERIFY(!svg.contains(QLatin1Char('\n')));
        QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
    }

    void everyIconIsThereAndNothingElse() {
        // The total has to change together with the icon set. An unknown name gives an empty text,
        // not a substitute icon.
        QCOMPARE(KxIcons().keys().size(), 61);
        QVERIFY(kxIconSvg(QStringLiteral("nope")).isEmpty());
    }

    // Whatever colours the document names, a painted pixel carries only the tint, at its own coverage.
    void tintedIconHoldsOnlyTheGivenColour() {
        // Neither the red nor the green is the tint, so a source colour that leaks through shows
        // up in the channel check.
        const QByteArray multicoloured =
            "<svg viewBox=\"0 0 24 24\" xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"2\" y=\"2\" width=\"10\" height=\"20\" fill=\"#ff0000\"/>"
            "<circle cx=\"17\" cy=\"12\" r=\"5\" fill=\"#00ff00\" opacity=\"0.5\"/></svg>";
        QSvgRenderer renderer(multicoloured);
        const QColor tint(0xA4, 0xAE, 0xA7);
        // 48 pixels for a 24 unit view box makes 2 pixels per unit, which the pixel positions
        // below rely on.
        const QImage image = renderTintedIcon(renderer, QSize(48, 48), tint);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Premultiplied channels: exactly the tint scaled by the pixel's coverage.
                const QRgb pixel = image.pixel(x, y);
                const int alpha = qAlpha(pixel);
                // A fully transparent pixel has no colour to check.
                if (alpha == 0) continue;
                ++painted;
                const auto near = [alpha](int channel, int tintChannel) {
                    // One step of slack allows for rounding. For the tint's red, 164, at alpha 128
                    // the product is 164 * 128 / 255 = 82, so 81 to 83 pass.
                    return qAbs(channel - tintChannel * alpha / 255) <= 1;
                };
                QVERIFY2(near(qRed(pixel), tint.red()) && near(qGreen(pixel), tint.green()) && near(qBlue(pixel), tint.blue()),
                         qPrintable(QString::number(pixel, 16)));
            }
        }
        // Without this a blank image would pass the loop. The rectangle alone covers 20 by 40
        // pixels, 800 in all, so the limit leaves ample room.
        QVERIFY(painted > 400);
        // Pixel (10, 20) is unit (5, 10), within the rectangle's 2 to 12 across and 2 to 22 down.
        QCOMPARE(qAlpha(image.pixel(10, 20)), 255);              // inside the opaque rectangle
        QVERIFY(qAbs(qAlpha(image.pixel(34, 24)) - 128) <= 2);   // the half-transparent circle keeps its coverage
    }

    void providerDrawsTheIdAtTheRequestedSize() {
        KxIconImageProvider provider;
        // The id is the colour as eight hex digits with alpha first, a slash, then the SVG in
        // base64. Here that means opaque FF and the colour E9C04F expected below.
        const QString id = QStringLiteral("FFE9C04F/") + QString::fromLatin1(kxIconSvg(QStringLiteral("play")).toUtf8().toBase64());
        QSize size;
        const QImage image = provider.requestImage(id, &size, QSize(40, 40)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(size, QSize(40, 40));
        QCOMPARE(image.size(), QSize(40, 40));
        // At 40 pixels for 24 units, (18, 20) is unit (10.8, 12), on the triangle's middle line
        // between x 7 and 20. Pixel (36, 4) is unit (21.6, 2.4), beyond the tip and above the top
        // corner.
        QCOMPARE(image.pixelColor(18, 20), QColor(0xE9, 0xC0, 0x4F));  // inside the triangle
        QCOMPARE(image.pixelColor(36, 4).alpha(), 0);                  // outside it
    }

    void providerGivesAnEmptyImageForABadId() {
        KxIconImageProvider provider;
        QSize size;
        // The first id has no slash to split at; the second has one, but Z is not a hex digit.
        for (const QString& id : {QStringLiteral("nonsense"), QStringLiteral("ZZZZZZZZ/PHN2Zz4=")}) {
            const QImage image = provider.requestImage(id, &size, QSize(16, 16));
            // A bad id still gives an image of the requested size, transparent at its centre, not
            // a null one.
            QCOMPARE(image.size(), QSize(16, 16));
            QCOMPARE(image.pixelColor(8, 8).alpha(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
