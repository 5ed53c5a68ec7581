// The download task against the stand-in over real sockets: a large file with its SHA-256, resuming from what
// an earlier run left, the answers of a broken media server, the waits between attempts on the virtual clock,
// refused and expiring addresses, free space, checksums, storage failures and the names of the files it writes.

#include "core/network/api_exception.h"
#include "core/offline/download_task.h"
#include "download_stand_in.h"

#include <QtCore/QDirIterator>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using test::DownloadStandIn;

namespace {

constexpr qint64 kMiB = DownloadStandIn::kMiB;
const QString kMedia = QStringLiteral("/media/big.mkv");

// A writer whose writes fail with the system's code, as a full or missing disk makes them.
class FailingWriter final : public KxvWriter {
public:
    explicit FailingWriter(int code) : code_(code) {}
    QCoro::Task<qint64> open(QString path, qint64 offset, bool wantSha) override { return local_.open(path, offset, wantSha); }
    QCoro::Task<> write(QByteArray) override {
        throw failure();
        co_return;
    }
    QFuture<void> post(QByteArray) override { return QtFuture::makeExceptionalFuture(std::make_exception_ptr(failure())); }
    QCoro::Task<qint64> flush() override { return local_.flush(); }
    QCoro::Task<std::optional<QString>> finish() override { return local_.finish(); }
    QCoro::Task<> close() override { return local_.close(); }

private:
    FileSystemException failure() const { return FileSystemException(QStringLiteral("write failed"), QString(), code_); }
    LocalKxvWriter local_;
    int code_;
};

// Free space never known; its first query moves the stand-in's clock on, so the address just given has run
// out by the time its file is asked for.
class ClockJumpingSpace final : public FreeSpaceProvider {
public:
    explicit ClockJumpingSpace(std::function<void()> jump) : jump_(std::move(jump)) {}
    QCoro::Task<std::optional<qint64>> freeBytes(QString) const override {
        if (jump_) std::exchange(jump_, {})();
        co_return std::nullopt;
    }

private:
    mutable std::function<void()> jump_;
};

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

}  // namespace

class TestDownloadTask : public QObject {
    Q_OBJECT

    std::unique_ptr<DownloadStandIn> f_;
    QByteArray bytes_;  // the file every address names
    QString id_;

    DownloadStandIn& f() { return *f_; }
    void fault(const QJsonObject& description) { QVERIFY(f().stand.server.addFault(description) > 0); }
    int mediaRequests() { return f().stand.server.requestCount(kMedia, "GET"); }
    int addressRequests() { return f().stand.server.requestCount(QStringLiteral("/api/v1/offline/download-url")); }
    QString lastRange() {
        return f().stand.server.lastRequest(kMedia, "GET").value("headers").toObject().value("range").toString();
    }
    // A record left by an earlier run: `recorded` bytes noted, a partial file of the file's first `partial`.
    OfflineItem leftBehind(qint64 recorded, qint64 partial) {
        OfflineItem item = f().record(test::kChineseEpisode, test::kChineseSource);
        item.fileName = episodeFileName(QStringLiteral("x.mkv"), item.id());
        item.sizeBytes = bytes_.size();
        item.downloadedBytes = recorded;
        QDir().mkpath(item.dirPath);
        test::writeFile(*item.partPath(), bytes_.left(partial));
        waitForTaskPut(item);
        return item;
    }
    void waitForTaskPut(const OfflineItem& item) { test::waitForTask(f().store.put(item)); }
    DownloadOutcome run(std::function<std::unique_ptr<KxvWriter>()> makeWriter = {}) {
        DownloadTaskServices services = f().services();
        services.makeWriter = std::move(makeWriter);
        DownloadTask task(id_, services);
        return f().runOnClock(task.run());
    }
    void verifyCompleted() {
        const std::optional<OfflineItem> item = f().stored(id_);
        QVERIFY(item);
        QCOMPARE(item->status, OfflineStatus::completed);
        QCOMPARE(item->sizeBytes, bytes_.size());
        QCOMPARE(item->downloadedBytes, bytes_.size());
        QVERIFY(test::readFile(*item->filePath()) == bytes_);
        QVERIFY(!QFileInfo::exists(*item->partPath()));
        QVERIFY(!item->errorCode);
    }
    // Completed when no message is expected, else failed with the code and message.
    void verifyCompletedOrFailed(DownloadOutcome outcome, const QString& code, const QString& message) {
        if (message.isEmpty()) {
            QCOMPARE(outcome, DownloadOutcome::completed);
            verifyCompleted();
        } else {
            QCOMPARE(outcome, DownloadOutcome::failed);
            verifyEnded(code, message, OfflineStatus::failed);
        }
    }
    void verifyEnded(const QString& code, const QString& message, OfflineStatus status) {
        const std::optional<OfflineItem> item = f().stored(id_);
        QVERIFY(item);
        QCOMPARE(item->errorCode.value_or(QString()), code);
        QCOMPARE(item->errorMessage.value_or(QString()), message);
        QCOMPARE(item->status, status);
    }

private slots:
    void init() {
        f_ = std::make_unique<DownloadStandIn>();
        QVERIFY2(f().stand.server.isRunning(), qPrintable(f().stand.server.errorString()));
        bytes_ = f().useMedia(QStringLiteral("big.mkv"), 80 * kMiB);
        id_ = OfflineItem::makeId(test::kChineseEpisode, test::kChineseSource);
    }
    void cleanup() { f_.reset(); }

