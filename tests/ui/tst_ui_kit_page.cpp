// The component pages of the UI kit in a real window: the first half's (1280 × 800) and the views of the
// second half (1280 × 1000, posters from the local stand-in), saved as screenshots to look at, with a few
// pixels sampled where the kit's colours must show.

#include "app/app_fonts.h"
#include "devserver.h"
#include "screenshot.h"
#include "ui/images/network_images.h"
#include "ui/ui_kit.h"

#include <QtCore/QTemporaryDir>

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

    // Searches the item tree (views create their delegates outside the QObject tree).
    static QQuickItem* findItem(QQuickItem* root, const QString& name) {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name) return child;
            if (QQuickItem* found = findItem(child, name)) return found;
        }
        return nullptr;
    }

    static QQuickItem* find(QQuickView& view, const char* name) {
        auto* item = view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item) qWarning() << "missing" << name;
        return item;
    }

    // Readies `view` with the kit and shows the page tests/ui/<file> at `size`.
    static bool showPage(QQuickView& view, const char* file, QSize size, const QVariantMap& properties = {},
                         const QString& pictureCache = {}) {
        tavirelo::loadAppFonts();
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavirelo::ui::installUiKit(view.engine());
        if (!pictureCache.isEmpty()) tavirelo::ui::installNetworkImages(view.engine(), pictureCache);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setInitialProperties(properties);
        view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/tests/ui/") +
                                           QLatin1String(file)));
        if (view.status() != QQuickView::Ready) return false;
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

private slots:
    void componentPageShowsTheKit() {
        QQuickView view;
        QVERIFY(showPage(view, "UiKitPage.qml", QSize(1280, 800)));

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

    void viewsPageShowsTheSecondHalf() {
        tavirelo::test::DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir cache;
        QQuickView view;
        // The page shows the logo's fallback and a poster whose address fails: their warnings are expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("KxLogoMark\\.qml.*missing\\.webp")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("KxNetworkImage\\.qml.*khong-co-phim-nay\\.jpg")));
        QVERIFY(showPage(view, "UiKitViewsPage.qml", QSize(1280, 1000),
                         {{QStringLiteral("imageBase"), server.httpBase().toString()}}, cache.path()));

        // Every poster of the row settles: five pictures, one fallback for the address that fails.
        QQuickItem* row = find(view, "posterRow");
        QVERIFY(row);
        for (int i = 0; i < 6; ++i) {
            QQuickItem* card = findItem(row, QStringLiteral("poster%1").arg(i));
            QVERIFY(card);
            QQuickItem* picture = findItem(card, QStringLiteral("kx-network-picture"));
            QTRY_VERIFY_WITH_TIMEOUT(picture->property("status").toInt() != 2, 10000);  // not loading
            const bool shouldFail = i >= 4;
            QCOMPARE(findItem(card, QStringLiteral("kx-image-fallback"))->isVisible(), shouldFail);
        }
        QQuickItem* tvPoster = find(view, "focusedTvPoster");
        QVERIFY(tvPoster);
        tvPoster->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tvPoster->property("focused").toBool());
        QTest::qWait(500);  // the focus growth and the pictures' fades settle

        const QImage image = view.grabWindow();
        QVERIFY(!tavirelo::test::saveScreenshot(&view, QStringLiteral("ui_kit_views_page")).isEmpty());

        // The seek bar: the outline of an unplayed bar at 60 % of gold over the page, the played part green.
        QQuickItem* played = find(view, "kiemPlayed");
        QQuickItem* empty = find(view, "kiemEmpty");
        QVERIFY(played && empty);
        const double hilt = 3.4 * 20;
        const QColor glow = colorAt(image, played, {hilt + (played->width() - hilt) * 0.2, played->height() / 2 + 2});
        QVERIFY2(glow.green() > glow.red() + 60, qPrintable(glow.name()));
        const QColor dim = colorAt(image, empty, {74.8 + 4, 22 / 2.0 - 0.27 * 22 - 0.4});
        const QColor full = colorAt(image, played, {68 + 4, 20 / 2.0 - 0.27 * 20 - 0.4});
        QVERIFY2(dim.red() < full.red(), qPrintable(dim.name() + " " + full.name()));
    }
};

QTEST_MAIN(TestUiKitPage)
#include "tst_ui_kit_page.moc"
