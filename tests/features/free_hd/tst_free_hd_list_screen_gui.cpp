// Screenshots of the free list: the desktop layout with the search beside the title, a desktop window just
// under 760 px with the search under it, and the phone layout with its growing list.

#include "free_hd_list_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdListStand;

class TestFreeHdListScreenGui : public QObject {
    Q_OBJECT

private slots:
    void layouts_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << QSize(1400, 900) << u"free_list_desktop"_s << false;
        QTest::newRow("narrow") << QSize(759, 1000) << u"free_list_narrow"_s << false;
        QTest::newRow("phone") << QSize(400, 860) << u"free_list_phone"_s << true;
    }
    void layouts() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(bool, phone);
        FreeHdListStand stand(phone ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.openList(size);
        QTRY_COMPARE(stand.count(), 24);
        QTRY_VERIFY(!stand.busy());
        QTest::qWait(1500);  // the posters and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
        // Every episode tag keeps its whole text ("120/120 tập"), beside "Hoàn tất" or under it, never over it.
        for (QQuickItem* tag : test::visibleNamedItems(stand.view->rootObject(), u"free-hd-episode-tag"_s)) {
            QQuickItem* text = tag->childItems().value(0);
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(text->property("text").toString()));
            if (QQuickItem* done = test::findVisibleItem(tag->parentItem(), u"free-hd-done"_s))
                QVERIFY(!tag->mapRectToScene(tag->boundingRect()).intersects(done->mapRectToScene(done->boundingRect())));
        }
    }
};

QTEST_MAIN(TestFreeHdListScreenGui)
#include "tst_free_hd_list_screen_gui.moc"
