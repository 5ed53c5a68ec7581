/*
 * Checks which https addresses and local folders may be handed to the system, and what the caller
 * hears back. The parser is tested alone against lists of allowed hosts, then through the launch
 * functions with a launcher that records addresses in place of opening them. A refusal must leave
 * that record empty, while a launcher that answers false or throws must come back as a plain
 * false. The launch functions are coroutines, so each call is run to its end with waitForTask.
 */
#include "core/links/safe_links.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace tavirelo;
using namespace tavirelo::links;
using tavirelo::test::waitForTask;

namespace {

// A launcher that records what it was given and answers as told.
struct RecordingLauncher {
    // Filled before the launcher answers or throws, so an empty list proves the launcher was not
    // called, whatever the result was.
    QList<QUrl> opened;
    bool answer = true;
    bool throws = false;

    UrlLauncher launcher() {
        // Captures this, so the record must outlive the launchers it hands out. As a coroutine,
        // the function keeps its exception in the task, and the exception surfaces where the task
        // is awaited, not at the call.
        return [this](QUrl url) -> QCoro::Task<bool> {
            opened.append(url);
            if (throws) throw std::runtime_error("no browser");
            co_return answer;
        };
    }
};

}  // namespace

class TestSafeLinks : public QObject {
    Q_OBJECT

private slots:
    void onlySafeHttpsAddressesParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("parsed");  // empty: refused
        const QStringList example{"example.com"};
        QTest::newRow("plain") << "https://example.com/a?b=1#c" << example << "https://example.com/a?b=1#c";
        // The scheme is compared without regard to case and comes out in lower case, as does the
        // host in a later row.
        QTest::newRow("scheme in capitals") << "HTTPS://example.com/x" << example << "https://example.com/x";
        QTest::newRow("http") << "http://example.com/" << example << "";
        QTest::newRow("no scheme") << "example.com/x" << example << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << example << "";
        QTest::newRow("user and password") << "https://user:pw@example.com/" << example << "";
        // An at sign before the host is refused even with nothing in front of it. After the first
        // slash of the path it is an ordinary character, as the path row shows.
        QTest::newRow("empty user information") << "https://@example.com/" << example << "";
        QTest::newRow("user only") << "https://user@example.com/" << example << "";
        QTest::newRow("at sign in the path is fine") << "https://example.com/a@b" << example << "https://example.com/a@b";
        QTest::newRow("port 8443") << "https://example.com:8443/" << example << "";
        // A port of 443 is accepted because it is the https default, and it stays in the address
        // as written.
        QTest::newRow("port 443 written out") << "https://example.com:443/p" << example << "https://example.com:443/p";
        QTest::newRow("host in capitals") << "https://EXAMPLE.com/" << example << "https://example.com/";
        // A sub-domain of any depth matches an allowed host. The match needs a dot before the
        // allowed name, which is why badexample.com is refused two rows further down.
        QTest::newRow("sub-domain") << "https://pay.www.example.com/" << example << "https://pay.www.example.com/";
        QTest::newRow("only begins with the name") << "https://example.com.evil.net/" << example << "";
        QTest::newRow("ends in it without a dot") << "https://badexample.com/" << example << "";
        QTest::newRow("allowed entry in capitals") << "https://example.com/" << QStringList{"Example.COM"}
                                                   << "https://example.com/";
        // An empty list allows no host at all; it does not mean that there is no restriction.
        QTest::newRow("no allowed hosts") << "https://example.com/" << QStringList{} << "";
        // An entry with a port allows that port alone. An address without one counts as 443, so it
        // does not match 47443, but it does match an entry that names 443.
        const QStringList withPort{"127.0.0.1:47443"};
        QTest::newRow("the port an entry names") << "https://127.0.0.1:47443/checkout/A" << withPort
                                                 << "https://127.0.0.1:47443/checkout/A";
        QTest::newRow("another port than the entry's") << "https://127.0.0.1:47444/" << withPort << "";
        QTest::newRow("no port beside an entry's port") << "https://127.0.0.1/" << withPort << "";
        QTest::newRow("an entry of port 443") << "https://example.com/" << QStringList{"example.com:443"}
                                              << "https://example.com/";
        // An entry that carries user information matches nothing, not even the host after its at
        // sign.
        QTest::newRow("an entry with user information") << "https://example.com/" << QStringList{"me@example.com"} << "";
        QTest::newRow("surrounding spaces") << "  https://example.com/x \n" << example << "https://example.com/x";
        // Spaces around the text are trimmed, as in the row above, but one inside it is refused
        // and not encoded.
        QTest::newRow("space inside") << "https://example.com/a b" << example << "";
        QTest::newRow("empty") << "   " << example << "";
        QTest::newRow("no host") << "https:///path" << example << "";
    }

    void onlySafeHttpsAddressesParse() {
        QFETCH(QString, text);
        QFETCH(QStringList, allowed);
        QFETCH(QString, parsed);
        const std::optional<QUrl> url = parseSafeHttpsUrl(text, allowed);
        // A refusal becomes a null string, which compares equal to the empty text that marks
        // refused rows.
        QCOMPARE(url ? url->toString() : QString(), parsed);
    }

    void nothingParsesToNothing() {
        QVERIFY(!parseSafeHttpsUrl(std::nullopt, {"example.com"}));
    }

    void launchPassesTheLaunchersAnswer() {
        RecordingLauncher record;
        // The spaces around the address show that the launcher receives the parsed address and not
        // the raw text.
        QVERIFY(waitForTask(safeLaunchHttps(" https://example.com/vip ", {"example.com"}, record.launcher())));
        QCOMPARE(record.opened, QList<QUrl>{QUrl("https://example.com/vip")});

        // A launcher that says no and one that throws look the same to the caller: the exception
        // must not leave safeLaunchHttps.
        record.answer = false;
        QVERIFY(!waitForTask(safeLaunchHttps("https://example.com/vip", {"example.com"}, record.launcher())));
        record.answer = true;
        record.throws = true;
        QVERIFY(!waitForTask(safeLaunchHttps("https://example.com/vip", {"example.com"}, record.launcher())));
    }

    // A false result alone could also come from the launcher, so the empty record is what shows
    // that the address was stopped earlier. One address fails by its scheme, the other by its
    // host.
    void refusedAddressNeverReachesTheLauncher() {
        RecordingLauncher record;
        QVERIFY(!waitForTask(safeLaunchHttps("http://example.com/", {"example.com"}, record.launcher())));
        QVERIFY(!waitForTask(safeLaunchHttps("https://other.net/", {"example.com"}, record.launcher())));
        QVERIFY(record.opened.isEmpty());
    }

    void existingAbsoluteFolderOpensWithATrailingSeparator() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RecordingLauncher record;
        QVERIFY(waitForTask(openLocalFolder(dir.path(), record.launcher())));
        // Surrounding spaces are trimmed and a separator that is already there is not doubled, so
        // both calls must give the same address.
        QVERIFY(waitForTask(openLocalFolder(" " + dir.path() + "/ ", record.launcher())));
        const QUrl expected = QUrl::fromLocalFile(dir.path() + "/");
        QCOMPARE(record.opened, (QList<QUrl>{expected, expected}));
        QVERIFY(expected.toString().startsWith("file:///"));

        record.answer = false;
        QVERIFY(!waitForTask(openLocalFolder(dir.path(), record.launcher())));
        record.throws = true;
        QVERIFY(!waitForTask(openLocalFolder(dir.path(), record.launcher())));
    }

    // The data function runs before the folder of a test exists, so rows that need real paths
    // carry {file} and {dir}, which the test replaces.
    void folderOpeningRefuses_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "  ";
        QTest::newRow("relative") << "relative/folder";
        QTest::newRow("dot") << ".";
        QTest::newRow("a file") << "{file}";
        QTest::newRow("missing folder") << "{dir}/missing";
        QTest::newRow("network share") << "\\\\server\\share";
        QTest::newRow("network share, forward slashes") << "//server/share";
        // The folder behind this address and the two below exists, so the refusal is due to the
        // form of the text: a path is wanted, not an address.
        QTest::newRow("file address") << "file://{dir}";
        QTest::newRow("file address, three slashes") << "file:///{dir}";
        QTest::newRow("file address, one slash") << "file:{dir}";
        QTest::newRow("https address") << "https://example.com/";
    }

    void folderOpeningRefuses() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file has to exist; otherwise its row would be refused as missing and would not show
        // that a file is no folder.
        QFile file(dir.filePath("notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        path.replace("{file}", file.fileName()).replace("{dir}", dir.path());
        RecordingLauncher record;
        QVERIFY(!waitForTask(openLocalFolder(path, record.launcher())));
        QVERIFY(record.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSafeLinks)
#include "tst_safe_links.moc"
