/*
 * Checks joinPath, isSamePath and comparablePath on Windows and POSIX paths. The style is an
 * argument, so both sets of rules are tested on whatever platform runs this. Each _data function
 * fills a table, and the test of the same name runs once for each row, taking the columns by name
 * through QFETCH. The paths are plain texts: nothing is created on disk, and only the relative
 * cases depend on the current folder.
 */
#include "core/storage/path_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo::storage;

// Lets a PathStyle travel through the meta-type system, which the columns of a test table use.
Q_DECLARE_METATYPE(tavirelo::storage::PathStyle)

class TestPathRules : public QObject {
    Q_OBJECT

private slots:
    void join_data() {
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("joined");
        QTest::newRow("windows") << PathStyle::windows << R"(C:\Users\An\AppData)" << R"(C:\Users\An\AppData\f.db)";
        // The folder already ends in a separator, so no second one is added. The next row shows
        // that a forward slash counts as one too and is kept.
        QTest::newRow("windows trailing backslash") << PathStyle::windows << R"(C:\)" << R"(C:\f.db)";
        QTest::newRow("windows trailing slash") << PathStyle::windows << "C:/data/" << "C:/data/f.db";
        QTest::newRow("posix") << PathStyle::posix << "/home/an/.local/share" << "/home/an/.local/share/f.db";
        QTest::newRow("posix trailing slash") << PathStyle::posix << "/" << "/f.db";
        // In the POSIX style a backslash is an ordinary character of the folder name, so the slash
        // is still added after it.
        QTest::newRow("posix backslash is a name") << PathStyle::posix << R"(/tmp/a\)" << R"(/tmp/a\/f.db)";
    }

    void join() {
        QFETCH(PathStyle, style);
        QFETCH(QString, folder);
        QFETCH(QString, joined);
        QCOMPARE(joinPath(folder, QStringLiteral("f.db"), style), joined);
    }

    void sameFolder_data() {
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("windows letter case") << PathStyle::windows << R"(C:\Users\An\Documents)"
                                             << R"(c:\users\an\DOCUMENTS)" << true;
        QTest::newRow("windows slash direction") << PathStyle::windows << R"(C:\Users\An\Documents)"
                                                 << "C:/Users/An/Documents" << true;
        // The raw string ends in two backslashes, and both are ignored.
        QTest::newRow("windows trailing slashes") << PathStyle::windows << R"(C:\Users\An\Documents\\)"
                                                  << R"(C:\Users\An\Documents)" << true;
        // The leading pair of separators matches in either slash direction, and the server and
        // share names ignore letter case like the rest of the path.
        QTest::newRow("windows unc") << PathStyle::windows << R"(\\server\Share\Docs)" << "//SERVER/share/docs/"
                                     << true;
        QTest::newRow("windows other folder") << PathStyle::windows << R"(C:\Users\An\Documents)"
                                              << R"(C:\Users\An\AppData\Roaming\TAVIRELO)" << false;
        QTest::newRow("windows other drive") << PathStyle::windows << R"(C:\Data)" << R"(D:\Data)" << false;
        QTest::newRow("posix trailing slashes") << PathStyle::posix << "/home/an/Documents//" << "/home/an/Documents"
                                                << true;
        QTest::newRow("posix letter case counts") << PathStyle::posix << "/home/an/Documents" << "/home/an/documents"
                                                  << false;
        // Both are the root: extra slashes are ignored even where the path holds nothing else.
        QTest::newRow("posix root") << PathStyle::posix << "/" << "//" << true;
        QTest::newRow("dot dot") << PathStyle::posix << "/home/an/x/../Documents/." << "/home/an/Documents" << true;
        QTest::newRow("windows dot dot") << PathStyle::windows << R"(C:\Users\An\..\An\Documents)"
                                         << R"(C:\Users\An\Documents)" << true;
    }

    void sameFolder() {
        QFETCH(PathStyle, style);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSamePath(a, b, style), same);
        // The answer must not depend on which path comes first.
        QCOMPARE(isSamePath(b, a, style), same);
    }

    void relativeFoldersHangOffTheCurrentFolder() {
        QCOMPARE(comparablePath(QStringLiteral("data/"), PathStyle::posix), QDir::currentPath() + "/data");
        // The style decides, not the platform: "Data" and "data" match by the Windows rule even
        // where file names keep letter case apart.
        QVERIFY(isSamePath(QStringLiteral("Data"), QDir::currentPath() + QStringLiteral("/data"), PathStyle::windows));
    }
};

QTEST_GUILESS_MAIN(TestPathRules)
#include "tst_path_rules.moc"
