// Screenshots of the genres page: desktop with the ranking card beside the results, a narrower desktop
// window with the card under the pager, and the phone layout.

#include "genres_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::GenresStand;

class TestGenresScreenGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void layouts_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("atTheEnd");  // the pager with the ranking card under it
        QTest::newRow("desktop") << QSize(1300, 900) << u"genres_desktop"_s << false;
        QTest::newRow("narrow") << QSize(1000, 1000) << u"genres_narrow"_s << true;
        QTest::newRow("phone") << QSize(700, 1200) << u"genres_phone"_s << false;
    }
    void layouts() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(bool, atTheEnd);
        GenresStand stand;
        stand.open(u"/the-loai?the-loai=huyen-huyen&trang-thai=2"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.count() > 0);
        QTRY_VERIFY(!stand.loading());
        if (size.width() >= 720) QTRY_COMPARE(stand.countNamed(u"ranking-row"_s), 6);
        if (atTheEnd) stand.scrollToEnd();
        QTest::qWait(1500);  // the posters and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestGenresScreenGui)
#include "tst_genres_screen_gui.moc"
