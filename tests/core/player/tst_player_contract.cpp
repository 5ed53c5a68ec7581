// The player contract: the address guard, the app's own subtitle files, the request check, copyWith, and the
// mirror, thumbnail and gesture records.

#include "core/player/playback_guards.h"
#include "core/player/player_contract.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::player;

namespace {

QJsonValue parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// A request that passes playbackRequestProblem as it stands. The tests change one field at a time
// through copyWith, so a reported problem can be put down to that field. The optional fields are
// filled too, since a copy that lost one of them would otherwise go unnoticed.
PlaybackRequest sampleRequest() {
    PlaybackRequest request;
    request.movieId = QStringLiteral("m1");
    request.episodeId = QStringLiteral("m1-e1");
    request.url = QStringLiteral("https://cdn.example.vn/hls/master.m3u8");
    request.subtitleUrl = QStringLiteral("https://cdn.example.vn/vi.ass");
    request.thumbnails = PlaybackThumbnails{QStringLiteral("https://cdn.example.vn/s.jpg"),
                                            QStringLiteral("https://cdn.example.vn/s.vtt")};
    request.resumeSec = 42;
    request.mirrors = {PlayMirror{QStringLiteral("hn"), QStringLiteral("Hà Nội"), QStringLiteral("https://a.vn")}};
    return request;
}

// The folder must exist already, because opening a file for writing creates the file but not its
// parents. The QFile closes when the function returns, so the bytes are on disk by then.
void writeFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Script Info]\n");
}

}  // namespace

