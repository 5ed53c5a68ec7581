// Screenshots of the external-player sheet: an MKV episode, and an HLS episode whose file the server prepares.

#include "external_sheet_stand.h"
#include "screenshot.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using test::ExternalSheetStand;

class TestExternalPlayerSheetGui : public QObject {
    Q_OBJECT

private slots:
    void mkv() {
        ExternalSheetStand t;
        t.setMode("mkv");
        t.open();
        QVERIFY(QTest::qWaitForWindowExposed(&t.view->window()));
        QTRY_VERIFY(t.shown("external-copy"));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&t.view->window(), "external_sheet_mkv").isEmpty());
        // Where the file goes, as this system writes the folder.
        QVERIFY(t.shown("external-download-start")->property("subtitle").toString().contains(
            QDir::toNativeSeparators(t.folder.filePath(QStringLiteral("TAVIRELO")))));
    }

    void preparing() {
        ExternalSheetStand t;
        t.setMode("hls", {QJsonObject{{"state", "dang-ghep"}, {"percent", 40}}});
        t.open();
        QVERIFY(QTest::qWaitForWindowExposed(&t.view->window()));
        QTRY_VERIFY(t.shown("external-prepare-progress"));
        QTRY_COMPARE(t.model()->property("remuxPercent").toInt(), 40);
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&t.view->window(), "external_sheet_preparing").isEmpty());
    }
};

QTEST_MAIN(TestExternalPlayerSheetGui)
#include "tst_external_player_sheet_gui.moc"
