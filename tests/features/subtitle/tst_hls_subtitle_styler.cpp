// The subtitle styler against the local stand-in over real sockets: the stand-in serves a media folder of
// this test (an episode's combined script, its split halves, a half of another resolution, scripts for the
// cache and one over the download limit); the styler writes into a private folder of the test, and reads a
// downloaded episode's subtitle from its file once allowed.

#include "core/player/ass_fixtures.h"
#include "core/player/ass_restyle.h"
#include "core/network/network_transport.h"
#include "core/player/playback_guards.h"
#include "devserver.h"
#include "features/subtitle/desktop_subtitle_request.h"
#include "features/subtitle/subtitle_fetch.h"
#include "platform/private_folder.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>

using namespace tavirelo;
using namespace tavirelo::subtitle;
using namespace Qt::StringLiterals;
using player::PlaybackRequest;
using player::SourceKind;
using player::SubtitleStyle;
using test::DevServer;
using test::waitForTask;

namespace {

// Server paths: url() puts the server's base in front of them, while requestCount() takes them
// bare. initTestCase writes a file of the same name into media_ for each path up to kHuge; a path
// without such a file stands for a missing script.
const QString kCombined = u"/media/tap-12.app.ass"_s;
const QString kDialogue = u"/media/tap-12.dialog.ass"_s;
const QString kInfo = u"/media/tap-12.info.ass"_s;
const QString kInfo720 = u"/media/tap-12.info-720.ass"_s;
// Four addresses with the same text. Three of them fill the cache beside the merged episode and
// the fourth overflows it, so a fixture less would leave the eviction test without its fifth
// entry.
const QStringList kOthers = {u"/media/tap-13.ass"_s, u"/media/tap-14.ass"_s, u"/media/tap-15.ass"_s,
                             u"/media/tap-16.ass"_s};
const QString kHuge = u"/media/huge.ass"_s;

// A failed QVERIFY or QCOMPARE leaves this helper only: the test is marked as failed but its
// caller runs on. The file closes on return, so the bytes are on disk before the server or the
// styler reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty text. A check that something is absent would then
// pass by itself, so the tests pair it with a check for text that must be there.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sorted by name, so a list of expected names has to be sorted before it is compared. A folder
// that does not exist yet gives an empty list.
QStringList generatedFiles(const QString& folder) {
    return QDir(folder).entryList({u"*.ass"_s}, QDir::Files, QDir::Name);
}

}  // namespace

// One server runs for the whole class, while init() gives each test function, and each data row, a
// new home folder, transport and styler and sets the request counts back. A test asks the styler
// for a path, then looks at two things: the file it names and how often the server was asked for
// each address. The counts are what tells a cached script from a downloaded one, so they must
// start at zero in each row.
class TestHlsSubtitleStyler : public QObject {
    Q_OBJECT

    QTemporaryDir media_;
    // Declared after media_, so the server goes away before the folder it serves.
    std::unique_ptr<DevServer> server_;
    // Declared before styler_, which is built with it and so is destroyed first. It is shared by
    // all rows, and no test here moves its time.
    VirtualClock clock_;
    std::unique_ptr<QTemporaryDir> home_;
    // Inside home_, but not created by init(): the styler has to make it, and the link test needs
    // the name to be free.
    QString folder_;
    std::unique_ptr<HlsSubtitleStyler> styler_;

    QString url(const QString& path) const { return server_->httpsBase().toString() + path; }

    // The combined script's address is set even for a split request, because it is what the styler
    // falls back to. info goes in as given, with its query if it has one, so that a row can name a
    // half that will not merge or does not exist.
    PlaybackRequest request(SourceKind kind, bool split = false, const QString& info = kInfo) const {
        PlaybackRequest request;
        request.kind = kind;
        request.url = url(u"/media/hls/master.m3u8"_s);
        request.subtitleUrl = url(kCombined);
        request.headers = {{u"User-Agent"_s, u"TAVIRELO-test"_s}};
        if (split) {
            request.dialogSubtitleUrl = url(kDialogue);
            request.infoSubtitleUrl = url(info);
        }
        return request;
    }

