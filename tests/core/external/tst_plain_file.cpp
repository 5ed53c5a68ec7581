// File names, sizes and the per-episode partial file of the plain MKV download.

#include "core/external/plain_file.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::external;

// Checks the naming, size text and resume rules with real files in temporary folders. Qt Test
// pairs safeNames and sizes with the _data slot of the same name and runs each once per row.
class TestPlainFile : public QObject {
    Q_OBJECT

private slots:
    void safeNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("reserved characters") << "Tên/phim: tập 1?" << "Tên phim tập 1.mkv";
        QTest::newRow("controls and quotes") << "A\tB\x01\"C\x7f<>|*\\" << "A B C.mkv";
        QTest::newRow("dots only") << "..." << "TAVIRELO.mkv";
        QTest::newRow("trailing dots and blanks") << "Phim. . " << "Phim.mkv";
        QTest::newRow("device") << "CON" << "_CON.mkv";
        QTest::newRow("device before a dot") << "con.x" << "_con.x.mkv";
        QTest::newRow("device number") << "Lpt9" << "_Lpt9.mkv";
        QTest::newRow("not a device") << "console" << "console.mkv";
        QTest::newRow("long") << QString(200, u'a') << QString(120, u'a') + ".mkv";
        // The 120-unit cut falls right after a blank, which must then be dropped too, so 119
        // letters remain before the extension.
        QTest::newRow("long, cut at a blank") << QString(119, u'a') + "  b" << QString(119, u'a') + ".mkv";
        QTest::newRow("device with a superscript") << QStringLiteral("COM¹") << QStringLiteral("_COM¹.mkv");
        QTest::newRow("console device") << "CONIN$" << "_CONIN$.mkv";
        QTest::newRow("device, a blank before the dot") << "nul .tar" << "_nul .tar.mkv";
        QTest::newRow("bidirectional override") << QStringLiteral("Phim\u202Evkm.exe") << "Phim vkm.exe.mkv";
        QTest::newRow("zero-width space") << QStringLiteral("A\u200BB") << "A B.mkv";
        // 70 emoji are 140 units and 280 bytes: cut to the 200 bytes the partial file's name leaves room for.
        QTest::newRow("emoji, cut by bytes") << QStringLiteral("😀").repeated(70) << QStringLiteral("😀").repeated(50) + ".mkv";
        // The emoji takes two UTF-16 units, the 120th and 121st. Cutting between them would leave
        // half a surrogate pair, so the whole emoji goes.
        QTest::newRow("a cut never splits a character") << QString(119, u'a') + QStringLiteral("😀") << QString(119, u'a') + ".mkv";
        // The e would fit as the 120th unit but its combining accent is the 121st. Both are
        // dropped, since keeping the bare e would change the letter.
        QTest::newRow("a cut keeps a letter with its mark") << QString(119, u'a') + QStringLiteral("e\u0301")
                                                            << QString(119, u'a') + ".mkv";
    }
    void safeNames() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(safeMediaFileName(title), name);
        // Every file of the download fits Linux's 255 bytes a name.
        const QString longest =
            QFileInfo(FilePlainSink::partialPathFor(QStringLiteral("/d"), name, QStringLiteral("tap-1"))).fileName().chopped(5) +
            QStringLiteral(".4294967295.part.nguon");
        // Measured in UTF-8 bytes because QString::size() counts UTF-16 units: an emoji is 2 units
        // but 4 bytes.
        QVERIFY2(longest.toUtf8().size() <= 255, qPrintable(longest));
    }

    void sizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("500 MB") << qint64(524288000) << "500 MB";
        // The unit is chosen from the exact byte count, before rounding: 1073741823 / 1048576 is
        // about 1023.999, which rounds to 1024 but stays in MB.
        QTest::newRow("just below 1 GiB") << qint64(1073741823) << "1024 MB";
        QTest::newRow("1 GiB") << qint64(1073741824) << "1,00 GB";
        QTest::newRow("1.5 GiB") << qint64(1610612736) << "1,50 GB";
    }
    void sizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(plainBytesText(bytes), text);
    }

    void freeNames() {
        QTemporaryDir dir;
        QCOMPARE(freeTargetPath(dir.path(), "Phim - Tập 1.mkv"), dir.filePath("Phim - Tập 1.mkv"));
        for (const char* taken : {"Phim - Tập 1.mkv", "Phim - Tập 1 (2).mkv", ".hidden"}) {
            QFile file(dir.filePath(taken));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Numbering starts at 2 and goes before the extension. The plain name and (2) both exist
        // now, so (3) is the first free one.
        QCOMPARE(freeTargetPath(dir.path(), "Phim - Tập 1.mkv"), dir.filePath("Phim - Tập 1 (3).mkv"));
        // The leading dot of .hidden doesn't start an extension, so the number goes at the end.
        QCOMPARE(freeTargetPath(dir.path(), ".hidden"), dir.filePath(".hidden (2)"));
    }

    void partialFilesBelongToAnEpisodeAndAnAddress() {
        QTemporaryDir dir;
        const QString address = "https://a.vn/m/1.mkv?sig=1";
        {
            // The inner scope destroys this sink before others open the same partial file. It
            // stops at 5 of 10 bytes, and abort() must keep them for the next check.
            FilePlainSink sink(dir.path(), "Phim.mkv", "ep-1", address, 10);
            QVERIFY(sink.write("12345", 5));
            sink.abort();
        }
        // Only the query differs from the first address, so the 5 bytes written earlier still
        // count.
        QCOMPARE(FilePlainSink(dir.path(), "Phim.mkv", "ep-1", "https://a.vn/m/1.mkv?sig=2", 10).offset(), 5);
        QCOMPARE(FilePlainSink(dir.path(), "Phim.mkv", "ep-2", address, 10).offset(), 0);
        QVERIFY(FilePlainSink::partialPathFor(dir.path(), "Phim.mkv", "ep-1") !=
                FilePlainSink::partialPathFor(dir.path(), "Phim.mkv", "ep-2"));
        // Another size or address starts again, deleting the old partial file.
        QCOMPARE(FilePlainSink(dir.path(), "Phim.mkv", "ep-1", address, 11).offset(), 0);
        QVERIFY(!QFileInfo::exists(FilePlainSink::partialPathFor(dir.path(), "Phim.mkv", "ep-1")));
    }
};

QTEST_GUILESS_MAIN(TestPlainFile)
#include "tst_plain_file.moc"
