// The external link and the plain MKV download against the local stand-in over real sockets: the link's
// refusals and unsafe answers, direct downloads with resume, restart, completion and short bodies, free final
// names, per-episode partial files, the server preparation on the virtual clock, and the local remux with the
// real ffmpeg, checked with ffprobe.

#include "core/external/hls_master.h"
#include "core/external/plain_download.h"
#include "toolkit/async/virtual_clock.h"

#include "download_stand_in.h"
#include "stand_in_api.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::external;
using test::DevServer;
using test::waitForTask;

namespace {

// Typed as qint64 so that products such as 2 * kMiB compare with file sizes without a conversion.
constexpr qint64 kMiB = 1024 * 1024;
// A pattern for injected answers that covers any episode. Request counts use remuxPath(), which
// names a single one.
const QString kRemuxPath = QStringLiteral("/remux/*");

// An unreadable file reads as empty, which still fails a comparison with the expected content of
// more than 2 MiB.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders too, since a new temporary folder does not yet hold
// "Downloads/TAVIRELO". The checks below leave this helper alone on failure: the test is marked as
// failed but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The ids of the first title's episodes on the stand-in's home.
QStringList episodeIds(DevServer& server) {
    // Two requests are needed: the home answer gives the alias of the first popular title, and
    // that title's page lists the episodes.
    QNetworkAccessManager net;
    const QJsonArray popular = test::sendAndWait(net, server.request(QStringLiteral("/api/v1/home"))).json()[u"popular"].toArray();
    const QJsonObject page = test::sendAndWait(net, server.request(QStringLiteral("/api/v1/movies/") +
                                                                    popular.first()[u"alias"].toString()))
                                 .json();
    QStringList ids;
    for (const QJsonValue& episode : page[u"episodes"].toArray()) ids.append(episode[u"id"].toString());
    return ids;
}

}  // namespace

// The controller is driven end to end: start() asks for the link, then downloads the file, waits
// for the server's preparation, or remuxes locally. The server, the link service and the
// downloader are made once. The folder, clock and controller are new for each test, and seen_
// collects the states the controller reports. Network traffic runs in real time while waits
// between polls run on the virtual clock, so a test that polls has to advance that clock or it
// would hang.
class TestPlainDownload : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    std::unique_ptr<ExternalLinkService> links_;
    std::unique_ptr<PlainDownloader> downloader_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FilePlainSinkFactory> sinks_;
    std::unique_ptr<VirtualClock> clock_;
    // Holds plain pointers to the services above. Being declared after them, it is destroyed
    // before them.
    std::unique_ptr<PlainDownloadController> controller_;
    QString episode_;
    QString otherEpisode_;
    QByteArray bytes_;  // episode.mkv as the stand-in serves it
    // States in the order they were signalled. Tests index into it, and entry 0 is the state
    // reported before the link has led anywhere.
    QList<PlainDownloadState> seen_;
    std::optional<QString> ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Counts calls of findFfmpeg within one test, as init() sets it back to zero.
    int ffmpegLookups_ = 0;

    // Worked out on each call because init() replaces the folder. The sink factory and the
    // controller reach it through lambdas for the same reason.
    QString dir() const { return folder_->filePath(QStringLiteral("Downloads/TAVIRELO")); }
    // Takes the path from the code under test, so these tests follow its naming rule. The episode
    // is part of the path, which keeps two episodes of the same title apart.
    QString partialOf(const QString& title, const QString& episode) const {
        return FilePlainSink::partialPathFor(dir(), safeMediaFileName(title), episode);
    }
    // The states are the server's answers to successive polls. The last one is repeated: a single
    // "cho" serves five polls in the deadline test.
    void setMode(const QString& mode, const QJsonArray& states = {}) {
        QCOMPARE(stand_->server.admin("POST", QStringLiteral("/__admin/external"),
                                      {{"mode", mode}, {"states", states}}).status, 200);
    }
    // The task ending says nothing about success; failures and cancellation are found in the
    // state, which has to exist by then.
    PlainDownloadState run(const QString& title, const QString& episode) {
        waitForTask(controller_->start(title, episode));
        return *controller_->state(episode);
    }
    // Gives an empty string when the request had no range header, so emptiness means a download
    // from the first byte.
    QString rangeSent(const QString& path) {
        return stand_->server.lastRequest(path).value("headers").toObject().value("range").toString();
    }
    static QString mediaPath() { return QStringLiteral("/media/episode.mkv"); }
    QString remuxPath() const { return QStringLiteral("/remux/") + episode_ + QStringLiteral(".mkv"); }

    // The partial file of "Phim" for the episode, as an earlier attempt at the stand-in's file leaves it; the
    // sidecar may name the version of its bytes and how many of them are durable.
    void leavePartial(const QByteArray& bytes, qint64 recordedSize, const QJsonObject& more = {}) {
        // The bytes and the sidecar have to agree for a resume. A sidecar without "durable" lets
        // the whole partial file count, so 2 MiB of bytes resume at 2097152.
        writeFile(partialOf("Phim", episode_), bytes);
        QJsonObject sidecar{{"url", stand_->server.httpsBase().toString() + mediaPath()}, {"size", recordedSize}};
        // Inserted last, so an extra key could also replace one of the two standard ones.
        for (auto it = more.begin(); it != more.end(); ++it) sidecar.insert(it.key(), it.value());
        writeFile(partialOf("Phim", episode_) + ".json", QJsonDocument(sidecar).toJson());
    }
    // The stand-in file's validator today.
    QString mediaValidator() {
        // Fetches the file to read its ETag. This adds a request to the server's record, which
        // matters to a test that counts them.
        QNetworkAccessManager net;
        return QString::fromLatin1(test::sendAndWait(net, stand_->server.request(mediaPath())).header("etag"));
    }
    // Flipping all bits makes each byte differ from the original at the same place, so a file
    // mixed from old and new content cannot match either version.
    static QByteArray inverted(QByteArray bytes) {
        for (char& byte : bytes) byte = char(~byte);
        return bytes;
    }
    // Lets virtual time pass whenever the download waits between two polls.
    void pumpClock(QTimer& pump) {
        // Works without waiting for a stateChanged, unlike the handler in init(). Time moves just
        // while a virtual timer is pending, so it does not run ahead during a network request.
        // Each tick of 5 real milliseconds is worth 2 virtual seconds.
        connect(&pump, &QTimer::timeout, this, [this] {
            if (clock_->activeTimers() > 0) clock_->advance(std::chrono::seconds(2));
        });
        pump.start(5);
    }

