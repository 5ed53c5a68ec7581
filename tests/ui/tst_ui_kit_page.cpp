// The component page of the UI kit in a real window at 1280 × 800: saved as a screenshot to look at,
// with a few pixels sampled where the kit's colours must show.

#include "app/app_fonts.h"
#include "screenshot.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

class TestUiKitPage : public QObject {
    Q_OBJECT
private:
    static QColor colorAt(const QImage& image, QQuickItem* item, QPointF local) {
        const QPointF scene = item->mapToScene(local);
        return image.pixelColor(scene.toPoint());
    }

    static QQuickItem* find(QQuickView& view, const char* name) {
        auto* item = view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item) qWarning() << "missing" << name;
        return item;
    }

private slots:
    void componentPageShowsTheKit() {
        tavirelo::loadAppFonts();
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavirelo::ui::installUiKit(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/tests/ui/UiKitPage.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Keyboard focus on the focused-state primary button, as a user tabbing to it would give.
        QQuickItem* focusedButton = find(view, "focusedPrimary");
        QVERIFY(focusedButton);
        QMetaObject::invokeMethod(view.rootObject(), "focusFromKeyboard");
        QTRY_VERIFY(focusedButton->property("focused").toBool());
        QTest::qWait(300);  // colour animations of 120 ms settle

        const QImage image = view.grabWindow();
        QVERIFY(!tavirelo::test::saveScreenshot(&view, QStringLiteral("ui_kit_page")).isEmpty());

        QCOMPARE(image.pixelColor(4, 4), QColor(0x0A, 0x0F, 0x0C));
        QQuickItem* primary = find(view, "primary");
        QQuickItem* disabled = find(view, "disabledPrimary");
        QQuickItem* progress = find(view, "progressHalf");
        QQuickItem* ringed = find(view, "focusedPrimary");
        QVERIFY(primary && disabled && progress && ringed);
        QCOMPARE(colorAt(image, primary, {6, primary->height() / 2}), QColor(0xE9, 0xC0, 0x4F));
        QCOMPARE(colorAt(image, disabled, {6, disabled->height() / 2}), QColor(0x2A, 0x3A, 0x2F));
        QCOMPARE(colorAt(image, progress, {progress->width() * 0.25, progress->height() / 2}), QColor(0xE9, 0xC0, 0x4F));
        QCOMPARE(colorAt(image, progress, {progress->width() * 0.75, progress->height() / 2}), QColor(0x2A, 0x3A, 0x2F));
        // The ring: 3 px of gold starting 2 px outside the button's left edge.
        QCOMPARE(colorAt(image, ringed, {-3.5, ringed->height() / 2}), QColor(0xE9, 0xC0, 0x4F));
        QCOMPARE(colorAt(image, ringed, {-1, ringed->height() / 2}), QColor(0x0A, 0x0F, 0x0C));
    }
};

QTEST_MAIN(TestUiKitPage)
#include "tst_ui_kit_page.moc"
