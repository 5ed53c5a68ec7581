// The HLS master playlist as the local remux reads it, ffmpeg's command line and progress, finding ffmpeg,
// and running it: a small script stands in for ffmpeg where its exit and output matter.

#include "core/external/hls_master.h"
#include "core/external/hls_remuxer.h"

#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::external;
using tavirelo::test::waitForTask;

namespace {

const QUrl kBase(QStringLiteral("https://cdn.example.vn/hls/tap-1/master.m3u8"));

// The list mixes usable entries with ones the parser has to leave out. It has a comma inside a
// quoted name, an upper-case language, a subtitle rendition, an audio rendition without a URI, an
// absolute address on another host, and a highest resolution whose bandwidth is not the highest.
// Tests refer to entries by position, so a new line belongs after the existing ones of its kind.
const char kMaster[] =
    "#EXTM3U\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Tiếng gốc\",LANGUAGE=\"zh\",URI=\"audio/zh.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Lồng tiếng, Việt\",LANGUAGE=\"VI\",DEFAULT=YES,URI=\"audio/vi.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"sub\",NAME=\"Việt\",LANGUAGE=\"vi\",URI=\"sub/vi.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"no uri\",LANGUAGE=\"en\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,CODECS=\"avc1.640028,mp4a.40.2\",AUDIO=\"aud\"\n"
    "v/1080a.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=6000000,RESOLUTION=1920x1080\n"
    "v/1080b.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=4000000,RESOLUTION=3840x2160\n"
    "https://other.example.vn/2160.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=9000000,RESOLUTION=3840x2160\n"
    "# a comment where the address belongs\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=9000000,RESOLUTION=7680x4320\n";

// The name is decoded as UTF-8 because titles hold Vietnamese text, while the address and language
// are read as Latin-1 and must stay ASCII.
HlsAudio audio(const char* uri, const char* language, bool isDefault = false, const char* name = "") {
    return HlsAudio{QUrl(QLatin1String(uri)), QString::fromUtf8(name), QLatin1String(language), isDefault};
}

// A stand-in for ffmpeg: a shell script with the given body.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path comes back when the script cannot be created, and the run that uses it then
    // fails.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n" + body);
    // Closed before the script is run, because Linux refuses to execute a file that is still open
    // for writing. Closing also flushes the body.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

// The tests follow the path of a local remux: parse the master playlist, choose a variant, label
// the audio, build the argument list, find the program, run it and read its progress. The first
// steps are pure functions checked on text and lists. The last three tests start real processes
// from shell scripts, so they need a system with /bin/sh.
class TestHlsRemux : public QObject {
    Q_OBJECT

private slots:
    void readsTheMaster() {
        const HlsMaster master = parseHlsMaster(QString::fromUtf8(kMaster), kBase);
        // Four media lines give two audios: the subtitle rendition is of another type, and the "no
        // uri" one has no playlist of its own to fetch.
        QCOMPARE(master.audios.size(), 2);
        QCOMPARE(master.audios.at(0).uri.toString(), "https://cdn.example.vn/hls/tap-1/audio/zh.m3u8");
        // The comma inside the quotes belongs to the name and does not end the attribute.
        QCOMPARE(master.audios.at(1).name, "Lồng tiếng, Việt");
        // Written as "VI" in the playlist, so the parser lowers the case before languages are
        // compared.
        QCOMPARE(master.audios.at(1).language, "vi");
        QVERIFY(master.audios.at(1).isDefault && !master.audios.at(0).isDefault);
        // The last two STREAM-INF lines have no address.
        QCOMPARE(master.variants.size(), 3);
        QCOMPARE(master.variants.at(0).uri.toString(), "https://cdn.example.vn/hls/tap-1/v/1080a.m3u8");
        QCOMPARE(master.variants.at(0).height, 1080);
        // The variant on the other host passes as well: the scheme is what counts, not the host.
        QVERIFY(master.onlyHttps());
    }

