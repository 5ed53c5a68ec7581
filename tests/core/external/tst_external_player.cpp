// Reading the external link, and opening it in VLC or PotPlayer through fake system routines.

#include "core/external/external_link.h"
#include "core/external/external_player.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo::external;

namespace {

// Answers are written with single quotes.
QJsonObject json(QString text) { return QJsonDocument::fromJson(text.replace(u'\'', u'"').toUtf8()).object(); }

// What the launcher asked of the system.
struct FakeSystem {
    // A name that is not in the hash reads as an empty string, since QHash::value returns a
    // default QString, so an unset variable and an empty one look the same to the launcher.
    QHash<QString, QString> environment;
    // Matched as exact strings, so an entry must have the same separators and letter case as the
    // path the launcher builds.
    QSet<QString> files;
    bool uriHandled = true;
    bool startSucceeds = true;
    // Holds the asked paths in order, hits and misses alike, which lets a test check the search
    // order and not just its outcome.
    QStringList existsAsked;
    QList<QPair<QString, QStringList>> started;
    QStringList launched;

    // The routines capture this object by pointer, so it has to stay alive and in place while the
    // launcher is used. The tests call open() on the temporary launcher, and the records stay here
    // afterwards. The flags and tables are read when a routine runs.
    ExternalPlayerLauncher launcher(TargetPlatform platform) {
        return ExternalPlayerLauncher({platform,
                                       [this](const QString& program, const QStringList& arguments) {
                                           // Recorded before the result is given, so a refused
                                           // start is counted as well.
                                           started.append({program, arguments});
                                           return startSucceeds;
                                       },
                                       [this](const QString& uri) {
                                           launched.append(uri);
                                           return uriHandled;
                                       },
                                       [this](const QString& path) {
                                           existsAsked.append(path);
                                           return files.contains(path);
                                       },
                                       [this](const QString& name) { return environment.value(name); }});
    }
};

// The query holds an ampersand and a percent-encoded blank. Tests compare the whole string, so
// splitting at the ampersand or decoding %20 on the way to the player would show up.
const QString kAddress = QStringLiteral("https://media.example.vn/p/tap-1.mkv?token=a%20b&exp=17");

}  // namespace