    // The whole file in one run: its SHA-256 compared, the record completed, the subtitle beside it.
    void completesWithChecksum() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        QCOMPARE(run(), DownloadOutcome::completed);
        verifyCompleted();
        const OfflineItem item = *f().stored(id_);
        QCOMPARE(item.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes_, QCryptographicHash::Sha256).toHex()));
        QVERIFY(item.subtitleFileName && QFileInfo::exists(*item.subtitlePath()));
        QCOMPARE(mediaRequests(), 1);
        QVERIFY(lastRange().isEmpty());
        QCOMPARE(f().stand.server.lastRequest(kMedia, "GET").value("headers").toObject().value("user-agent").toString(),
                 QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"));
        QCOMPARE(f().progress.last().downloadedBytes, bytes_.size());
        QCOMPARE(f().progress.last().sizeBytes, bytes_.size());
    }

    // Where a run resumes: the recorded bytes, but never past what the partial file holds.
    void resumesWhereTheFileEnds_data() {
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<qint64>("partial");
        QTest::addColumn<qint64>("from");
        QTest::newRow("as recorded") << 30 * kMiB << 30 * kMiB << 30 * kMiB;
        QTest::newRow("shorter partial") << 50 * kMiB << 30 * kMiB << 30 * kMiB;
        QTest::newRow("longer partial") << 50 * kMiB << 70 * kMiB << 50 * kMiB;
    }
    void resumesWhereTheFileEnds() {
        QFETCH(qint64, recorded);
        QFETCH(qint64, partial);
        QFETCH(qint64, from);
        leftBehind(recorded, partial);
        QCOMPARE(run(), DownloadOutcome::completed);
        QCOMPARE(lastRange(), QStringLiteral("bytes=%1-").arg(from));
        QCOMPARE(mediaRequests(), 1);
        verifyCompleted();
    }

    // A run of the queued record over a paced body, stopped once 10 MiB arrived.
    DownloadOutcome stoppedRun() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        fault({{"path", kMedia}, {"kind", "throttle"}, {"bytesPerSec", 20 * kMiB}, {"times", 1}});
        DownloadTaskServices services = f().services();
        DownloadTask* running = nullptr;
        services.progress = [&running](const DownloadProgress& report) {
            if (running && report.downloadedBytes >= 10 * kMiB) running->stop();
        };
        DownloadTask task(id_, services);
        running = &task;
        return f().runOnClock(task.run());
    }

    // A stopped run keeps what reached the disk, and the next run asks from there.
    void stoppedRunResumes() {
        QCOMPARE(stoppedRun(), DownloadOutcome::stopped);
        const OfflineItem stopped = *f().stored(id_);
        QVERIFY2(stopped.downloadedBytes > 8 * kMiB && stopped.downloadedBytes < bytes_.size(),
                 qPrintable(QString::number(stopped.downloadedBytes)));
        QCOMPARE(QFileInfo(*stopped.partPath()).size(), stopped.downloadedBytes);
        QCOMPARE(stopped.status, OfflineStatus::downloading);  // the queue sets the stop's status
        QCOMPARE(run(), DownloadOutcome::completed);
        QCOMPARE(lastRange(), QStringLiteral("bytes=%1-").arg(stopped.downloadedBytes));
        verifyCompleted();
    }

    // The file changed on the server between a stop and the resume, and the service announces no SHA-256: the
    // resume names the version of the bytes it has, and the whole new file replaces them.
    void aChangedFileStartsAgain() {
        f().offlineModes({{"sha256", "none"}});
        QCOMPARE(stoppedRun(), DownloadOutcome::stopped);
        const OfflineItem stopped = *f().stored(id_);
        QVERIFY(stopped.downloadedBytes > 0);
        QVERIFY(stopped.partValidator);

        fault({{"path", kMedia}, {"kind", "changedContent"}});
        QCOMPARE(run(), DownloadOutcome::completed);
        QCOMPARE(f().stand.server.lastRequest(kMedia, "GET").value("headers").toObject().value("if-range").toString(),
                 *stopped.partValidator);
        for (char& byte : bytes_) byte = char(~byte);
        verifyCompleted();
        QVERIFY(!f().stored(id_)->partValidator);
    }

    // A run cut short after the file was moved into place and before its record said so: the file of the
    // service's size and SHA-256 is taken as it is; one of another content is downloaded again.
    void aCompleteFileInPlaceIsTaken_data() {
        QTest::addColumn<bool>("sameContent");
        QTest::addColumn<int>("requests");
        QTest::newRow("the file") << true << 0;
        QTest::newRow("another file of its size") << false << 1;
    }
    void aCompleteFileInPlaceIsTaken() {
        QFETCH(bool, sameContent);
        QFETCH(int, requests);
        const OfflineItem item = leftBehind(bytes_.size(), 0);
        QFile::remove(*item.partPath());
        QByteArray inPlace = bytes_;
        if (!sameContent) inPlace[inPlace.size() / 2] = char(~inPlace[inPlace.size() / 2]);
        test::writeFile(*item.filePath(), inPlace);
        QCOMPARE(run(), DownloadOutcome::completed);
        QCOMPARE(mediaRequests(), requests);
        verifyCompleted();
    }

    // A broken media server's answers to a resumed request.
    void brokenRangeAnswers_data() {
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("message");  // empty: completes
        QTest::addColumn<int>("requests");
        QTest::newRow("200 to a range") << 40 * kMiB << "ignoreRange" << 1 << "" << 1;
        QTest::newRow("206 from the wrong byte") << qint64(100) << "wrongRangeStart" << 1 << "Máy chủ trả sai đoạn file." << 1;
        QTest::newRow("whole file there already") << 80 * kMiB << "" << 0 << "" << 0;
        QTest::newRow("206 of another total, once") << 10 * kMiB << "changedTotal" << 1 << "" << 2;
        QTest::newRow("416 short of the end, again and again") << 10 * kMiB << "unsatisfiable" << -1 << "Máy chủ trả sai đoạn file." << 2;
        QTest::newRow("empty bodies") << 10 * kMiB << "empty" << -1 << "Phản hồi tải rỗng." << 6;
        QTest::newRow("bodies cut short") << 10 * kMiB << "truncate" << 8 << "" << 9;
        QTest::newRow("connections reset within the body") << 10 * kMiB << "dropAfter" << 3 << "" << 4;
    }
    void brokenRangeAnswers() {
        QFETCH(qint64, recorded);
        QFETCH(QString, kind);
        QFETCH(int, times);
        QFETCH(QString, message);
        QFETCH(int, requests);
        leftBehind(recorded, recorded);
        if (!kind.isEmpty()) {
            QJsonObject description{{"path", kMedia}, {"kind", kind}, {"times", times}, {"bytes", 5 * kMiB}};
            if (kind == u"changedTotal") description.insert("bytes", 90 * kMiB);
            fault(description);
        }
        const DownloadOutcome outcome = run();
        QCOMPARE(mediaRequests(), requests);
        verifyCompletedOrFailed(outcome, QStringLiteral("BAD_RESPONSE"), message);
    }

    // "Content-Range" twice is no answer the task can trust: the run fails for the queue to record.
    void doubledRangeHeaderFails() {
        leftBehind(10 * kMiB, 10 * kMiB);
        fault({{"path", kMedia}, {"kind", "doubledRange"}});
        DownloadTask task(id_, f().services());
        QVERIFY_THROWS_EXCEPTION(Exception, f().runOnClock(task.run()));
    }

    // Failed requests wait 3, 6, 9, 12 and 15 s on the clock; the sixth ends the run until the queue retries.
    void failedAttemptsWait_data() {
        QTest::addColumn<QJsonObject>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection closed") << QJsonObject{{"kind", "drop"}} << "Mất kết nối khi tải.";
        QTest::newRow("server error") << QJsonObject{{"kind", "status"}, {"status", 502}} << "Máy chủ phim lỗi (502).";
    }
    void failedAttemptsWait() {
        QFETCH(QJsonObject, failure);
        QFETCH(QString, message);
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        failure.insert("path", kMedia);
        fault(failure);
        QCOMPARE(run(), DownloadOutcome::retryLater);
        const QList<std::chrono::milliseconds> waits{3s, 6s, 9s, 12s, 15s};
        QCOMPARE(f().waits, waits);
        QCOMPARE(mediaRequests(), 6);
        verifyEnded(QStringLiteral("NETWORK"), message, OfflineStatus::queued);
    }

    // Refused and expiring addresses are asked for again, three times at most.
    void addressesRefreshed_data() {
        QTest::addColumn<QJsonObject>("mediaFault");
        QTest::addColumn<QJsonObject>("modes");
        QTest::addColumn<bool>("expiresOnTheWay");
        QTest::addColumn<QString>("message");  // empty: completes
        QTest::addColumn<int>("addresses");
        QTest::addColumn<int>("requests");
        QTest::newRow("four 403") << QJsonObject{{"kind", "status"}, {"status", 403}} << QJsonObject{} << false
                                  << "Máy chủ phim từ chối link tải." << 4 << 4;
        QTest::newRow("403 once") << QJsonObject{{"kind", "status"}, {"status", 403}, {"times", 1}} << QJsonObject{} << false << ""
                                  << 2 << 2;
        QTest::newRow("run out on the way") << QJsonObject{} << QJsonObject{} << true << "" << 2 << 2;
        QTest::newRow("expiring at the start") << QJsonObject{} << QJsonObject{{"shortLived", 1}} << false << "" << 2 << 1;
        QTest::newRow("always expiring") << QJsonObject{} << QJsonObject{{"shortLived", 10}} << false << "Link tải hết hạn liên tục."
                                         << 4 << 0;
    }
    void addressesRefreshed() {
        QFETCH(QJsonObject, mediaFault);
        QFETCH(QJsonObject, modes);
        QFETCH(bool, expiresOnTheWay);
        QFETCH(QString, message);
        QFETCH(int, addresses);
        QFETCH(int, requests);
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        if (!mediaFault.isEmpty()) {
            mediaFault.insert("path", kMedia);
            fault(mediaFault);
        }
        if (!modes.isEmpty()) f().offlineModes(modes);
        if (expiresOnTheWay) {
            f().freeSpace = std::make_shared<ClockJumpingSpace>(
                [this] { f().stand.server.admin("POST", "/__admin/clock", {{"advanceSec", 3700}}); });
        }
        const DownloadOutcome outcome = run();
        QCOMPARE(addressRequests(), addresses);
        QCOMPARE(mediaRequests(), requests);
        verifyCompletedOrFailed(outcome, QStringLiteral("URL_REJECTED"), message);
    }

    // An address refused by the service ends the run as the service says, retried or not.
    void addressRefusals_data() {
        QTest::addColumn<QJsonObject>("refusal");
        QTest::addColumn<DownloadOutcome>("outcome");
        QTest::addColumn<OfflineStatus>("status");
        QTest::newRow("not VIP") << QJsonObject{{"status", 403}, {"body", QJsonObject{{"error", QJsonObject{{"code", "VIP_REQUIRED"}, {"message", "Chỉ VIP."}}}}}}
                                 << DownloadOutcome::failed << OfflineStatus::failed;
        QTest::newRow("rate limited") << QJsonObject{{"status", 429}} << DownloadOutcome::retryLater << OfflineStatus::queued;
        QTest::newRow("service down") << QJsonObject{{"status", 503}} << DownloadOutcome::retryLater << OfflineStatus::queued;
    }
    void addressRefusals() {
        QFETCH(QJsonObject, refusal);
        QFETCH(DownloadOutcome, outcome);
        QFETCH(OfflineStatus, status);
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        refusal.insert("path", "/api/v1/offline/download-url");
        refusal.insert("kind", "status");
        fault(refusal);
        QCOMPARE(run(), outcome);
        QCOMPARE(f().stored(id_)->status, status);
        QVERIFY(f().stored(id_)->errorMessage);
        QCOMPARE(mediaRequests(), 0);
    }

    void tooLittleSpaceBeforeAnyRequest() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        f().freeSpace = std::make_shared<test::KnownFreeSpace>(DownloadTask::kSpaceReserve + 60 * kMiB);
        QCOMPARE(run(), DownloadOutcome::paused);
        verifyEnded(QStringLiteral("NO_SPACE"), QStringLiteral("Không đủ chỗ trống để tải tập này. Hãy xóa bớt tập đã xem hoặc đổi nơi lưu."),
                    OfflineStatus::paused);
        QCOMPARE(mediaRequests(), 0);
    }

    // A size the address does not give is held against the free space as soon as the answer names it.
    void tooLittleSpaceForASizeLearntFromTheAnswer() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        f().offlineModes({{"size", "none"}});
        f().freeSpace = std::make_shared<test::KnownFreeSpace>(DownloadTask::kSpaceReserve + 60 * kMiB);
        QCOMPARE(run(), DownloadOutcome::paused);
        verifyEnded(QStringLiteral("NO_SPACE"), QStringLiteral("Không đủ chỗ trống để tải tập này. Hãy xóa bớt tập đã xem hoặc đổi nơi lưu."),
                    OfflineStatus::paused);
        QCOMPARE(f().stored(id_)->downloadedBytes, 0);
    }

    void wrongChecksumLeavesNothing() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        f().offlineModes({{"sha256", "wrong"}});
        QCOMPARE(run(), DownloadOutcome::failed);
        verifyEnded(QStringLiteral("CHECKSUM_MISMATCH"), QStringLiteral("File tải về bị hỏng (sai mã kiểm). Hãy tải lại."),
                    OfflineStatus::failed);
        const OfflineItem item = *f().stored(id_);
        QCOMPARE(item.downloadedBytes, 0);
        QCOMPARE(filesUnder(f().folder()), QStringList());
    }

    void noChecksumNoComparison() {
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        f().offlineModes({{"sha256", "none"}});
        QCOMPARE(run(), DownloadOutcome::completed);
        verifyCompleted();
        QVERIFY(!f().stored(id_)->sha256);
    }

    // A failed write pauses the download: a full disk or quota says so, anything else names the storage.
    void storageFailuresPause_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("no space") << 28 << "NO_SPACE";
        QTest::newRow("quota") << 122 << "NO_SPACE";
        QTest::newRow("input/output error") << 5 << "STORAGE_UNAVAILABLE";
    }
    void storageFailuresPause() {
        QFETCH(int, code);
        QFETCH(QString, errorCode);
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        QCOMPARE(run([code] { return std::make_unique<FailingWriter>(code); }), DownloadOutcome::paused);
        QCOMPARE(f().stored(id_)->errorCode, errorCode);
        QCOMPARE(f().stored(id_)->status, OfflineStatus::paused);
        QCOMPARE(mediaRequests(), 1);
    }

    // Whatever the service calls the file, it is written inside the record's folder under a name of its own.
    void serviceNamesStayInside_data() {
        QTest::addColumn<QString>("serviceName");
        QTest::newRow("hostile") << "hostile";
        QTest::newRow("parent folders") << "../../x.mkv";
        QTest::newRow("device name") << "CON";
    }
    void serviceNamesStayInside() {
        QFETCH(QString, serviceName);
        f().offlineModes({{"fileName", serviceName}, {"subtitles", "none"}});
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        QCOMPARE(run(), DownloadOutcome::completed);
        const OfflineItem item = *f().stored(id_);
        QStringList written = filesUnder(f().home.path());
        written.removeIf([](const QString& file) { return file.startsWith(u"tavirelo.sqlite"); });
        QCOMPARE(written, QStringList{QStringLiteral("offline/") + *item.fileName});
        QVERIFY(!item.fileName->startsWith(u"CON."));
    }

    // Two sources of one episode named alike by the service get files of their own.
    void recordsNeverShareFiles() {
        f().offlineModes({{"fileName", "Tập 1.mkv"}, {"subtitles", "none"}});
        const QString otherSource = test::kChineseEpisode + QStringLiteral("-720p");
        waitForTaskPut(f().record(test::kChineseEpisode, test::kChineseSource));
        waitForTaskPut(f().record(test::kChineseEpisode, otherSource));
        QCOMPARE(run(), DownloadOutcome::completed);
        id_ = OfflineItem::makeId(test::kChineseEpisode, otherSource);
        QCOMPARE(run(), DownloadOutcome::completed);
        const OfflineItem first = *f().stored(OfflineItem::makeId(test::kChineseEpisode, test::kChineseSource));
        const OfflineItem second = *f().stored(id_);
        QVERIFY(first.fileName != second.fileName);
        QVERIFY(test::readFile(*first.filePath()) == bytes_);
        QVERIFY(test::readFile(*second.filePath()) == bytes_);
    }
};

QTEST_GUILESS_MAIN(TestDownloadTask)
#include "tst_download_task.moc"