private slots:
    void initTestCase() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        // The link request needs this account: a free user is answered with VIP_REQUIRED.
        stand_->signIn(QString::fromLatin1(DevServer::vipUserId));
        links_ = std::make_unique<ExternalLinkService>(stand_->api);
        // The downloader gets the test server's TLS configuration so that its certificate is
        // accepted; the local remux gets the same one in init().
        downloader_ = std::make_unique<PlainDownloader>(stand_->server.sslConfiguration());
        const QStringList ids = episodeIds(stand_->server);
        QVERIFY(ids.size() >= 2);
        episode_ = ids.at(0);
        otherEpisode_ = ids.at(1);
        QVERIFY(!episode_.isEmpty() && !otherEpisode_.isEmpty() && episode_ != otherEpisode_);
        QNetworkAccessManager net;
        // Fetched before any fault is set, so this is the unaltered content that later tests
        // compare with.
        bytes_ = test::sendAndWait(net, stand_->server.request(mediaPath())).body;
        // Several tests leave a partial file of exactly 2 MiB, and a resume needs something beyond
        // it to ask for.
        QVERIFY(bytes_.size() > 2 * kMiB);
    }
    // The server outlives each test, so its faults, request record and mode have to be put back
    // here along with the new local objects.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        sinks_ = std::make_unique<FilePlainSinkFactory>([this] { return dir(); });
        clock_ = std::make_unique<VirtualClock>();
        ffmpegLookups_ = 0;
        PlainDownloadController::Services services;
        services.links = links_.get();
        services.downloader = downloader_.get();
        services.sinks = sinks_.get();
        services.folder = [this] { return dir(); };
        services.findFfmpeg = [this] {
            ++ffmpegLookups_;
            return ffmpeg_;
        };
        services.makeRemuxer = [] { return std::make_shared<HlsRemuxer>(); };
        services.remuxTls = stand_->server.sslConfiguration();
        // One object is both clock and timer source, so the deadline and the waits between polls
        // move together when a test advances it.
        services.clock = clock_.get();
        services.timers = clock_.get();
        controller_ = std::make_unique<PlainDownloadController>(services);
        seen_.clear();
        // The state is copied at the moment of the signal, because reading it later would show
        // just the newest one. The advance is posted through the event loop and not done in the
        // handler, which gives the download the chance to set its timer first.
        connect(controller_.get(), &PlainDownloadController::stateChanged, this, [this](const QString& id) {
            const PlainDownloadState state = *controller_->state(id);
            seen_.append(state);
            // Each preparing state is followed by a poll interval's wait: let the virtual time pass.
            if (state.status == PlainDownloadStatus::preparing && state.message)
                QTimer::singleShot(0, this, [this] { clock_->advance(std::chrono::seconds(2)); });
        });
        // A fault without "times", such as the one in aChangedFileStartsAgain(), would otherwise
        // stay in force for the tests after it.
        stand_->server.clearFaults();
        stand_->server.resetRequests();
        setMode("mkv");
    }

    void linkRefusalsAndUnsafeAnswers() {
        setMode("http");
        QCOMPARE(test::failureOf<network::ApiException>(links_->fetch(episode_)).code(), "BAD_RESPONSE");
        setMode("hostile");
        // The link itself is usable; only its side addresses are dropped.
        const ExternalLink hostile = waitForTask(links_->fetch(episode_));
        QVERIFY(!hostile.subtitleUrl && !hostile.remuxUrl);
        setMode("noSource");
        QCOMPARE(test::failureOf<network::ApiException>(links_->fetch(episode_)).code(), "NO_SOURCE");
        // The refused request is still on record, which shows that the play request is marked as
        // external.
        QCOMPARE(stand_->server.lastRequestBody("/api/v1/play").value("external").toBool(), true);

        setMode("hls");
        const ExternalLink hls = waitForTask(links_->fetch(episode_));
        QVERIFY(hls.isHls() && hls.remuxUrl && hls.subtitleUrl);
        stand_->signIn(QString::fromLatin1(DevServer::freeUserId));
        const auto refusal = test::failureOf<network::ApiException>(links_->fetch(episode_));
        // The account is restored before the comparison, because a failing QCOMPARE leaves the
        // test at once and later tests would run as the free user.
        stand_->signIn(QString::fromLatin1(DevServer::vipUserId));
        QCOMPARE(refusal.code(), "VIP_REQUIRED");
        // A failed link request ends the download.
        stand_->signOut();
        const PlainDownloadState failed = run("Phim", episode_);
        // Signed in again before the checks for the same reason as above.
        stand_->signIn(QString::fromLatin1(DevServer::vipUserId));
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        // The user gets a general sentence here and not the code of the refusal.
        QCOMPARE(*failed.message, "Không tải được. Thử lại sau.");
    }

    void downloadsTheWholeFileUnderASafeName() {
        const PlainDownloadState done = run("Tên/phim: tập 1?", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        // The slash, the colon and the question mark go, and no double blanks are left in their
        // place.
        QCOMPARE(QFileInfo(*done.filePath).fileName(), "Tên phim tập 1.mkv");
        QVERIFY(readAll(*done.filePath) == bytes_);
        QCOMPARE(done.received, bytes_.size());
        QCOMPARE(*done.total, bytes_.size());
        QVERIFY(QDir(dir()).entryList(QDir::Files).size() == 1);  // no partial file or sidecar left
        // Without a partial file the request carries no range at all, not even one starting at 0.
        QVERIFY(rangeSent(mediaPath()).isEmpty());
        // Progress once a piece of 1 MiB, with the total.
        QList<qint64> downloading;
        for (const PlainDownloadState& state : seen_)
            if (state.status == PlainDownloadStatus::downloading) downloading.append(state.received);
        // The first state comes before any byte has arrived, so the display can show 0 of the
        // total at once.
        QCOMPARE(downloading.first(), 0);
        QCOMPARE(downloading.last(), bytes_.size());
        // An upper bound against a report for each network read. A file of 2.5 MiB would allow 2 +
        // 2 + 1 = 5 states.
        QVERIFY(downloading.size() <= 2 + bytes_.size() / kMiB + 1);

        // The name is taken: " (2)", then " (3)".
        QCOMPARE(QFileInfo(*run("Tên/phim: tập 1?", episode_).filePath).fileName(), "Tên phim tập 1 (2).mkv");
        // The finished copies are neither overwritten nor taken as a reason to skip the download.
        QCOMPARE(QFileInfo(*run("Tên/phim: tập 1?", episode_).filePath).fileName(), "Tên phim tập 1 (3).mkv");
    }

    void resumesAPartialFile() {
        const qint64 half = 2 * kMiB;
        // No validator is recorded here, so this also covers a resume that has just the address
        // and the size to go by.
        leavePartial(bytes_.left(half), bytes_.size());
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        // 2 MiB are present, so the request reads "bytes=2097152-": offsets start at 0, and the
        // count of present bytes is the next offset.
        QCOMPARE(rangeSent(mediaPath()), QStringLiteral("bytes=%1-").arg(half));
        QCOMPARE(seen_.at(1).status, PlainDownloadStatus::downloading);
        // Progress starts from what is already on disk and does not fall back to 0.
        QCOMPARE(seen_.at(1).received, half);
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    void restartsWhenTheServerIgnoresTheRangeOrTheFileIsAnother_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("sameSidecar");
        QTest::newRow("200 to a range") << "ignoreRange" << true;
        QTest::newRow("partial of another size") << "" << false;
    }
    void restartsWhenTheServerIgnoresTheRangeOrTheFileIsAnother() {
        QFETCH(QString, fault);
        QFETCH(bool, sameSidecar);
        // The fault applies to one answer, and the download has to deal with it within the same
        // run.
        if (!fault.isEmpty()) stand_->server.addFault({{"path", mediaPath()}, {"kind", fault}, {"times", 1}});
        // The filler differs from the real content, so any byte kept from it would break the final
        // comparison. With the other sidecar the recorded size is 5 bytes off, which marks the
        // partial file as belonging to a different file.
        leavePartial(QByteArray(kMiB, 'x'), sameSidecar ? bytes_.size() : bytes_.size() + 5);
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    // The file changed on the server since the partial file's bytes came: the resume names their version, and
    // the server's whole new file replaces them.
    void aChangedFileStartsAgain() {
        const qint64 half = 2 * kMiB;
        // Has to be read before the fault is set, since it must name the version that the partial
        // bytes came from.
        const QString validator = mediaValidator();
        QVERIFY(!validator.isEmpty());
        leavePartial(bytes_.left(half), bytes_.size(), {{"validator", validator}});
        stand_->server.addFault({{"path", mediaPath()}, {"kind", "changedContent"}});
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        // If-Range asks for the rest only if this version is still current. Otherwise the server
        // answers with the whole file, and the 2 MiB on disk must not be put in front of it.
        QCOMPARE(stand_->server.lastRequest(mediaPath()).value("headers").toObject().value("if-range").toString(), validator);
        QVERIFY(readAll(*done.filePath) == inverted(bytes_));
    }

    // Bytes past what the sidecar records as durable (a tail a power loss may have left zero-filled) are asked
    // for again.
    void resumesFromTheDurableBytes() {
        const qint64 durable = 2 * kMiB;
        // The file is 3 MiB long but just 2 MiB are recorded as durable, so length alone would
        // resume at 3145728 and keep a megabyte of zeros.
        leavePartial(bytes_.left(durable) + QByteArray(kMiB, '\0'), bytes_.size(), {{"durable", durable}});
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QCOMPARE(rangeSent(mediaPath()), QStringLiteral("bytes=%1-").arg(durable));
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    // Answers that are not the file: nothing is reported done, and nothing of them is kept for a resume.
    void answersThatAreNotTheFileFail_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("partial");
        QTest::addColumn<QString>("message");
        // The request asks for the bytes from 2 MiB on. Appending an answer that starts elsewhere
        // would give a file of wrong content, so the start is checked before writing.
        QTest::newRow("206 from the first byte") << "wrongRangeStart" << 2 * kMiB << "Máy chủ trả sai đoạn file. Bấm tải lại.";
        QTest::newRow("200 without a length past the size") << "overlong" << qint64(0) << "Máy chủ gửi thừa dữ liệu. Bấm tải lại.";
    }
    void answersThatAreNotTheFileFail() {
        QFETCH(QString, fault);
        QFETCH(qint64, partial);
        QFETCH(QString, message);
        // The second row has no earlier partial file, so its request carries no range.
        if (partial > 0) leavePartial(bytes_.left(partial), bytes_.size());
        stand_->server.addFault({{"path", mediaPath()}, {"kind", fault}, {"times", 1}});
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        QCOMPARE(*failed.message, message);
        // The partial file is as long as before the attempt. QFileInfo gives 0 for a file that
        // does not exist, so the row with 0 accepts an absent file as well as an empty one.
        QCOMPARE(QFileInfo(partialOf("Phim", episode_)).size(), partial);
        // The next start, from a server that answers right, ends with the file.
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    // The free space is held against what is still to come and the 1 GiB reserve as soon as the size is known,
    // before a byte is written.
    void tooLittleSpaceWritesNothing() {
        // One byte short of the reserve plus the whole file, which is the nearest amount that must
        // still be refused.
        PlainDownloader tight(stand_->server.sslConfiguration(), SystemTimerFactory::instance(),
                              std::make_shared<test::KnownFreeSpace>(offline::kFreeSpaceReserve + bytes_.size() - 1));
        const QString address = stand_->server.httpsBase().toString() + mediaPath();
        // The downloader is called without the controller here, so the test itself has to create
        // the folder and abort the sink.
        FilePlainSink sink(dir(), QStringLiteral("Phim.mkv"), episode_, address, std::nullopt);
        QDir().mkpath(dir());
        const PlainNoSpace full = test::failureOf<PlainNoSpace>(tight.download(address, sink, {}, {}));
        // The exception is wrapped again because the text is chosen from an exception pointer.
        QCOMPARE(plainDownloadErrorText(std::make_exception_ptr(full)),
                 "Không đủ chỗ trống để tải tập này (cần chừa 1 GB). Dọn bớt ổ đĩa rồi bấm tải lại.");
        sink.abort();
        QVERIFY(!QFileInfo::exists(sink.partialPath()));
    }

    void aCompletePartialFileIsOnlyRenamed() {
        // With all bytes present the range starts at the file's end, where nothing is left to
        // send. The 416 answer therefore confirms that the file is complete, and its bytes are not
        // fetched again.
        leavePartial(bytes_, bytes_.size());
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QCOMPARE(stand_->server.requestCount(mediaPath()), 1);  // the 416 only
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    void aShortBodyFailsAndKeepsThePartialFile() {
        // The connection ends 1000 bytes early. The download has to compare the length with the
        // expected size, as an ended body alone does not mean a whole file.
        stand_->server.addFault({{"path", mediaPath()}, {"kind", "truncate"}, {"bytes", bytes_.size() - 1000}, {"times", 1}});
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        QCOMPARE(*failed.message, "File tải về bị thiếu dữ liệu. Bấm tải lại.");
        // Unlike an answer of wrong content, these bytes are right as far as they go and are kept.
        QCOMPARE(QFileInfo(partialOf("Phim", episode_)).size(), bytes_.size() - 1000);
        // The next start resumes it.
        const PlainDownloadState done = run("Phim", episode_);
        // The second request asks for just the last 1000 bytes.
        QCOMPARE(rangeSent(mediaPath()), QStringLiteral("bytes=%1-").arg(bytes_.size() - 1000));
        QVERIFY(readAll(*done.filePath) == bytes_);
    }

    void aServerThatKeepsRefusingIsTriedTwiceAtMost_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("416 without a total, twice") << 416 << 2;
        QTest::newRow("an empty 200, twice") << 200 << 2;
    }
    void aServerThatKeepsRefusingIsTriedTwiceAtMost() {
        QFETCH(int, status);
        QFETCH(int, requests);
        // Five refusals are prepared, more than the two that may be used up, so the limit comes
        // from the downloader and not from the server giving in.
        stand_->server.addFault({{"path", mediaPath()}, {"kind", "status"}, {"status", status}, {"body", ""}, {"times", 5}});
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        QCOMPARE(*failed.message, "File tải về bị thiếu dữ liệu. Bấm tải lại.");
        QCOMPARE(stand_->server.requestCount(mediaPath()), requests);
    }

    void anotherEpisodeNeverAppendsToAPartialFile() {
        // Both episodes are downloaded under the same title, so the episode in the partial path is
        // what tells them apart.
        leavePartial(bytes_.left(kMiB), bytes_.size());
        const PlainDownloadState done = run("Phim", otherEpisode_);
        QVERIFY(rangeSent(mediaPath()).isEmpty());
        // The test server sends the same bytes for both episodes, so this comparison alone would
        // not reveal a mix-up. The absent range above and the unchanged size below do.
        QVERIFY(readAll(*done.filePath) == bytes_);
        QCOMPARE(QFileInfo(partialOf("Phim", episode_)).size(), kMiB);
    }

    void followsTheServerPreparation() {
        // The second answer has status 409 but still carries a state, and it has to be read as
        // progress and not as a failed poll.
        setMode("hls", {QJsonObject{{"state", "cho"}}, QJsonObject{{"state", "dang-ghep"}, {"percent", 40}, {"status", 409}},
                        QJsonObject{{"state", "xong"}, {"size", bytes_.size()}}});
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QVERIFY(readAll(*done.filePath) == bytes_);
        QCOMPARE(seen_.at(1).message, "Đang xếp hàng chuẩn bị file…");
        // The queue state has no percentage, so there is no fraction to show; the next state's 40
        // becomes 0.4.
        QVERIFY(!seen_.at(1).fraction());
        QCOMPARE(seen_.at(2).message, "Máy chủ đang chuẩn bị file…");
        QCOMPARE(*seen_.at(2).fraction(), 0.4);
        QCOMPARE(seen_.at(3).status, PlainDownloadStatus::downloading);
        // The size comes from the last poll's answer, so the total is known before the file itself
        // is requested.
        QCOMPARE(*seen_.at(3).total, bytes_.size());
        QCOMPARE(stand_->server.requestCount(remuxPath()), 4);  // three polls, then the file
    }

    void preparationEnds_data() {
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<int>("failedPolls");
        QTest::addColumn<QString>("message");
        // The server's own message is added after the general sentence. The next row has none, and
        // there the sentence stands alone.
        QTest::newRow("server failed") << QJsonArray{QJsonObject{{"state", "loi"}, {"message", "hỏng nguồn"}}} << 0
                                       << "Máy chủ chuẩn bị file không thành công. hỏng nguồn";
        QTest::newRow("empty answer reads as loi") << QJsonArray{QJsonObject{{"empty", true}}} << 0
                                                   << "Máy chủ chuẩn bị file không thành công.";
        // Five failures are where waiting stops; fourFailedPollsKeepWaiting() holds the other side
        // of that limit.
        QTest::newRow("five failed polls") << QJsonArray{QJsonObject{{"state", "cho"}}} << 5 << "Máy chủ trả lỗi 500. Thử lại sau.";
    }
    void preparationEnds() {
        QFETCH(QJsonArray, states);
        QFETCH(int, failedPolls);
        QFETCH(QString, message);
        setMode("hls", states);
        // The fault answers the first polls in place of the prepared states, which are used once
        // it has run out.
        if (failedPolls > 0) stand_->server.addFault({{"path", kRemuxPath}, {"kind", "status"}, {"status", 500}, {"times", failedPolls}});
        QTimer pump;
        // The pump lives in this function, so it stops with the test and cannot move a later
        // test's clock.
        pumpClock(pump);
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        QCOMPARE(*failed.message, message);
    }

    void fourFailedPollsKeepWaiting() {
        setMode("hls", {QJsonObject{{"state", "xong"}, {"size", bytes_.size()}}});
        // Four failures are followed by "xong", so the run has to go on to the file. With a fifth
        // it would end as in preparationEnds().
        stand_->server.addFault({{"path", kRemuxPath}, {"kind", "status"}, {"status", 500}, {"times", 4}});
        QTimer pump;
        pumpClock(pump);
        QCOMPARE(run("Phim", episode_).status, PlainDownloadStatus::done);
    }

    void preparationPastTheDeadlineFails() {
        setMode("hls", {QJsonObject{{"state", "cho"}}});
        // Removes the handler from init(), which would advance by 2 s after each state and add to
        // the steps of 700 s. It also filled seen_, so that list stays empty in this test.
        disconnect(controller_.get(), nullptr, this, nullptr);
        connect(controller_.get(), &PlainDownloadController::stateChanged, this, [this](const QString& id) {
            // The message tells a state that follows a poll from the first preparing state, after
            // which no wait begins.
            if (controller_->state(id)->status == PlainDownloadStatus::preparing && controller_->state(id)->message)
                QTimer::singleShot(0, this, [this] { clock_->advance(std::chrono::seconds(700)); });
        });
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(*failed.message, "Máy chủ ghép quá lâu. Thử lại sau.");
        // After the poll at 2100 s the download still waited, and after the one at 2800 s it gave
        // up, so the limit lies between the two.
        QCOMPARE(stand_->server.requestCount(remuxPath()), 5);  // at 0, 700, 1400, 2100 and 2800 s
    }

    void cancelEndsTheWait() {
        setMode("hls", {QJsonObject{{"state", "cho"}}});
        disconnect(controller_.get(), nullptr, this, nullptr);
        connect(controller_.get(), &PlainDownloadController::stateChanged, this, [this](const QString& id) {
            if (controller_->state(id)->status == PlainDownloadStatus::preparing && controller_->state(id)->message)
                QTimer::singleShot(0, this, [this, id] {
                    // Cancelled first and advanced second: the other way round, the wait would end
                    // normally and another poll could go out before the cancel.
                    controller_->cancel(id);
                    clock_->advance(std::chrono::seconds(2));
                });
        });
        QCOMPARE(run("Phim", episode_).status, PlainDownloadStatus::cancelled);
    }

    void remuxesLocallyWhenTheServerPreparationIsOff() {
        if (!ffmpeg_) QSKIP("ffmpeg is not installed");
        // The state "tat" is not a failure: it sends the controller on to fetch the playlists and
        // join them here.
        setMode("hls", {QJsonObject{{"state", "tat"}}});
        const PlainDownloadState done = run("Phim ghép", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QCOMPARE(QFileInfo(*done.filePath).fileName(), "Phim ghép.mkv");
        // The amount received ends as the size of the written file, which is not known in advance
        // for a remux.
        QCOMPARE(done.received, QFileInfo(*done.filePath).size());
        bool sawFraction = false;
        for (const PlainDownloadState& state : seen_)
            sawFraction = sawFraction || (state.status == PlainDownloadStatus::downloading && state.fraction().value_or(0) > 0);
        QVERIFY(sawFraction);

        QProcess probe;
        // ffprobe reads the file independently of the code under test, so this checks what ffmpeg
        // wrote and not just which arguments it was given.
        probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type:stream_tags=language,title:stream_disposition=default",
                                                "-of", "json", *done.filePath});
        QVERIFY(probe.waitForFinished(30000));
        const QJsonArray streams = QJsonDocument::fromJson(probe.readAllStandardOutput()).object()["streams"].toArray();
        // The video, two audios and the subtitle, in the order in which the remux arguments map
        // them.
        QCOMPARE(streams.size(), 4);
        const auto stream = [&](int i, const char* key) { return streams.at(i)["tags"][key].toString(); };
        QCOMPARE(streams.at(0)["codec_type"].toString(), "video");
        QCOMPARE(streams.at(1)["codec_type"].toString(), "audio");
        QCOMPARE(stream(1, "language"), "chi");
        QCOMPARE(stream(1, "title"), "Tiếng Trung");
        // Exactly one of the two audios is marked as default, the Vietnamese one, so a player
        // starts with it.
        QCOMPARE(streams.at(1)["disposition"]["default"].toInt(), 0);
        QCOMPARE(stream(2, "language"), "vie");
        QCOMPARE(stream(2, "title"), "Thuyết minh");
        QCOMPARE(streams.at(2)["disposition"]["default"].toInt(), 1);
        QCOMPARE(streams.at(3)["codec_type"].toString(), "subtitle");
        QCOMPARE(stream(3, "title"), "TAVIRELO");
    }

    void keepsTheSoundTheVariantCarries_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QStringList>("audioLanguages");  // in the file's order; "" for the variant's own
        // The rendition comes first and the variant's own sound last. The test asks for no
        // language on the latter and just counts it.
        QTest::newRow("MPEG-TS beside a rendition") << "hlsMuxedTs" << "h264" << QStringList{"vie", ""};
        QTest::newRow("HEVC in fragmented MP4") << "hlsMuxedHevc" << "hevc" << QStringList{""};
    }
    void keepsTheSoundTheVariantCarries() {
        if (!ffmpeg_) QSKIP("ffmpeg is not installed");
        QFETCH(QString, mode);
        QFETCH(QString, video);
        QFETCH(QStringList, audioLanguages);
        setMode(mode);
        const PlainDownloadState done = run("Phim", episode_);
        QCOMPARE(done.status, PlainDownloadStatus::done);
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type,codec_name:stream_tags=language",
                                                "-of", "json", *done.filePath});
        QVERIFY(probe.waitForFinished(30000));
        const QJsonArray streams = QJsonDocument::fromJson(probe.readAllStandardOutput()).object()["streams"].toArray();
        // Streams are copied and not encoded again, so the codec of the source has to appear
        // unchanged.
        QCOMPARE(streams.at(0)["codec_name"].toString(), video);
        // Collected separately so that the index matches the expected list whatever stands between
        // the audio streams.
        QJsonArray audio;
        for (const QJsonValue& stream : streams)
            if (stream["codec_type"].toString() == u"audio") audio.append(stream);
        QCOMPARE(audio.size(), audioLanguages.size());
        // An empty entry counts towards the number of streams, but its language is not compared.
        for (int i = 0; i < audioLanguages.size(); ++i)
            if (!audioLanguages.at(i).isEmpty()) QCOMPARE(audio.at(i)["tags"]["language"].toString(), audioLanguages.at(i));
    }

    // Every request of the remux is https checked against the roots: a segment on a server whose certificate
    // no root holds (a self-signed one, served by openssl), or a raw TCP input, ends it with nothing reported
    // done and nothing left.
    void remuxRequestsAreCheckedHttps_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign certificate") << "hlsForeignSegment" << "Máy chủ phim không có chứng chỉ bảo mật hợp lệ. Đã dừng tải.";
        QTest::newRow("raw tcp") << "hlsTcpSegment" << "Không đọc được danh sách bản phát của tập này.";
    }
    void remuxRequestsAreCheckedHttps() {
        if (!ffmpeg_) QSKIP("ffmpeg is not installed");
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QTemporaryDir keys;
        const QString key = keys.filePath("foreign.key");
        const QString certificate = keys.filePath("foreign.pem");
        QCOMPARE(QProcess::execute("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                               "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1",
                                               "-keyout", key, "-out", certificate}),
                 0);
        // Listening without a port number lets the system choose a free one. The socket is closed
        // again because openssl has to bind that port itself.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        // A local object, so its destructor ends the openssl process on every way out of the test.
        QProcess foreign;
        foreign.start("openssl", {"s_server", "-quiet", "-accept", QString::number(port), "-cert", certificate, "-key", key, "-www"});
        QVERIFY(foreign.waitForStarted());
        // A started process is not yet a listening one. Without this wait the remux could fail on
        // a refused connection and give another message.
        QTRY_VERIFY([port] {  // listening before the remux connects
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        }());
        // Sent directly because setMode() has no place for the origin that the playlist's segments
        // should point to.
        QCOMPARE(stand_->server.admin("POST", QStringLiteral("/__admin/external"),
                                      {{"mode", mode}, {"foreignOrigin", QStringLiteral("https://127.0.0.1:%1").arg(port)}}).status,
                 200);
        const PlainDownloadState failed = run("Phim", episode_);
        QCOMPARE(failed.status, PlainDownloadStatus::failed);
        QCOMPARE(*failed.message, message);
        // Looks through the whole history, so a "done" that was later replaced by "failed" would
        // be noticed too.
        QVERIFY(std::none_of(seen_.cbegin(), seen_.cend(), [](const PlainDownloadState& state) {
            return state.status == PlainDownloadStatus::done;
        }));
        // Lists folders as well as files, so a work folder left behind by the remux would fail the
        // test.
        QCOMPARE(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void aFileUriMasterRunsNothing() {
        setMode("fileUri");
        const PlainDownloadState failed = run("Phim", episode_);
        // The playlist is turned down while it is read, with the same message as for the raw TCP
        // segment.
        QCOMPARE(*failed.message, "Không đọc được danh sách bản phát của tập này.");
        QVERIFY(QDir(dir()).entryList(QDir::Files).isEmpty());
    }

    void withoutFfmpeg() {
        // The controller asks through a lambda that reads this member, so the change takes effect
        // although init() has already built the controller.
        ffmpeg_.reset();
        setMode("hlsLocal");
        const PlainDownloadState failed = run("Phim", episode_);
        // Put back before the checks, since a failing one returns at once and the later tests
        // share this member.
        ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QCOMPARE(*failed.message,
                 "Chưa có ffmpeg để ghép tập này thành MKV. Cài ffmpeg rồi thử lại, hoặc dùng \"Mở bằng VLC/PotPlayer\".");
        // One lookup is made for the whole attempt, and a negative answer is not asked for again.
        QCOMPARE(ffmpegLookups_, 1);
    }
};

// The event loop of the application object carries the sockets, the processes and the posted clock
// steps.
QTEST_GUILESS_MAIN(TestPlainDownload)
#include "tst_plain_download.moc"