// Qt Test runs a slot ending in _data first and then calls its partner once per row. Two tests
// point TMPDIR at a folder of their own and unset it at the end, because the environment belongs
// to the whole process and later tests would still see a folder that has been deleted.
class TestPlayerContract : public QObject {
    Q_OBJECT

private slots:
    void addressGuard_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cdn.example.vn/hls/master.m3u8" << true;
        QTest::newRow("https in capitals") << "HTTPS://cdn.example.vn/a.m3u8" << true;
        QTest::newRow("https with a port") << "https://127.0.0.2:8443/media/x.ts" << true;
        QTest::newRow("loopback with port and path") << "http://127.0.0.1:8123/media/a.m3u8" << true;
        QTest::newRow("loopback without a port") << "http://127.0.0.1/media/a.m3u8" << false;
        // Port 80 is the default of http, so writing it out is refused just like leaving the port
        // away.
        QTest::newRow("loopback with port 80") << "http://127.0.0.1:80/media/a.m3u8" << false;
        QTest::newRow("loopback without a path") << "http://127.0.0.1:8123" << false;
        QTest::newRow("loopback written short") << "http://127.1:8123/a" << false;
        QTest::newRow("localhost") << "http://localhost:8123/a.m3u8" << false;
        QTest::newRow("private network") << "http://10.0.0.5:8123/a.m3u8" << false;
        QTest::newRow("plain http elsewhere") << "http://cdn.example.vn:8080/a.m3u8" << false;
        QTest::newRow("space") << "https://cdn.example.vn/a b.m3u8" << false;
        // White space is refused, not trimmed. A caller that has text with a line end must clean
        // it before asking.
        QTest::newRow("trailing newline") << "https://cdn.example.vn/a.m3u8\n" << false;
        QTest::newRow("tab") << "https://cdn.example.vn/\ta.m3u8" << false;
        QTest::newRow("backslash") << "https://cdn.example.vn\\a.m3u8" << false;
        // 0x7f is the control character above the printable ASCII range; a test for codes below
        // 0x20 alone would miss it.
        QTest::newRow("control character") << QStringLiteral("https://cdn.example.vn/a") + QChar(0x7f) << false;
        QTest::newRow("user information") << "https://user:pw@cdn.example.vn/a.m3u8" << false;
        // There is an @ but nothing before it, so checking that the user name is empty is not
        // enough to refuse this row.
        QTest::newRow("empty user information") << "https://@cdn.example.vn/a.m3u8" << false;
        QTest::newRow("empty host") << "https:///a.m3u8" << false;
        QTest::newRow("file") << "file:///tmp/a.m3u8" << false;
        QTest::newRow("ftp") << "ftp://cdn.example.vn/a.m3u8" << false;
        QTest::newRow("relative") << "/media/a.m3u8" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addressGuard() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedPlaybackUrl(url), allowed);
    }

    // The shape is judged from the text of the path alone; these rows create no files. Accepted
    // are absolute paths whose last folder is tavirelo-sub and whose file is named
    // sub-digits-digits.ass.
    void subtitleFileShape_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("drive path") << "C:\\Users\\An\\AppData\\Local\\Temp\\tavirelo-sub\\sub-1712-3.ass" << true;
        QTest::newRow("root path") << "/tmp/tavirelo-sub/sub-1712-3.ass" << true;
        // A path that starts with a drive letter must use backslashes throughout; one forward
        // slash is enough to refuse it.
        QTest::newRow("drive path with a slash") << "C:\\Temp/x\\tavirelo-sub\\sub-1-2.ass" << false;
        // This leads back to the same folder once resolved, yet it is refused: dot parts are not
        // worked out, they rule the path out.
        QTest::newRow("dot-dot part") << "/tmp/tavirelo-sub/../tavirelo-sub/sub-1-2.ass" << false;
        QTest::newRow("dot part") << "/tmp/./tavirelo-sub/sub-1-2.ass" << false;
        QTest::newRow("double slash") << "//server/tavirelo-sub/sub-1-2.ass" << false;
        QTest::newRow("relative") << "tmp/tavirelo-sub/sub-1-2.ass" << false;
        QTest::newRow("other extension") << "/tmp/tavirelo-sub/sub-1-2.srt" << false;
        QTest::newRow("folder in capitals") << "/tmp/Tavirelo-Sub/sub-1-2.ass" << false;
        QTest::newRow("other name") << "/tmp/tavirelo-sub/evil.ass" << false;
        QTest::newRow("digits missing") << "/tmp/tavirelo-sub/sub--2.ass" << false;
        // U+0661 is the Arabic-Indic digit one. QChar::isDigit() says yes to it, so the name check
        // has to ask for 0 to 9.
        QTest::newRow("wide digits") << QStringLiteral("/tmp/tavirelo-sub/sub-") + QChar(0x0661) + "-2.ass" << false;
        QTest::newRow("too few parts") << "/tavirelo-sub" << false;
        // In a regular expression a plain $ also matches before a final line end, so a pattern
        // needs a stricter end anchor to refuse this row.
        QTest::newRow("control character") << "/tmp/tavirelo-sub/sub-1-2.ass\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void subtitleFileShape() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(hasAppSubtitleFileShape(path), accepted);
    }

    // Only the app's own folder counts, also when another folder elsewhere carries the same name; a link
    // to the app's folder is the app's folder.
    void subtitleFileMustLieInTheAppsFolder() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString appFolder = root.filePath(QStringLiteral("temp/tavirelo-sub"));
        const QString decoy = root.filePath(QStringLiteral("downloads/tavirelo-sub"));
        QVERIFY(QDir().mkpath(appFolder) && QDir().mkpath(decoy));
        QVERIFY(QFile::link(appFolder, root.filePath(QStringLiteral("link"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("link-holder"))));
        // This link keeps the folder name tavirelo-sub, so a path through it still has the right
        // shape and the answer depends on where the link leads.
        QVERIFY(QFile::link(appFolder, root.filePath(QStringLiteral("link-holder/tavirelo-sub"))));
        QVERIFY(QFile::link(decoy, root.filePath(QStringLiteral("temp/decoy-link"))));
        writeFile(appFolder + QStringLiteral("/sub-1-2.ass"));
        writeFile(decoy + QStringLiteral("/sub-1-2.ass"));
        // The folder list is passed in for the first four checks, which keeps them independent of
        // the environment.
        const QStringList folders{appFolder};

        QVERIFY(isAppSubtitleFile(appFolder + QStringLiteral("/sub-1-2.ass"), folders));
        // As text this path does not start with appFolder. It is accepted because the link
        // resolves to that folder, so comparing the strings as written would fail here.
        QVERIFY(isAppSubtitleFile(root.filePath(QStringLiteral("link-holder/tavirelo-sub/sub-1-2.ass")), folders));
        // Same folder name, same file name and an existing file, but another place: the shape
        // alone must not be enough.
        QVERIFY(!isAppSubtitleFile(decoy + QStringLiteral("/sub-1-2.ass"), folders));
        // No such folder exists, so there is nothing to resolve and the answer is no.
        QVERIFY(!isAppSubtitleFile(root.filePath(QStringLiteral("missing/tavirelo-sub/sub-1-2.ass")), folders));

        // From here the form without a folder list is tested. It takes the folder from the
        // environment: with TMPDIR set to temp, appSubtitleFolder() must give temp/tavirelo-sub.
        qputenv("TMPDIR", root.filePath(QStringLiteral("temp")).toUtf8());
        QCOMPARE(appSubtitleFolder(), appFolder);
        QVERIFY(isAppSubtitleFile(appFolder + QStringLiteral("/sub-1-2.ass")));
        QVERIFY(!isAppSubtitleFile(decoy + QStringLiteral("/sub-1-2.ass")));
        qunsetenv("TMPDIR");
    }

    void requestProblems() {
        QTemporaryDir temp;
        QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("tavirelo-sub"))));
        qputenv("TMPDIR", temp.path().toUtf8());
        const QString local = temp.filePath(QStringLiteral("tavirelo-sub/sub-5-1.ass"));
        writeFile(local);
        // Both subtitle fields checked below report this same text, so the message does not tell
        // which of them was refused.
        const QString badSubtitle = QStringLiteral("Link phụ đề không hợp lệ.");

        PlaybackRequest request = sampleRequest();
        QCOMPARE(playbackRequestProblem(request), std::nullopt);
        QCOMPARE(playbackRequestProblem(request.copyWith({.url = QStringLiteral("http://10.0.0.1:81/a")})),
                 std::optional<QString>(QStringLiteral("Link phát không hợp lệ.")));

        // The same request is judged twice. A local subtitle file is a problem by default and is
        // accepted when the second argument is true.
        const PlaybackRequest withLocal = request.copyWith({.subtitleUrl = local});
        QCOMPARE(playbackRequestProblem(withLocal), std::optional<QString>(badSubtitle));
        QCOMPARE(playbackRequestProblem(withLocal, true), std::nullopt);
        // The flag admits the app's own files and nothing more; an ftp address stays refused with
        // it.
        QCOMPARE(playbackRequestProblem(request.copyWith({.subtitleUrl = QStringLiteral("ftp://x/y.ass")}), true),
                 std::optional<QString>(badSubtitle));
        QCOMPARE(playbackRequestProblem(request.copyWith({.subtitleUrl = QString()})), std::nullopt);

        // The always-on subtitle follows the opposite rule: a local file passes without the flag,
        // and an https address is refused.
        QCOMPARE(playbackRequestProblem(request.copyWith({.alwaysOnSubtitleUrl = local})), std::nullopt);
        QCOMPARE(playbackRequestProblem(request.copyWith({.alwaysOnSubtitleUrl = QStringLiteral("https://a.vn/x.ass")})),
                 std::optional<QString>(badSubtitle));
        // The halves of a split subtitle become local files before an engine sees them.
        QCOMPARE(playbackRequestProblem(request.copyWith({.dialogSubtitleUrl = QStringLiteral("/etc/passwd")})),
                 std::nullopt);
        qunsetenv("TMPDIR");
    }

    void copyWithKeepsWhatIsLeftOutAndClearsOnRequest() {
        const PlaybackRequest request = sampleRequest();
        const PlaybackRequest kept = request.copyWith({.resumeSec = 90});
        QCOMPARE(kept.resumeSec, 90);
        QCOMPARE(kept.subtitleUrl, request.subtitleUrl);
        QCOMPARE(kept.thumbnails, request.thumbnails);
        QCOMPARE(kept.url, request.url);
        QCOMPARE(kept.mirrors, request.mirrors);
        // Setting resumeSec back to 42 must give a request equal to the first one. This also
        // covers the fields that the lines above do not compare one by one.
        QCOMPARE(kept.copyWith({.resumeSec = 42}), request);

        // Leaving a field out means keeping it, so emptying an optional field needs a flag of its
        // own.
        const PlaybackRequest cleared = request.copyWith({.clearSubtitleUrl = true, .clearThumbnails = true});
        QCOMPARE(cleared.subtitleUrl, std::nullopt);
        QCOMPARE(cleared.thumbnails, std::nullopt);
        QCOMPARE(cleared.resumeSec, 42);

        // An empty list that is passed in counts as a value and replaces the mirrors, unlike a
        // list that is left out.
        const PlaybackRequest replaced = request.copyWith(
            {.url = QStringLiteral("https://b.vn/x.m3u8"), .subtitleStyled = true, .mirrors = QList<PlayMirror>{}});
        QCOMPARE(replaced.url, QStringLiteral("https://b.vn/x.m3u8"));
        QVERIFY(replaced.subtitleStyled);
        QVERIFY(replaced.mirrors.isEmpty());
        QCOMPARE(replaced.movieId, request.movieId);
    }

    void mirrorLists() {
        // Ten entries go in and two come out. The first is trimmed and loses its trailing slashes;
        // the second repeats the id hn and is dropped, so the earlier entry wins. hcm has no label
        // and uses its id. Bases with a query, a fragment or plain http are dropped, the loopback
        // address included although the playback guard accepts that form. A blank id, a numeric
        // base and a bare string are skipped without spoiling the rest.
        const QList<PlayMirror> mirrors = PlayMirror::listFromJson(parse(
            "["
            "{\"id\": \" hn \", \"label\": \" Hà Nội \", \"base\": \" https://a.vn/media/// \"},"
            "{\"id\": \"hn\", \"label\": \"Trùng\", \"base\": \"https://dup.vn\"},"
            "{\"id\": \"hcm\", \"base\": \"https://b.vn\"},"
            "{\"id\": \"q\", \"base\": \"https://c.vn/x?token=1\"},"
            "{\"id\": \"f\", \"base\": \"https://c.vn/x#part\"},"
            "{\"id\": \"h\", \"base\": \"http://c.vn\"},"
            "{\"id\": \"loop\", \"base\": \"http://127.0.0.1:8123/media\"},"
            "{\"id\": \"  \", \"base\": \"https://d.vn\"},"
            "{\"id\": \"n\", \"base\": 5},"
            "\"hn\""
            "]"));
        QCOMPARE(mirrors, (QList<PlayMirror>{{"hn", "Hà Nội", "https://a.vn/media"}, {"hcm", "hcm", "https://b.vn"}}));
        // A single mirror object without a list around it gives an empty list, not a list of one.
        QVERIFY(PlayMirror::listFromJson(parse("{\"id\": \"hn\", \"base\": \"https://a.vn\"}")).isEmpty());
    }

    void thumbnailsNeedTwoGoodAddresses() {
        QCOMPARE(PlaybackThumbnails::fromJson(parse("{\"sprite\": \"https://a.vn/s.jpg\", \"vtt\": \"https://a.vn/s.vtt\"}")),
                 std::optional<PlaybackThumbnails>({"https://a.vn/s.jpg", "https://a.vn/s.vtt"}));
        // One unusable address drops the whole record, so code holding a PlaybackThumbnails from
        // here never has just half of it.
        QCOMPARE(PlaybackThumbnails::fromJson(parse("{\"sprite\": \"https://a.vn/s.jpg\", \"vtt\": \"http://a.vn/s.vtt\"}")),
                 std::nullopt);
        QCOMPARE(PlaybackThumbnails::fromJson(parse("{\"sprite\": \"https://a.vn/s.jpg\"}")), std::nullopt);
        QCOMPARE(PlaybackThumbnails::fromJson(parse("\"https://a.vn/s.jpg\"")), std::nullopt);
    }

    void gestureStepIsNormalised() {
        // A step of 20 is read as 10, while 15 stays 15. Equality, hash and text must all use the
        // normalised step; if the hash used the raw 20, two equal settings could miss each other
        // in a QHash. The single false belongs to gestureBrightness, as the text below shows.
        const PlayerGestureSettings twenty{20, true, false, true};
        const PlayerGestureSettings ten{10, true, false, true};
        QCOMPARE(twenty.seekStepSec(), 10);
        QCOMPARE(twenty, ten);
        QCOMPARE(qHash(twenty), qHash(ten));
        QCOMPARE((PlayerGestureSettings{15, true, true, true}.seekStepSec()), 15);
        QCOMPARE(twenty.toString(), QStringLiteral("PlayerGestureSettings({\"gestureBrightness\":false,"
                                                   "\"gestureHoldSpeed\":true,\"gestureSeekStepSec\":10,"
                                                   "\"gestureVolume\":true})"));
    }

    void variantOptionNamesItsKindOnlyWhenSet() {
        // Without a kind the key is missing altogether, not written as null.
        QCOMPARE((PlayerVariantOption{"auto", "Tự động", std::nullopt}.toJson()),
                 (QJsonObject{{"id", "auto"}, {"label", "Tự động"}}));
        QCOMPARE((PlayerVariantOption{"s1", "HDR", SourceKind::mkv}.toJson()),
                 (QJsonObject{{"id", "s1"}, {"label", "HDR"}, {"kind", "mkv"}}));
    }
};

// The guiless main creates a QCoreApplication, so this test runs without a display.
QTEST_GUILESS_MAIN(TestPlayerContract)
#include "tst_player_contract.moc"