    // For server paths only, since url() is put in front. The result is a file in folder_, or the
    // same address when no file could be made. Tests with local or plain http addresses call
    // styledPath() themselves.
    QString styled(const QString& path, const SubtitleStyle& style = {}) {
        return waitForTask(styler_->styledPath(url(path), style, {}));
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.isValid());
        writeFile(media_.filePath(u"tap-12.app.ass"_s), test::kEpisodeAss.toUtf8());
        writeFile(media_.filePath(u"tap-12.dialog.ass"_s), test::kDialogueAss.toUtf8());
        writeFile(media_.filePath(u"tap-12.info.ass"_s), test::kInformationalAss.toUtf8());
        // The same events at 1280x720. The row about another resolution rests on this replacement
        // matching: with the text unchanged the halves would merge.
        writeFile(media_.filePath(u"tap-12.info-720.ass"_s),
                  QString(test::kInformationalAss).replace(u"PlayResX: 1920\nPlayResY: 1080"_s, u"PlayResX: 1280\nPlayResY: 720"_s).toUtf8());
        for (const QString& other : kOthers)
            writeFile(media_.filePath(QFileInfo(other).fileName()), test::kDialogueAss.toUtf8());
        // One character past the limit, as a script with a very long event would be.
        writeFile(media_.filePath(u"huge.ass"_s),
                  test::kDialogueAss.toUtf8() + QByteArray(kMaxSubtitleChars - test::kDialogueAss.size() + 1, 'x'));
        server_ = std::make_unique<DevServer>(QStringList{u"--media"_s, media_.path()});
        // When initTestCase fails, Qt Test runs none of the test functions, so they need not check
        // the server again.
        QVERIFY2(server_->isRunning(), qPrintable(server_->errorString()));
    }

    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        folder_ = home_->filePath(u"tavirelo-sub"_s);
        auto transport = std::make_shared<network::NetworkTransport>(server_->sslConfiguration(),
                                                                     network::NetworkTransport::CertificateCheck(), clock_);
        // The folder comes from a function that reads folder_ when it is called, not from a copy
        // made here.
        styler_ = std::make_unique<HlsSubtitleStyler>(httpSubtitleFetch(makeSubtitleHttpClient(std::move(transport))),
                                                      [this] { return folder_; }, clock_);
        server_->resetRequests();
    }

    // The styler goes while its home folder still exists; the next init() replaces home_, which
    // deletes the old one.
    void cleanup() { styler_.reset(); }

    void preparesTheFileThePlanNeeds_data() {
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("infoOnly");
        const SubtitleStyle standard;
        QTest::newRow("default look, file") << SourceKind::mkv << standard << false << false;
        // With the default look a stream still gets a styled file, while the mkv request above is
        // left alone. An mkv gets a file once the style differs, as with size 90 below, or once
        // only the informational lines are wanted.
        QTest::newRow("default look, stream") << SourceKind::hls << standard << true << false;
        QTest::newRow("own look, file") << SourceKind::mkv << standard.copyWith({.fontSize = 90}) << true << false;
        QTest::newRow("info only, file") << SourceKind::mkv << standard.copyWith({.infoOnly = true}) << false << true;
    }
    void preparesTheFileThePlanNeeds() {
        QFETCH(SourceKind, kind);
        QFETCH(SubtitleStyle, style);
        QFETCH(bool, styled);
        QFETCH(bool, infoOnly);
        const PlaybackRequest original = request(kind);
        const PlaybackRequest prepared = waitForTask(prepareDesktopSubtitleRequest(original, style, *styler_));
        QCOMPARE(prepared.subtitleStyled, styled);
        QCOMPARE(prepared.subtitleInfoOnly, infoOnly);
        // Nothing to prepare means an equal request and no download at all. There is no generated
        // file to look into, so the row ends here.
        if (!styled && !infoOnly) {
            QCOMPARE(prepared, original);
            QCOMPARE(server_->requestCount(kCombined), 0);
            return;
        }
        const QString path = *prepared.subtitleUrl;
        QVERIFY(player::isAppSubtitleFile(path, {folder_}));
        const QString text = readText(path);
        // In the info-only row both this style and the main dialogue must be missing, while the
        // sect's name below must be in either kind of file.
        QCOMPARE(text.contains(u"Style: TAVIRELO,"_s), styled);
        QCOMPARE(text.contains(u"Ta đi trước một bước."_s), styled);  // main dialogue only in the styled file
        QVERIFY(text.contains(u"Thiên Kiếm Tông"_s));
        QVERIFY(!prepared.alwaysOnSubtitleUrl);
        // A prepared request is not prepared again.
        QCOMPARE(waitForTask(prepareDesktopSubtitleRequest(prepared, style, *styler_)), prepared);
        // Still one file and one download after the second call, so preparing again did no work.
        QCOMPARE(generatedFiles(folder_).size(), 1);
        QCOMPARE(server_->requestCount(kCombined), 1);
    }

    // Follows the two files of a playing request while the viewer tries out sizes: they must
    // outlive the clean-up of older files until another request takes over.
    void mergedSplitScriptsKeepTheirAlwaysOnFileThroughStyleChanges() {
        const PlaybackRequest prepared =
            waitForTask(prepareDesktopSubtitleRequest(request(SourceKind::hls, true), SubtitleStyle(), *styler_));
        QVERIFY(prepared.subtitleStyled);
        QVERIFY(prepared.alwaysOnSubtitleUrl);
        const QString alwaysOn = readText(*prepared.alwaysOnSubtitleUrl);
        // The always-on file carries the signs and none of the dialogue, so it can stay up by
        // itself.
        QVERIFY(alwaysOn.contains(u",TT_sign,"_s));
        QVERIFY(!alwaysOn.contains(u"Sư huynh"_s));
        const QString styledText = readText(*prepared.subtitleUrl);
        QVERIFY(styledText.contains(u"Style: TAVIRELO,"_s));
        QVERIFY(styledText.contains(u"Chợ phía Đông"_s));
        QCOMPARE(server_->requestCount(kCombined), 0);  // built from the halves, not from the combined script

        QStringList changes;
        // Five sizes name five files. With the two of the request that would be seven, but only
        // those for 70 and 80 stay beside the request's two; 40, 50 and 60 are removed.
        for (int size : {40, 50, 60, 70, 80})
            changes.append(QFileInfo(styled(kCombined, SubtitleStyle().copyWith({.fontSize = double(size)}))).fileName());
        // The two newest files and the two the playing request refers to.
        QStringList expected{changes[3], changes[4], QFileInfo(*prepared.subtitleUrl).fileName(),
                             QFileInfo(*prepared.alwaysOnSubtitleUrl).fileName()};
        expected.sort();
        QCOMPARE(generatedFiles(folder_), expected);
        // Both halves were fetched once, for the merge; none of the five restyles asked for them
        // again.
        QCOMPARE(server_->requestCount(kDialogue), 1);
        QCOMPARE(server_->requestCount(kInfo), 1);

        // The next request frees them.
        waitForTask(prepareDesktopSubtitleRequest(request(SourceKind::mkv), SubtitleStyle(), *styler_));
        styled(kCombined);
        // The mkv request with the default look needs no file, but it replaces the stream's
        // request, whose files lose their hold. After one more styled file the folder is down from
        // four to two.
        QCOMPARE(generatedFiles(folder_).size(), 2);
    }

    void splitScriptsThatDoNotMergeFallBackToTheCombinedScript_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("other resolution") << kInfo720 << u"^Phụ đề tách: hai file khác PlayRes hoặc hỏng, dùng .app.ass$"_s;
        // The lookahead after the bracket rejects a message with "secret" in it. Had the query
        // been logged, the expected message would count as not received and the row would fail.
        QTest::newRow("missing half, signed address")
            << u"/media/tap-12.missing.ass?token=secret"_s << u"^Phụ đề tách: không tải được \\((?!.*secret).+\\), dùng .app.ass$"_s;
    }
    void splitScriptsThatDoNotMergeFallBackToTheCombinedScript() {
        QFETCH(QString, info);
        QFETCH(QString, diagnostic);
        // ignoreMessage() covers one message, so the second round expects the fallback to be
        // reported again.
        for (int round = 0; round < 2; ++round) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(diagnostic));
            const PlaybackRequest prepared =
                waitForTask(prepareDesktopSubtitleRequest(request(SourceKind::hls, true, info), SubtitleStyle(), *styler_));
            QVERIFY(!prepared.alwaysOnSubtitleUrl);
            QVERIFY(prepared.subtitleStyled);
            QVERIFY(readText(*prepared.subtitleUrl).contains(u"Ở trên cao"_s));  // the combined script's own line
        }
        // Two rounds, one download: the second round takes the combined script from the cache,
        // although the halves fail to merge each time.
        QCOMPARE(server_->requestCount(kCombined), 1);
    }

    // The cache holds four scripts. The merge goes in first and the three others fill it; the
    // fourth other pushes the merge out, and the next prepare() has to download both halves again.
    void aFifthScriptEvictsTheOldestAndItsPreparedMark() {
        const auto prepare = [this] {
            return waitForTask(styler_->prepareSplit(url(kCombined), url(kDialogue), url(kInfo), {}));
        };
        QVERIFY(prepare());
        QVERIFY(prepare());
        QCOMPARE(server_->requestCount(kDialogue), 1);
        for (int i = 0; i < 3; ++i)
            styled(kOthers[i]);
        // A hit does not make the merge any younger: it is used here, yet it is the entry that the
        // next script pushes out.
        QVERIFY(prepare());
        QCOMPARE(server_->requestCount(kDialogue), 1);  // three others and the merge fill the cache

        styled(kOthers[3]);
        QVERIFY(prepare());
        // If the prepared mark outlived the evicted text, prepare() would report success without a
        // download and this count would stay at 1.
        QCOMPARE(server_->requestCount(kDialogue), 2);
        QCOMPARE(server_->requestCount(kInfo), 2);
        QCOMPARE(server_->requestCount(kCombined), 0);
        // The oldest of the others went to make room.
        styled(kOthers[0]);
        // Putting the merge back pushed out kOthers[0], hence its second download. That one in
        // turn takes the place of kOthers[1], so kOthers[3] is still there and stays at one
        // request.
        QCOMPARE(server_->requestCount(kOthers[0]), 2);
        styled(kOthers[3]);
        QCOMPARE(server_->requestCount(kOthers[3]), 1);
    }

    void downloadsThatFailGiveTheAddressBack_data() {
        QTest::addColumn<QString>("path");
        // The filler is the limit less the script's length plus one, so the text comes to the
        // limit plus one in characters. Its size in bytes is larger still, as the script has
        // letters outside ASCII.
        QTest::newRow("over the limit") << kHuge;
        QTest::newRow("missing") << u"/media/tap-99.ass"_s;
    }
    void downloadsThatFailGiveTheAddressBack() {
        QFETCH(QString, path);
        QCOMPARE(styled(path), url(path));
        PlaybackRequest withPath = request(SourceKind::hls);
        withPath.subtitleUrl = url(path);
        // The whole request comes back equal, so the styled mark is not set on an address that was
        // never restyled.
        QCOMPARE(waitForTask(prepareDesktopSubtitleRequest(withPath, SubtitleStyle(), *styler_)), withPath);
        QVERIFY(generatedFiles(folder_).isEmpty());
    }

    void addressesOutsideTheGuardStayAsTheyAre() {
        const QString plainHttp = u"http://example.com/vi.ass"_s;
        QCOMPARE(waitForTask(styler_->styledPath(plainHttp, {}, {})), plainHttp);
        const QString local = home_->filePath(u"vi.ass"_s);
        QCOMPARE(waitForTask(styler_->rawPath(local, {})), local);
        // One refused half is enough to refuse the pair, and the count below shows that the
        // acceptable half was not fetched either.
        QVERIFY(!waitForTask(styler_->prepareSplit(url(kCombined), plainHttp, url(kInfo), {})));
        QCOMPARE(server_->requestCount(kInfo), 0);
    }

    void anAllowedDownloadedSubtitleIsReadFromItsFile() {
        const QString local = home_->filePath(u"tap-9.ass"_s);
        writeFile(local, test::kEpisodeAss.toUtf8());
        const SubtitleStyle style = SubtitleStyle().copyWith({.fontSize = 40});
        QCOMPARE(waitForTask(styler_->styledPath(local, style, {})), local);  // not allowed yet
        const QString missing = home_->filePath(u"khong-co.ass"_s);
        // The missing file is allowed as well, so that the last check meets a failed read and not
        // the refusal seen above.
        styler_->allowLocalFiles({local, missing});
        const QString path = waitForTask(styler_->styledPath(local, style, {}));
        QVERIFY(path.startsWith(folder_));
        // Compared with the whole rewritten text, so a local script must come out exactly as
        // rewriteAss() gives it.
        QCOMPARE(readText(path), player::rewriteAss(test::kEpisodeAss, style));
        QCOMPARE(waitForTask(styler_->styledPath(missing, style, {})), missing);
    }

    void theFolderIsPrivate() {
        // The folder exists only once a file has been made, so this must succeed before its mode
        // can be read.
        QVERIFY(styled(kCombined) != url(kCombined));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder_).constData(), &info), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions.
        QCOMPARE(info.st_mode & 0777, 0700u);
        // A folder of this user left open to others is closed again.
        QVERIFY(QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));
        // Same script and same style as before, yet the folder's mode, 0705 by now, has to be put
        // back to 0700.
        QVERIFY(styled(kCombined) != url(kCombined));
        QCOMPARE(::lstat(QFile::encodeName(folder_).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
    }

    // The link takes the folder's name before the styler first needs it. It leads to a real folder
    // that could be written to, so the empty target shows that the link was not followed.
    void aLinkInPlaceOfTheFolderIsRefused() {
        const QString elsewhere = home_->filePath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, folder_));
        QCOMPARE(styled(kCombined), url(kCombined));
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY(!platform::ensurePrivateFolder(std::filesystem::path(folder_.toStdString())));
    }
};

// No window is needed, but the sockets and tasks need the event loop of a core application.
QTEST_GUILESS_MAIN(TestHlsSubtitleStyler)
#include "tst_hls_subtitle_styler.moc"
