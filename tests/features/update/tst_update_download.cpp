// The installer download against the local stand-in's https file over real sockets: resume from a ".part"
// file with a byte range, a server that ignores or refuses the range, short bodies, hash mismatches, a
// verified file used again without a request, cancellation; and the file name rules.

#include "data/releases/release_repository.h"
#include "features/update/update_download.h"
#include "stand_in_api.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavirelo;
using namespace tavirelo::update;
using test::failureOf;
using test::waitForTask;

namespace {

// The server's view of the file, used to plant faults and to look up requests. It must match the
// path in the release's url, or counts stay at 0 and faults hit nothing.
const QString kFilePath = QStringLiteral("/downloads/TAVIRELO-Setup-1.0.60.exe");

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also fails
// when the file is missing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder must exist already. A failed check here records the failure but returns from
// this helper alone, and the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// The release and its bytes are fetched once, then each download test plants files or server
// faults, runs download() and checks three things: the disk, the server's request log and the
// reported progress. The folder, the faults and the log are renewed between tests; the release is
// not, so a test that alters it must put it back.
class TestUpdateDownload : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    std::unique_ptr<UpdateDownloader> downloader_;
    std::unique_ptr<QTemporaryDir> folder_;
    ReleaseInfo release_;
    // The yardstick for the downloads, checked against the release's size and hash before any test
    // runs.
    QByteArray bytes_;  // the file as the stand-in serves it
    QList<UpdateProgress> progress_;