// Two levels are tested here: readExternalLink() turns the server's JSON into a link or refuses
// it, and ExternalPlayerLauncher::open() turns an address and a player into one system call and
// one result. Each launcher test fills a FakeSystem, opens an address, then checks both the result
// and what was recorded. No real program is started.
class TestExternalPlayer : public QObject {
    Q_OBJECT

private slots:
    // In the rows that are not usable the last four columns are filler, because the test returns
    // before it reads them.
    void readsTheLink_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("sizeBytes");  // -1: none
        QTest::addColumn<bool>("keepsSubtitle");
        QTest::addColumn<bool>("keepsRemux");
        // The size 1234.9 becomes 1234: the fraction is cut off, not rounded up to 1235.
        QTest::newRow("hls with everything")
            << "{'url':'https://a.vn/m.m3u8','subtitleUrl':'https://a.vn/vi.ass','remuxUrl':'https://a.vn/r/1.mkv',"
               "'source':{'kind':'hls','sizeBytes':1234.9,'durationSec':1440}}"
            << true << "hls" << qint64(1234) << true << true;
        // An unknown kind does not refuse the link but falls back to "mkv", and upper-case "HLS"
        // counts as unknown.
        QTest::newRow("kind compared exactly") << "{'url':'https://a.vn/m','source':{'kind':'HLS'}}" << true << "mkv"
                                               << qint64(-1) << false << false;
        // A size of 0 reads as no size at all, and a duration given as text leaves the link
        // usable.
        QTest::newRow("size zero and text") << "{'url':'https://a.vn/m','source':{'sizeBytes':0,'durationSec':'9'}}"
                                            << true << "mkv" << qint64(-1) << false << false;
        QTest::newRow("source not an object") << "{'url':'https://a.vn/m','source':'hls'}" << true << "mkv"
                                              << qint64(-1) << false << false;
        // A side address that is not https is dropped on its own, while the same defect in the
        // main url, as in the next row, refuses the whole link.
        QTest::newRow("plain http side addresses dropped")
            << "{'url':'https://a.vn/m','subtitleUrl':'http://a.vn/vi.ass','remuxUrl':'file:///etc/passwd'}" << true
            << "mkv" << qint64(-1) << false << false;
        QTest::newRow("http url") << "{'url':'http://a.vn/m.mkv'}" << false << "" << qint64(-1) << false << false;
        // The third slash ends an empty host, so the https scheme alone is not enough.
        QTest::newRow("https without host") << "{'url':'https:///etc/passwd'}" << false << "" << qint64(-1) << false
                                            << false;
        QTest::newRow("url not text") << "{'url':7}" << false << "" << qint64(-1) << false << false;
        QTest::newRow("no url") << "{'source':{'kind':'mkv'}}" << false << "" << qint64(-1) << false << false;
    }
    void readsTheLink() {
        QFETCH(QString, answer);
        QFETCH(bool, usable);
        const std::optional<ExternalLink> link = readExternalLink(json(answer));
        QCOMPARE(link.has_value(), usable);
        // A refused link has no value to dereference, so the remaining checks apply to usable
        // rows.
        if (!link) return;
        QFETCH(QString, kind);
        QFETCH(qint64, sizeBytes);
        QFETCH(bool, keepsSubtitle);
        QFETCH(bool, keepsRemux);
        QCOMPARE(link->kind, kind);
        QCOMPARE(link->sizeBytes.value_or(-1), sizeBytes);
        QCOMPARE(link->subtitleUrl.has_value(), keepsSubtitle);
        QCOMPARE(link->remuxUrl.has_value(), keepsRemux);
    }

    // The empty "ProgramFiles(x86)" causes no probe, while "ProgramW6432" repeats the first folder
    // and is probed again: three questions come from four variables, and duplicates are kept.
    void vlcOnWindowsIsTriedInItsFoldersInOrderWithOneArgument() {
        FakeSystem system;
        system.environment = {{"ProgramFiles", "C:\\Program Files"},
                              {"ProgramFiles(x86)", ""},
                              {"ProgramW6432", "C:\\Program Files"},
                              {"LOCALAPPDATA", "C:\\Users\\an\\AppData\\Local"}};
        // The program exists in the last folder alone, so the search has to pass through the
        // earlier ones.
        system.files = {"C:\\Users\\an\\AppData\\Local\\VideoLAN\\VLC\\vlc.exe"};
        QCOMPARE(system.launcher(TargetPlatform::windows).open(ExternalPlayer::vlc, kAddress), ExternalOpenResult::opened);
        QCOMPARE(system.existsAsked, QStringList({"C:\\Program Files\\VideoLAN\\VLC\\vlc.exe",
                                                  "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe",
                                                  "C:\\Users\\an\\AppData\\Local\\VideoLAN\\VLC\\vlc.exe"}));
        QCOMPARE(system.started.size(), 1);
        QCOMPARE(system.started.first().first, "C:\\Users\\an\\AppData\\Local\\VideoLAN\\VLC\\vlc.exe");
        // A list of exactly one element shows that the address is neither split nor accompanied by
        // options.
        QCOMPARE(system.started.first().second, QStringList{kAddress});
    }

    void vlcResults() {
        FakeSystem missing;
        missing.environment = {{"ProgramFiles", "C:\\Program Files"}};
        // No probed path exists, which is reported as notInstalled without a start being tried.
        QCOMPARE(missing.launcher(TargetPlatform::windows).open(ExternalPlayer::vlc, kAddress),
                 ExternalOpenResult::notInstalled);

        FakeSystem refused;
        refused.environment = {{"ProgramFiles", "C:\\Program Files"}};
        refused.files = {"C:\\Program Files\\VideoLAN\\VLC\\vlc.exe"};
        // Here the program is found but the system refuses to start it, and that has to stay
        // distinct from notInstalled because the user gets another message.
        refused.startSucceeds = false;
        QCOMPARE(refused.launcher(TargetPlatform::windows).open(ExternalPlayer::vlc, kAddress), ExternalOpenResult::failed);
    }

    void vlcOnLinuxComesFromAbsolutePathFoldersOnly() {
        FakeSystem system;
        system.environment = {{"PATH", ".:bin:/opt/vlc/bin:/usr/bin"}};
        // The relative candidates exist in the fake system and come first in PATH. If "." or "bin"
        // were accepted, the search would stop there and the started program would be "./vlc".
        // "/opt/vlc/bin" is absolute but holds no program, so the search goes on to "/usr/bin".
        system.files = {"./vlc", "bin/vlc", "/usr/bin/vlc"};
        QCOMPARE(system.launcher(TargetPlatform::linuxDesktop).open(ExternalPlayer::vlc, kAddress), ExternalOpenResult::opened);
        QCOMPARE(system.started.first().first, "/usr/bin/vlc");
        QCOMPARE(system.started.first().second, QStringList{kAddress});
    }

    void potPlayerGetsTheWholeAddressAfterItsScheme() {
        FakeSystem system;
        QCOMPARE(system.launcher(TargetPlatform::windows).open(ExternalPlayer::potPlayer, kAddress),
                 ExternalOpenResult::opened);
        QCOMPARE(system.launched.size(), 1);
        QCOMPARE(system.launched.first(), QStringLiteral("potplayer://") + kAddress);
        QVERIFY(system.started.isEmpty());

        // No handler for the scheme is how an absent PotPlayer shows itself, as no file is looked
        // up for it.
        system.uriHandled = false;
        QCOMPARE(system.launcher(TargetPlatform::windows).open(ExternalPlayer::potPlayer, kAddress),
                 ExternalOpenResult::notInstalled);
    }

    void unsafeAddressesStartNothing_data() {
        // The enum travels as an int, so the column needs just a built-in type, and the test casts
        // it back.
        QTest::addColumn<int>("player");
        QTest::addColumn<QString>("address");
        QTest::newRow("potplayer blank") << int(ExternalPlayer::potPlayer) << "https://a.vn/m.mkv /select,C:\\x";
        QTest::newRow("potplayer quote") << int(ExternalPlayer::potPlayer) << "https://a.vn/m.mkv\"-x";
        QTest::newRow("potplayer tab") << int(ExternalPlayer::potPlayer) << "https://a.vn/m.mkv\t";
        QTest::newRow("potplayer line feed") << int(ExternalPlayer::potPlayer) << "https://a.vn/m.mkv\nx";
        // Handed over as a program argument, text with leading dashes would be read as an option
        // and not as an address.
        QTest::newRow("vlc option-like") << int(ExternalPlayer::vlc) << "--extraintf=http";
        QTest::newRow("vlc local file") << int(ExternalPlayer::vlc) << "file:///C:/Windows/win.ini";
        QTest::newRow("vlc empty") << int(ExternalPlayer::vlc) << "";
    }
    void unsafeAddressesStartNothing() {
        QFETCH(int, player);
        QFETCH(QString, address);
        FakeSystem system;
        // VLC is installed in this fake system, so "failed" must come from the address. Without
        // the program the result could be notInstalled and prove nothing about the check.
        system.environment = {{"ProgramFiles", "C:\\Program Files"}};
        system.files = {"C:\\Program Files\\VideoLAN\\VLC\\vlc.exe"};
        QCOMPARE(system.launcher(TargetPlatform::windows).open(ExternalPlayer(player), address),
                 ExternalOpenResult::failed);
        QVERIFY(system.started.isEmpty());
        QVERIFY(system.launched.isEmpty());
    }

    void supportAndNotes() {
        QVERIFY(externalPlayerSupported(TargetPlatform::windows, ExternalPlayer::vlc));
        QVERIFY(externalPlayerSupported(TargetPlatform::windows, ExternalPlayer::potPlayer));
        QVERIFY(externalPlayerSupported(TargetPlatform::linuxDesktop, ExternalPlayer::vlc));
        QVERIFY(!externalPlayerSupported(TargetPlatform::linuxDesktop, ExternalPlayer::potPlayer));
        FakeSystem system;
        // The fake system would accept the URI, since uriHandled starts as true, so this result
        // shows that the platform is checked before anything is launched.
        QCOMPARE(system.launcher(TargetPlatform::linuxDesktop).open(ExternalPlayer::potPlayer, kAddress),
                 ExternalOpenResult::unsupported);

        QCOMPARE(externalOpenMessage(ExternalPlayer::vlc, ExternalOpenResult::opened), "Đã mở bằng VLC");
        QCOMPARE(externalOpenMessage(ExternalPlayer::potPlayer, ExternalOpenResult::notInstalled),
                 "Máy chưa cài PotPlayer. Cài PotPlayer rồi thử lại, hoặc sao chép link.");
        QCOMPARE(externalOpenMessage(ExternalPlayer::potPlayer, ExternalOpenResult::unsupported),
                 "PotPlayer không hỗ trợ trên thiết bị này");
        QCOMPARE(externalOpenMessage(ExternalPlayer::vlc, ExternalOpenResult::failed),
                 "Không mở được VLC. Hãy sao chép link rồi dán vào player.");
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestExternalPlayer)
#include "tst_external_player.moc"
