// The overlays every page shares, in a real window: a toast draws its box behind its text, and a bottom sheet
// narrower than the window darkens the whole window and takes every tap outside it.

#include "app/app_fonts.h"
#include "screenshot.h"
#include "snippet_view.h"

#include <QtQuickTest/QtQuickTest>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

class TestOverlaysGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadAppFonts()); }

    void toastDrawsItsBox() {
        test::SnippetView view(R"(
import QtQuick
import Tavirelo
Rectangle {
    id: page
    function show() { KxDialogs.showSnackBar(page, "Đang tải 1120 tập về dạng .mkv, lần lượt từng tập") }
    color: KxTheme.background
}
)", {.size = {1366, 768}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QVERIFY(QMetaObject::invokeMethod(view.root(), "show"));
        QQuickItem* text = nullptr;
        QTRY_VERIFY((text = view.findShown(u"kx-snack-bar"_s)));
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        const QImage picture = view.window().grabWindow();
        QVERIFY(!test::saveScreenshot(picture, u"toast_box"_s).isEmpty());
        // The box fills the padding around the text: left of it, above it and below it.
        const QRectF box = text->mapRectToScene(text->boundingRect());
        const QColor fill(u"#2a3a2f"_s);
        for (const QPointF at : {QPointF(box.left() - 8, box.center().y()), QPointF(box.center().x(), box.top() - 6),
                                 QPointF(box.center().x(), box.bottom() + 6)})
            QCOMPARE(picture.pixelColor(at.toPoint()), fill);
    }

    // A sheet 640 wide at the bottom of a 1366 wide window, as the external-player and download sheets are.
    void sheetBarrierCoversTheWindow() {
        test::SnippetView view(R"(
import QtQuick
import QtQuick.Controls
Rectangle {
    id: page
    property int taps: 0
    color: "white"
    MouseArea { anchors.fill: parent; onClicked: page.taps += 1 }
    Drawer {
        objectName: "sheet"
        edge: Qt.BottomEdge
        width: parent ? Math.min(parent.width, 640) : 0
        x: parent ? (parent.width - width) / 2 : 0
        height: 240
        modal: true
    }
}
)", {.size = {1366, 768}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        auto* sheet = view.root()->findChild<QObject*>(u"sheet"_s);
        QVERIFY(QMetaObject::invokeMethod(sheet, "open"));
        QTRY_VERIFY(sheet->property("opened").toBool() && sheet->property("position").toDouble() == 1);
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        const QImage picture = view.window().grabWindow();
        QVERIFY(!test::saveScreenshot(picture, u"sheet_barrier"_s).isEmpty());
        // Left and right of the sheet, and above it, the white page is darkened.
        for (const QPoint at : {QPoint(20, 700), QPoint(1346, 700), QPoint(683, 100), QPoint(20, 20)})
            QVERIFY2(picture.pixelColor(at).lightness() < 100, qPrintable(picture.pixelColor(at).name()));
        // A tap beside the sheet closes it and never reaches the page.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, {20, 700});
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(view.root()->property("taps").toInt(), 0);
    }
};

QTEST_MAIN(TestOverlaysGui)
#include "tst_overlays_gui.moc"