    void picksTheBestVariant() {
        const HlsMaster master = parseHlsMaster(QString::fromUtf8(kMaster), kBase);
        // Height comes before bandwidth: 2160 lines at 4000000 win over 1080 lines at 6000000.
        QCOMPARE(pickBestVariant(master.variants)->uri.toString(), "https://other.example.vn/2160.m3u8");
        // The first two variants are both 1080 lines high, so bandwidth decides between 5000000
        // and 6000000.
        QCOMPARE(pickBestVariant(master.variants.mid(0, 2))->bandwidth, 6000000);
        // The fields are address, bandwidth and height, where a height of 0 means that no
        // resolution was given. Two entries share the bandwidth of 300, and the earlier one is
        // kept.
        const QList<HlsVariant> unsized{{QUrl("https://a.vn/1"), 100, 0}, {QUrl("https://a.vn/2"), 300, 0},
                                        {QUrl("https://a.vn/3"), 300, 0}};
        QCOMPARE(pickBestVariant(unsized)->uri.toString(), "https://a.vn/2");
        // A known height of 360 wins over an unknown one even with a bandwidth of 1 against 300.
        QCOMPARE(pickBestVariant(unsized + QList<HlsVariant>{{QUrl("https://a.vn/4"), 1, 360}})->uri.toString(),
                 "https://a.vn/4");
        // An empty list yields no value, so a caller has to test the result before dereferencing
        // it.
        QVERIFY(!pickBestVariant({}));
    }

    void addressesOtherThanHttpsAreFound() {
        const HlsMaster local = parseHlsMaster(
            "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nfile:///etc/passwd\n", kBase);
        // The parser keeps the file address in the list and does not drop it. Callers have to ask
        // onlyHttps() before they fetch anything.
        QCOMPARE(local.variants.size(), 1);
        QVERIFY(!local.onlyHttps());
        const HlsMaster cleartext = parseHlsMaster(
            "#EXT-X-MEDIA:TYPE=AUDIO,URI=\"http://cdn.example.vn/a.m3u8\"\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n", kBase);
        // The variant resolves to https through the base, so the http audio alone makes the answer
        // false.
        QVERIFY(!cleartext.onlyHttps());
    }