    // The update subfolder is not made by init(), so on a fresh download the downloader has to
    // create it. The name depends on release_.url, which some tests change.
    QString target() const { return folder_->filePath(QStringLiteral("update/") + updateFileName(release_)); }
    QString part() const { return target() + QStringLiteral(".part"); }
    // Collects the progress reports in order, so tests can look at the first and the last. The
    // token is passed by value.
    QCoro::Task<QString> download(network::CancelToken cancel = {}) {
        return downloader_->download(release_, target(), cancel, [this](UpdateProgress p) { progress_.append(p); });
    }
    // The header of the latest request, so after a retry it describes the second one. A missing
    // header reads as an empty string, which the tests take as no range sent.
    QString rangeSent() {
        return stand_->server.lastRequest(kFilePath).value("headers").toObject().value("range").toString();
    }
    int requests() { return stand_->server.requestCount(kFilePath); }
    // The parameter hides the method of the same name, hence this->part(). The folder is made
    // first because writeFile does not do it.
    void startWithPart(const QByteArray& part) {
        QDir().mkpath(QFileInfo(target()).absolutePath());
        writeFile(this->part(), part);
    }
    // The size comes first because a mismatch then prints two short numbers. The bytes are
    // compared with QVERIFY, which does not print them, and a leftover ".part" file is a failure
    // too.
    void verifyTheFileArrived() {
        QCOMPARE(QFileInfo(target()).size(), bytes_.size());
        QVERIFY(readAll(target()) == bytes_);
        QVERIFY(!QFileInfo::exists(part()));
    }

private slots:
    void initTestCase() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        ReleaseRepository releases(stand_->api);
        release_ = waitForTask(releases.latest(ReleasePlatform::windows, 55));
        downloader_ = std::make_unique<UpdateDownloader>(stand_->server.sslConfiguration());
        // The reference copy goes to a folder of its own that vanishes when this method returns;
        // its bytes stay in memory.
        QTemporaryDir reference;
        const QString file = waitForTask(downloader_->download(release_, reference.filePath(QStringLiteral("a.exe")), {}, {}));
        bytes_ = readAll(file);
        QCOMPARE(bytes_.size(), release_.sizeBytes);
        // Ties the served bytes to the release. If they disagreed, each later hash failure would
        // point at the downloader by mistake.
        QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(bytes_, QCryptographicHash::Sha256).toHex()), release_.sha256);
    }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        progress_.clear();
        stand_->server.clearFaults();
        // Also forgets the reference download, so a test can expect 0 requests.
        stand_->server.resetRequests();
    }
    void cleanupTestCase() {
        downloader_.reset();
        stand_.reset();
    }

    void aFreshDownloadIsHashedAndNamed() {
        QCOMPARE(waitForTask(download()), target());
        verifyTheFileArrived();
        QCOMPARE(QFileInfo(target()).fileName(), QStringLiteral("TAVIRELO-Setup-1.0.60.exe"));
        QCOMPARE(rangeSent(), QString());
        // Byte ranges, the size and the hash refer to the file as stored, so the server is asked
        // not to compress it.
        QCOMPARE(stand_->server.lastRequest(kFilePath).value("headers").toObject().value("accept-encoding").toString(),
                 QStringLiteral("identity"));
        QVERIFY(!stand_->server.lastRequest(kFilePath).value("headers").toObject().contains("authorization"));
        // The first report comes before any byte has arrived, with the total already known from
        // the release.
        QCOMPARE(progress_.first(), (UpdateProgress{0, release_.sizeBytes}));
        QCOMPARE(progress_.last(), (UpdateProgress{release_.sizeBytes, release_.sizeBytes}));
    }

    void aPartResumesWithARange() {
        // 1000 bytes on disk cover the offsets 0 to 999, so the request has to begin at offset
        // 1000, and the progress starts there instead of at 0.
        startWithPart(bytes_.left(1000));
        waitForTask(download());
        QCOMPARE(rangeSent(), QStringLiteral("bytes=1000-"));
        QCOMPARE(progress_.first(), (UpdateProgress{1000, release_.sizeBytes}));
        verifyTheFileArrived();
    }

    void aServerIgnoringTheRangeRestartsTheFile() {
        startWithPart(QByteArray(1000, 'x'));  // not the file's bytes: a 200 answer must not append to them
        stand_->server.addFault({{"path", kFilePath}, {"kind", "ignoreRange"}, {"times", 1}});
        waitForTask(download());
        QCOMPARE(rangeSent(), QStringLiteral("bytes=1000-"));
        // The full answer makes the 1000 bytes on disk worthless, so the count starts again from 0
        // as well.
        QCOMPARE(progress_.first().received, qint64(0));
        verifyTheFileArrived();
    }

    void aRefusedRangeDeletesThePartAndAsksAgain() {
        startWithPart(bytes_.left(1000));
        // Status 416 means that the range cannot be served. The fault holds for one request, so
        // the second one gets the file.
        stand_->server.addFault({{"path", kFilePath}, {"kind", "status"}, {"status", 416}, {"times", 1}});
        waitForTask(download());
        QCOMPARE(requests(), 2);
        // This is the second request: the part is gone by then, so there is no offset left to ask
        // for.
        QCOMPARE(rangeSent(), QString());
        verifyTheFileArrived();
    }

    void aShortBodyKeepsThePartForAResume() {
        // The server ends the body after 300000 bytes, once, so the second download below can
        // complete.
        stand_->server.addFault({{"path", kFilePath}, {"kind", "truncate"}, {"bytes", 300000}, {"times", 1}});
        const UpdateDownloadException cut = failureOf<UpdateDownloadException>(download());
        // The cut may surface as a broken connection or as a body that ends too early, and either
        // message is accepted.
        QVERIFY2(cut.message() == QStringLiteral("Mất kết nối khi tải") || cut.message().startsWith(QStringLiteral("Tải chưa đủ (")),
                 qPrintable(cut.message()));
        QVERIFY(!QFileInfo::exists(target()));
        const qint64 kept = QFileInfo(part()).size();
        // How much reached the disk before the cut depends on timing, so the test fixes limits,
        // not a number. What was kept must be an exact beginning of the file, or resuming would
        // spoil it.
        QVERIFY(kept > 0 && kept <= 300000);
        QVERIFY(readAll(part()) == bytes_.left(kept));

        progress_.clear();
        waitForTask(download());
        // The offset has to be the size found on disk, not the 300000 bytes the server sent.
        QCOMPARE(rangeSent(), QStringLiteral("bytes=%1-").arg(kept));
        verifyTheFileArrived();
    }

    void aHashMismatchDeletesThePart() {
        const ReleaseInfo original = release_;
        // Right length, wrong value: the whole body arrives and fails just at the final
        // comparison.
        release_.sha256 = QString(64, u'a');
        const UpdateChecksumException mismatch = failureOf<UpdateChecksumException>(download());
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the false hash to the tests after it.
        release_ = original;
        QCOMPARE(mismatch.expected(), QString(64, u'a'));
        QCOMPARE(mismatch.actual(), original.sha256);
        QVERIFY(mismatch.toString().startsWith(QStringLiteral("UpdateChecksumException(expected: aaaa")));
        // Resuming could not repair a file with wrong bytes, so unlike after a cut connection the
        // part goes.
        QVERIFY(!QFileInfo::exists(part()));
        QVERIFY(!QFileInfo::exists(target()));
    }

    void aVerifiedFileIsUsedWithoutARequest() {
        // Both files exist here. The finished one passes its hash and is used, and the short part
        // beside it is cleaned up.
        startWithPart(bytes_.left(10));
        writeFile(target(), bytes_);
        QCOMPARE(waitForTask(download()), target());
        QCOMPARE(requests(), 0);
        verifyTheFileArrived();
    }

    void aCompletePartBecomesTheFileWithoutARequest() {
        // A part of full length is hashed and renamed. Asking for the rest would start one past
        // the last byte, a range the server cannot serve.
        startWithPart(bytes_);
        waitForTask(download());
        QCOMPARE(requests(), 0);
        verifyTheFileArrived();
    }

    // Files that cannot be the release are deleted and the whole file is fetched.
    void unusableFilesStartOver_data() {
        QTest::addColumn<bool>("asTarget");
        QTest::addColumn<QByteArray>("content");
        // These sizes must follow the served file. With 1572864 bytes the length looks right and
        // the hash alone gives the file away; one byte more is too long whatever it contains.
        QTest::newRow("a changed file of the right size") << true << QByteArray(1572864, 'x');
        QTest::newRow("a part longer than the file") << false << QByteArray(1572865, 'x');
        QTest::newRow("a changed part of the right size") << false << QByteArray(1572864, 'x');
    }
    void unusableFilesStartOver() {
        QFETCH(bool, asTarget);
        QFETCH(QByteArray, content);
        QDir().mkpath(QFileInfo(target()).absolutePath());
        writeFile(asTarget ? target() : part(), content);
        waitForTask(download());
        QCOMPARE(requests(), 1);
        // The bad part has to be gone before the request is built, or its length would be sent as
        // an offset.
        QCOMPARE(rangeSent(), QString());
        verifyTheFileArrived();
    }

    // A body longer than the release's size stops at its first byte too many, and nothing of it is kept.
    void aLongerBodyStopsAtTheKnownSize() {
        const ReleaseInfo original = release_;
        // The release now claims 1000 bytes while the server still sends the whole file, so the
        // limit is passed early in the body.
        release_.sizeBytes = 1000;
        const UpdateDownloadException tooLong = failureOf<UpdateDownloadException>(download());
        release_ = original;
        QCOMPARE(tooLong.message(), QStringLiteral("File trên máy chủ dài hơn 1000 byte"));
        QVERIFY(!QFileInfo::exists(part()));
        QVERIFY(!QFileInfo::exists(target()));
        // Even the last report stays within the claimed size, so a progress display does not run
        // past its end.
        QVERIFY(progress_.last().received <= 1000);
    }

    // The folder may stand in the shared temporary folder, where another user can make it first or put a
    // link in its place. A link (or anything but a file of ours) in place of the ".part" file is removed, not
    // followed: its target's bytes are never asked for, hashed or appended to.
    void onlyAPrivateFolderReceivesTheFile_data() {
        QTest::addColumn<QString>("planted");
        // Whether the download may go on. A folder of one's own can be tightened and a planted
        // part removed, but a foreign or linked folder is refused.
        QTest::addColumn<bool>("downloads");
        QTest::newRow("a folder open to all") << "open folder" << true;
        QTest::newRow("a folder of another user") << "foreign folder" << false;
        QTest::newRow("a link in place of the folder") << "folder link" << false;
        QTest::newRow("a link in place of the part") << "part link" << true;
        QTest::newRow("a dangling link in place of the part") << "dangling part link" << true;
        QTest::newRow("a folder in place of the part") << "part folder" << true;
    }
    void onlyAPrivateFolderReceivesTheFile() {
        QFETCH(QString, planted);
        QFETCH(bool, downloads);
        // Changing a file's owner takes root rights, so for other users this row is skipped rather
        // than failed.
        if (planted == u"foreign folder" && ::geteuid() != 0) QSKIP("giving a folder away needs root");
        const QString folder = QFileInfo(target()).absolutePath();
        const QString elsewhere = folder_->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString victim = elsewhere + QStringLiteral("/victim");
        // A file outside the download folder. Its bytes and its folder's listing are compared at
        // the end to show that nothing was written through a link.
        writeFile(victim, "another user's file");
        if (planted == u"folder link") {
            // The first argument is what the link points to, the second is the link itself, which
            // here takes the place of the download folder.
            QVERIFY(QFile::link(elsewhere, folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // mkpath is subject to the umask, so the open mode is set explicitly.
            if (planted == u"open folder") QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
            if (planted == u"foreign folder") QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            if (planted == u"part link") QVERIFY(QFile::link(victim, part()));
            // Opening such a link for writing would create "gone" in the other folder, which the
            // listing at the end would show.
            if (planted == u"dangling part link") QVERIFY(QFile::link(elsewhere + QStringLiteral("/gone"), part()));
            if (planted == u"part folder") QVERIFY(QDir().mkpath(part()));
        }

        if (downloads) {
            waitForTask(download());
            verifyTheFileArrived();
            // Nothing planted may count as a part to resume, not even the link to a file with real
            // bytes in it.
            QCOMPARE(rangeSent(), QString());
            QVERIFY(!QFileInfo(part()).isSymLink());
            // Takes the owner's bits away and expects nothing to remain: a folder planted with
            // 0777 must have lost its group and other rights. Qt reports the current user's rights
            // separately, so those are masked as well.
            QCOMPARE(QFileInfo(folder).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::Permissions());
        } else {
            // Caught as the base type, since this test fixes the start of the message and not
            // which exception carries it.
            QVERIFY(failureOf<Exception>(download()).message().startsWith(QStringLiteral("Không")));
        }
        QCOMPARE(readAll(victim), QByteArray("another user's file"));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("victim")});
    }

    void anUnexpectedStatusChangesNothing() {
        // Unlike 416, a 404 says nothing about the part, so its 1000 bytes stay for a later
        // attempt.
        startWithPart(bytes_.left(1000));
        stand_->server.addFault({{"path", kFilePath}, {"kind", "status"}, {"status", 404}, {"times", 1}});
        const UpdateDownloadException missing = failureOf<UpdateDownloadException>(download());
        QCOMPARE(missing.message(), QStringLiteral("Máy chủ trả mã 404"));
        QCOMPARE(missing.toString(), QStringLiteral("UpdateDownloadException(Máy chủ trả mã 404)"));
        QCOMPARE(QFileInfo(part()).size(), qint64(1000));
        QVERIFY(!QFileInfo::exists(target()));
    }

    void cancellingKeepsThePart() {
        stand_->server.addFault({{"path", kFilePath}, {"kind", "stall"}, {"bytes", 200000}, {"times", 1}});
        // The running download holds a copy of this token, and cancelling this one reaches it, so
        // copies share their state.
        const network::CancelToken cancel;
        QCoro::Task<QString> running = download(cancel);
        // Cancelling before any byte has arrived would leave no part to check, so the test waits
        // for real progress first.
        QTRY_VERIFY(!progress_.isEmpty() && progress_.last().received > 0);
        cancel.cancel();
        failureOf<UpdateDownloadCancelled>(std::move(running));
        QVERIFY(QFileInfo(part()).size() > 0);
        QVERIFY(!QFileInfo::exists(target()));
    }

    void anUnsafeReleaseIsNotFetched() {
        const ReleaseInfo original = release_;
        // The scheme is checked before the network is touched, hence the 0 requests below.
        release_.url.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        const UpdateDownloadException refused = failureOf<UpdateDownloadException>(download());
        release_ = original;
        QCOMPARE(refused.message(), QStringLiteral("Địa chỉ tải bản cập nhật không hợp lệ (phải là https)."));
        QCOMPARE(requests(), 0);
    }

    void fileNames_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        // The query is not part of the name: "?sig=1" is dropped.
        QTest::newRow("the last segment") << "https://cdn.tavirelo.vn/v/TAVIRELO-Setup-2.3.1.exe?sig=1" << "windows"
                                          << "TAVIRELO-Setup-2.3.1.exe";
        // The segment is percent-decoded first and then cleaned: "%E1%BA%A3" is one letter and
        // gives one underscore, not three. The space and the bracket before the 1 give the two in
        // a row.
        QTest::newRow("characters outside the set") << "https://cdn.tavirelo.vn/B%E1%BA%A3n%20m%E1%BB%9Bi%20(1).exe" << "windows"
                                                    << "B_n_m_i__1_.exe";
        // With no usable segment the name is built from the version and an extension chosen by
        // platform: .exe, .dmg or .apk in these rows.
        QTest::newRow("an empty segment") << "https://cdn.tavirelo.vn/v/" << "windows" << "tavirelo-2.3.1.exe";
        QTest::newRow("a hidden name") << "https://cdn.tavirelo.vn/.setup" << "macos" << "tavirelo-2.3.1.dmg";
        QTest::newRow("no dot") << "https://cdn.tavirelo.vn/setup" << "android" << "tavirelo-2.3.1.apk";
        QTest::newRow("no address") << "" << "windows" << "tavirelo-2.3.1.exe";
        // Windows reserves names such as CON and NUL in any letter case and with any extension, so
        // a file cannot safely carry them.
        QTest::newRow("a device name") << "https://cdn.tavirelo.vn/v/CON.exe" << "windows" << "tavirelo-2.3.1.exe";
        QTest::newRow("a device name in lower case") << "https://cdn.tavirelo.vn/nul.EXE" << "windows" << "tavirelo-2.3.1.exe";
        // The text before the first dot decides. Cutting at the last dot would leave "Com1.tar"
        // and miss the port name.
        QTest::newRow("a port with two extensions") << "https://cdn.tavirelo.vn/Com1.tar.gz" << "windows" << "tavirelo-2.3.1.exe";
        // The whole stem has to match, so a name that merely begins with CON is kept.
        QTest::newRow("a longer name") << "https://cdn.tavirelo.vn/CONSOLE.exe" << "windows" << "CONSOLE.exe";
    }
    void fileNames() {
        QFETCH(QString, url);
        QFETCH(QString, platform);
        QFETCH(QString, name);
        ReleaseInfo release;
        release.url = url;
        release.platform = platform;
        release.version = QStringLiteral("2.3.1");
        QCOMPARE(updateFileName(release), name);
    }

    void progressFractions() {
        // A total of 0 gives 0 instead of a division by zero. The extra parentheses keep the macro
        // from splitting its arguments at the comma inside the braces.
        QCOMPARE((UpdateProgress{500, 0}.fraction()), 0.0);
        QCOMPARE((UpdateProgress{500, 0}.percent()), 0);
        // 1999 of 2000 is 99.95 percent and is rounded down, so 100 is not shown while a byte is
        // missing.
        QCOMPARE((UpdateProgress{1999, 2000}.percent()), 99);
        // More bytes than the total would give 1.5; the fraction is held at 1.
        QCOMPARE((UpdateProgress{3000, 2000}.fraction()), 1.0);
    }
};

// The event loop that QTEST_MAIN's application provides is what lets the sockets, and the
// QTRY_VERIFY waits, make progress.
QTEST_MAIN(TestUpdateDownload)
#include "tst_update_download.moc"
