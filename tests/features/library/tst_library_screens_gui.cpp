// Screenshots of the favourites page (desktop, and empty) and the history page (desktop and phone).

#include "library_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::LibraryStand;

// Runs one body over four data rows, each giving a location, a window size, the item to wait for
// and the picture's name. Each row builds its own stand, so no state passes from one to the next.
// The picture is taken only after the awaited item is found, which keeps a page still loading out
// of it.
class TestLibraryScreensGui : public QObject {
    Q_OBJECT

private slots:
    void pages_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("favourites") << u"/yeu-thich"_s << QSize(1300, 900) << false << u"favorite-cell"_s << u"favorites_desktop"_s;
        QTest::newRow("no favourites") << u"/yeu-thich"_s << QSize(1300, 900) << true << u"favorites-empty"_s << u"favorites_empty"_s;
        QTest::newRow("history") << u"/lich-su-xem"_s << QSize(1300, 900) << false << u"history-row"_s << u"history_desktop"_s;
        QTest::newRow("history, phone") << u"/lich-su-xem"_s << QSize(420, 860) << false << u"history-row"_s << u"history_phone"_s;
    }
    void pages() {
        QFETCH(QString, location);
        QFETCH(QSize, size);
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        LibraryStand stand;
        // Comes before openAs so that the page's first read can already meet the empty list.
        if (empty) stand.serveFavorites({});
        stand.openAs(DevServer::longHistoryUserId, location, size);
        QTRY_VERIFY(stand.find(shown));
        QTest::qWait(1500);  // the posters and fonts settle
        // An empty result fails the row.
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestLibraryScreensGui)
#include "tst_library_screens_gui.moc"