    void labelsTheAudio_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        // For a known language the fixed title is used and the playlist's own name "x" is ignored.
        QTest::newRow("cmn") << "cmn" << "x" << "chi" << "Tiếng Trung";
        QTest::newRow("vie") << "vie" << "" << "vie" << "Thuyết minh";
        QTest::newRow("ja") << "ja" << "" << "jpn" << "Tiếng Nhật";
        QTest::newRow("eng") << "eng" << "" << "eng" << "Tiếng Anh";
        // A language outside the known ones keeps its code and takes the playlist's name as title.
        QTest::newRow("other with name") << "ko" << "Hàn" << "ko" << "Hàn";
        QTest::newRow("nothing") << "" << "" << "und" << "Âm thanh";
    }
    void labelsTheAudio() {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, title);
        const auto label = audioLabel(HlsAudio{QUrl(), name, language, false});
        QCOMPARE(label.first, code);
        QCOMPARE(label.second, title);
    }

    void buildsTheCommandLine() {
        // ffmpeg applies input options to the next -i alone, so this group has to be repeated
        // before each playlist.
        const QStringList playlist{"-protocol_whitelist", "file,crypto", "-allowed_extensions", "ALL", "-i"};
        // Audio playlists pair with the renditions by position: "/c/5.m3u8" is the "zh" one and
        // "/c/9.m3u8" the "vi" one.
        const QStringList args = buildRemuxArgs("/c/1.m3u8", {audio("https://a.vn/zh.m3u8", "zh"), audio("https://a.vn/vi.m3u8", "vi", true)},
                                                {"/c/5.m3u8", "/c/9.m3u8"}, QString("/c/10.ass"), "/d/Tập 1.mkv.part");
        QStringList expected{"-hide_banner", "-nostdin", "-y", "-loglevel", "error", "-nostats", "-progress", "pipe:1"};
        for (const char* input : {"file:/c/1.m3u8", "file:/c/5.m3u8", "file:/c/9.m3u8"}) expected << playlist << input;
        // The subtitle is a plain local file, so "file" is the one protocol it needs.
        expected << "-protocol_whitelist" << "file" << "-i" << "file:/c/10.ass";
        // Input numbers follow the order above: 0 is the video, 1 and 2 the audios, 3 the
        // subtitle. The variant's own sound, "0:a?", is mapped after the renditions so that a:0
        // and a:1 in the metadata still mean the renditions. Its question mark lets a variant
        // without sound pass.
        expected << "-map" << "0:v:0" << "-map" << "1:a:0" << "-map" << "2:a:0" << "-map" << "0:a?" << "-map" << "3:s:0" << "-c" << "copy"
                 << "-disposition:v:0" << "default"
                 << "-metadata:s:a:0" << "language=chi" << "-metadata:s:a:0" << "title=Tiếng Trung" << "-disposition:a:0" << "0"
                 << "-metadata:s:a:1" << "language=vie" << "-metadata:s:a:1" << "title=Thuyết minh" << "-disposition:a:1" << "default"
                 << "-metadata:s:s:0" << "language=vie" << "-metadata:s:s:0" << "title=TAVIRELO" << "-disposition:s:0" << "default"
                 << "-f" << "matroska" << "/d/Tập 1.mkv.part";
        QCOMPARE(args, expected);

        const QStringList bare = buildRemuxArgs("/c/1.m3u8", {}, {}, std::nullopt, "/o.mkv");
        // The first eight arguments are the common ones checked above, so the comparison starts
        // after them. Without renditions there is no audio metadata and no audio disposition.
        QCOMPARE(bare.mid(8), QStringList(playlist) << "file:/c/1.m3u8" << "-map" << "0:v:0" << "-map" << "0:a?" << "-c" << "copy"
                                                    << "-disposition:v:0" << "default" << "-f" << "matroska" << "/o.mkv");
        // Without a default rendition the first one is.
        const QStringList twoPlain = buildRemuxArgs("/v", {audio("https://a/1", "ko"), audio("https://a/2", "")}, {"/1", "/2"},
                                                    std::nullopt, "/o");
        // The value is the argument after the option. If the option were absent, indexOf would
        // give -1 and the lookup would land on the first argument, which does not match either.
        QCOMPARE(twoPlain.at(twoPlain.indexOf("-disposition:a:0") + 1), "default");
        QCOMPARE(twoPlain.at(twoPlain.indexOf("-disposition:a:1") + 1), "0");
    }

    void readsProgress_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("seconds");  // -1: none
        QTest::newRow("us") << "out_time_us=1500000" << 1.5;
        // The blanks and the carriage return are trimmed, and the value is divided by 1000000 as
        // for out_time_us, giving 2.0 and not 2000.
        QTest::newRow("ms is microseconds too") << "  out_time_ms=2000000\r" << 2.0;
        // 0 hours, 1 minute and 2.5 seconds: 60 + 2.5 = 62.5.
        QTest::newRow("clock") << "out_time=00:01:02.500000" << 62.5;
        QTest::newRow("clock without fraction") << "out_time=01:00:00" << 3600.0;
        // Minus one microsecond would be -0.000001 s, so the -1 expected here really stands for no
        // value.
        QTest::newRow("negative") << "out_time_us=-1" << -1.0;
        QTest::newRow("unknown time") << "out_time=N/A" << -1.0;
        QTest::newRow("other key") << "progress=continue" << -1.0;
    }
    void readsProgress() {
        QFETCH(QString, line);
        QFETCH(double, seconds);
        QCOMPARE(parseFfmpegProgress(line).value_or(-1), seconds);
    }

    void findsFfmpeg() {
        // The file table and PATH are the whole system the locator sees; other variables read as
        // empty.
        const auto locator = [](TargetPlatform platform, QString exe, QSet<QString> files, QString path) {
            return FfmpegLocator({platform, exe, [files](const QString& f) { return files.contains(f); },
                                  [path](const QString& name) { return name == u"PATH" ? path : QString(); }})
                .find();
        };
        // Both bundled places hold the program, and the one right beside the application wins.
        QCOMPARE(locator(TargetPlatform::windows, "C:\\App\\tavirelo.exe",
                         {"C:\\App\\ffmpeg.exe", "C:\\App\\data\\ffmpeg\\ffmpeg.exe"}, "C:\\bin"),
                 "C:\\App\\ffmpeg.exe");
        QCOMPARE(locator(TargetPlatform::windows, "C:\\App\\tavirelo.exe", {"C:\\App\\data\\ffmpeg\\ffmpeg.exe"}, ""),
                 "C:\\App\\data\\ffmpeg\\ffmpeg.exe");
        // The search path's relative and drive-relative entries are passed over.
        QCOMPARE(locator(TargetPlatform::windows, "C:\\App\\tavirelo.exe",
                         {".\\ffmpeg.exe", "tools\\ffmpeg.exe", "C:ffmpeg.exe", "D:\\ff\\bin\\ffmpeg.exe"},
                         ".;tools;C:;\"D:\\ff\\bin\""),
                 "D:\\ff\\bin\\ffmpeg.exe");
        // PATH is split at colons on Linux, and the relative "bin" is passed over for "/usr/bin".
        QCOMPARE(locator(TargetPlatform::linuxDesktop, "/opt/tavirelo/tavirelo", {"/usr/bin/ffmpeg"}, "bin:/usr/bin"),
                 "/usr/bin/ffmpeg");
        QVERIFY(!locator(TargetPlatform::windows, "tavirelo.exe", {}, "C:\\none"));
    }

    void keepsTheLastErrorLinesOfAFailedRun() {
        QTemporaryDir dir;
        // Progress goes to standard output and errors to standard error, as the two are read
        // apart. Each of the twenty error lines is followed by an empty one, to show that blank
        // lines take no place in the kept tail.
        const QString ffmpeg = writeScript(dir, "ffmpeg",
                                           "echo out_time_us=1500000\necho progress=continue\n"
                                           "i=1; while [ $i -le 20 ]; do echo \"lỗi $i\" >&2; echo >&2; i=$((i+1)); done\nexit 1\n");
        HlsRemuxer remuxer;
        QList<double> progress;
        const RemuxResult result = waitForTask(remuxer.run(ffmpeg, {}, [&](double s) { progress.append(s); }));
        QVERIFY(!result.ok && !result.cancelled);
        QStringList expected;
        // Eight lines are kept, so of 1 to 20 the numbers 13 to 20 remain.
        for (int i = 13; i <= 20; ++i) expected << QStringLiteral("lỗi %1").arg(i);
        QCOMPARE(*result.message, expected.join('\n'));
        // "progress=continue" carries no time and causes no callback.
        QCOMPARE(progress, QList<double>{1.5});
        // The remuxer is idle once its task has ended, which is what lets otherEnds() run one
        // object three times.
        QVERIFY(!remuxer.isRunning());
    }

    void otherEnds() {
        QTemporaryDir dir;
        HlsRemuxer remuxer;
        // With nothing on standard error the message is built from the exit code.
        const RemuxResult silent = waitForTask(remuxer.run(writeScript(dir, "silent", "exit 3\n"), {}, {}));
        QCOMPARE(*silent.message, "ffmpeg thoát mã 3");
        // The exit code decides: text on standard error does not turn a run with code 0 into a
        // failure.
        const RemuxResult ok = waitForTask(remuxer.run(writeScript(dir, "ok", "echo ghi >&2\nexit 0\n"), {}, {}));
        QVERIFY(ok.ok);
        const RemuxResult missing = waitForTask(remuxer.run(dir.filePath("none"), {}, {}));
        QVERIFY(!missing.ok && !missing.cancelled);
        QVERIFY2(missing.message->startsWith("Không chạy được ffmpeg: "), qPrintable(*missing.message));
    }

    void cancelKillsFfmpeg() {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("pid");
        // The process id is written before the progress line, because that line triggers the
        // cancel and the test needs the id afterwards. exec makes sleep take over the shell's
        // process id, so the recorded id is the process that has to die.
        const QString ffmpeg = writeScript(dir, "ffmpeg", "echo $$ > \"$1\"\necho out_time_us=1000000\nexec sleep 60\n");
        HlsRemuxer remuxer;
        bool cancelledOnProgress = false;
        // cancel() is called from inside the progress callback, so the remuxer has to bear being
        // stopped while it is handling output.
        const RemuxResult result = waitForTask(remuxer.run(ffmpeg, {pidFile}, [&](double) {
            cancelledOnProgress = true;
            remuxer.cancel();
        }));
        QVERIFY(cancelledOnProgress);
        QVERIFY(result.cancelled && !result.ok);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pid = file.readAll().trimmed();
        // A killed process that has not been waited for still has its /proc entry, so its absence
        // shows that the process was both ended and reaped before the task finished. This check
        // relies on Linux.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));
    }
};

// The application object supplies the event loop that QProcess and the awaited tasks depend on.
QTEST_GUILESS_MAIN(TestHlsRemux)
#include "tst_hls_remux.moc"
