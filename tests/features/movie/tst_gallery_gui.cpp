// Screenshots of the gallery in the routed application with the stand-in's pictures: the desktop viewer on a
// banner, the same image turned and zoomed to 2.0x, the phone viewer and the TV gallery on a poster; none may
// log a QML warning.

#include "gallery_stand.h"
#include "qml_warnings.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::GalleryStand;

class TestGalleryGui : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

    // Waits until every shown picture has loaded, then for the fonts to settle.
    static void settle(GalleryStand& stand) {
        QTRY_VERIFY_WITH_TIMEOUT(stand.shownCount(u"kx-network-placeholder"_s) == 0, 10000);
        QTest::qWait(500);
    }

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void desktop() {
        GalleryStand stand;
        stand.titles.insert(GalleryStand::kAlias,
                            test::titleWithImages(u"Tiên Nghịch"_s, test::standInImages(stand.server(), 6)));
        stand.openAt(Routes::movieGallery(GalleryStand::kAlias, 1), {1280, 800});
        QTRY_COMPARE(stand.state()->status(), u"ready"_s);
        settle(stand);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"gallery_desktop"_s).isEmpty());

        stand.key(Qt::Key_R);
        stand.state()->setScaleAt(1, 2.0);
        settle(stand);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"gallery_zoomed"_s).isEmpty());
    }

    void phone() {
        GalleryStand stand(layout::DeviceKind::handheld);
        stand.titles.insert(GalleryStand::kAlias,
                            test::titleWithImages(u"Tiên Nghịch"_s, test::standInImages(stand.server(), 6)));
        stand.openAt(Routes::movieGallery(GalleryStand::kAlias), {400, 860});
        QTRY_COMPARE(stand.state()->status(), u"ready"_s);
        settle(stand);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"gallery_phone"_s).isEmpty());
    }

    void tv() {
        GalleryStand stand(layout::DeviceKind::tv);
        stand.titles.insert(GalleryStand::kAlias,
                            test::titleWithImages(u"Tiên Nghịch"_s, test::standInImages(stand.server(), 6)));
        stand.openAt(Routes::movieGallery(GalleryStand::kAlias), {1280, 720});
        QTRY_COMPARE(stand.state()->status(), u"ready"_s);
        settle(stand);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv_gallery"_s).isEmpty());
    }
};

QTEST_MAIN(TestGalleryGui)
#include "tst_gallery_gui.moc"
