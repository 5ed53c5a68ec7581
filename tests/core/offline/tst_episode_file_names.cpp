// The names a downloaded episode gets: the service's file name cut to a safe stem, then the record's id.

#include "core/offline/download_task.h"

#include <QtTest/QtTest>

using namespace tavirelo::offline;

class TestEpisodeFileNames : public QObject {
    Q_OBJECT

private slots:
    void namesAreStems_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("stem");
        QTest::newRow("Vietnamese") << "Tập 1: Mở đầu.mp4" << "T-p-1-M-u";
        QTest::newRow("folder and dots") << "phim/tap-01.final.mkv" << "tap-01.final";
        QTest::newRow("empty") << "" << "tap";
        QTest::newRow("parent folders") << "..\\..\\x.mkv" << "x";
        QTest::newRow("device name") << "CON" << "CON";
        QTest::newRow("hidden") << ".mkv" << ".mkv";
        QTest::newRow("long") << QString(150, u'a') + ".mkv" << QString(100, u'a');
    }
    void namesAreStems() {
        QFETCH(QString, service);
        QFETCH(QString, stem);
        QCOMPARE(fileStem(service), stem);
        const QString name = episodeFileName(service, QStringLiteral("e1_1080p"));
        QVERIFY2(name.startsWith(stem + u'-') && name.endsWith(u".mkv") && name.size() == stem.size() + 13, qPrintable(name));
    }

    // A name Windows would open as a device never reaches the disk: the part before the first dot decides.
    void deviceNamesAreKeptOff() {
        const QString name = episodeFileName(QStringLiteral("nul.tar.gz"), QStringLiteral("e1_1080p"));
        QVERIFY2(name.startsWith(u"_nul.tar-") && name.endsWith(u".mkv"), qPrintable(name));
        QVERIFY(!episodeFileName(QStringLiteral("CON"), QStringLiteral("e1_1080p")).startsWith(u'_'));  // "CON-…" is no device
    }
};

QTEST_GUILESS_MAIN(TestEpisodeFileNames)
#include "tst_episode_file_names.moc"
