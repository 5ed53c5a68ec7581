/*
 * Carries one episode from its stored record to a finished file, and later swaps in newer
 * subtitles for it. A run asks the service for an address, opens the partial file at the recorded
 * offset and requests the rest until the size is reached, then checks the digest, renames the file
 * and fetches subtitles. Body bytes pass from the transfer's thread through a feed to the writer,
 * while the caller's thread reports progress and records offsets the writer has flushed. Failures
 * are thrown up to one place, which decides the record's status and the outcome; a stop writes no
 * status, leaving that to whoever asked for it.
 */
#include "core/offline/download_task.h"

#include "core/crypto/file_sha256.h"
#include "core/crypto/sha256.h"
#include "core/network/api_exception.h"
#include "core/offline/episode_subtitles.h"
#include "core/storage/file_names.h"
#include "platform/output_file.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>

#include <deque>
#include <utility>

namespace tavirelo::offline {

namespace {

using transfer::TransferFailure;
using transfer::TransferHead;

// The codes and texts below end up in the record's errorCode and errorMessage. leave() also
// compares against kChecksum, so that code decides how the run is wound up.
const QString kNoSpace = QStringLiteral("NO_SPACE");
const QString kNoSpaceAhead = QStringLiteral("Không đủ chỗ trống để tải tập này. Hãy xóa bớt tập đã xem hoặc đổi nơi lưu.");
const QString kDiskFull = QStringLiteral("Nơi lưu đã hết chỗ. Đã tạm dừng tải.");
const QString kStorageUnavailable = QStringLiteral("STORAGE_UNAVAILABLE");
const QString kStorageUnavailableText =
    QStringLiteral("Không ghi được vào nơi lưu (thẻ nhớ hoặc ổ USB đã rút?). Đã tạm dừng tải.");
const QString kUrlRejected = QStringLiteral("URL_REJECTED");
const QString kRejectedText = QStringLiteral("Máy chủ phim từ chối link tải.");
const QString kExpiringText = QStringLiteral("Link tải hết hạn liên tục.");
const QString kNetwork = QStringLiteral("NETWORK");
const QString kLostText = QStringLiteral("Mất kết nối khi tải.");
const QString kBadResponse = QStringLiteral("BAD_RESPONSE");
const QString kEmptyText = QStringLiteral("Phản hồi tải rỗng.");
const QString kWrongRangeText = QStringLiteral("Máy chủ trả sai đoạn file.");
const QString kTooMuchText = QStringLiteral("Máy chủ gửi thừa dữ liệu.");
const QString kChecksum = QStringLiteral("CHECKSUM_MISMATCH");
const QString kChecksumText = QStringLiteral("File tải về bị hỏng (sai mã kiểm). Hãy tải lại.");

// Batches the transfer's thread may hand the writer ahead of the disk: 16 MiB, so that the record's flush to
// the disk every 8 MiB does not hold up the socket.
constexpr std::size_t kBatchesAhead = 32;

// A run's end with a failure code written into the record.
struct RunFailure {
    // Decides the record's next status through statusAfter() and is also what run() returns.
    DownloadOutcome outcome;
    QString code;
    QString message;
};

// A run's end by the stop flag or a cancelled request.
struct RunStopped {};

// Waits `delay` on the timers, or until the token is cancelled.
QCoro::Task<> pauseUnlessCancelled(TimerFactory& timers, std::chrono::milliseconds delay, network::CancelToken cancel) {
    // A token cancelled before the connection below is made would not wake the wait, so it is
    // checked first.
    if (cancel.isCancelled()) co_return;
    // Lives as long as this coroutine's wait; its end drops the connection to the token, which
    // outlasts the pause.
    QObject context;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const auto settle = [done] {
        // The timer and the cancellation can both arrive; the second one finds the promise
        // finished and does nothing.
        if (!done->future().isFinished()) done->finish();
    };
    Timer* timer = timers.createSingleShot(&context, settle);
    QObject::connect(cancel.state(), &network::CancelState::cancelled, &context, settle);
    timer->start(delay);
    QFuture<void> waited = done->future();
    co_await waited;
}

// Header names are compared without regard to case, so "content-length" and "Content-Length" count
// as two of the same header.
int headerCount(const TransferHead& head, QByteArrayView name) {
    return int(std::count_if(head.headers.cbegin(), head.headers.cend(), [name](const auto& header) {
        return QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0;
    }));
}

// The body's way from the transfer's thread to the writer: batches of at least 512 KiB posted straight to the
// writer's worker, at most a few ahead of the disk, so neither the event loop nor memory is in the way.
class BodyFeed {
public:
    BodyFeed(KxvWriter& writer, std::shared_ptr<std::atomic<bool>> stopped) : writer_(writer), stopped_(std::move(stopped)) {}

    // On the transfer's thread; false stops the body (a stop, or a batch the writer refused).
    bool add(const char* data, qint64 size) {
        // Returning false is how a stop reaches a body that is still arriving; the transfer then
        // ends with a Sink failure, which oneAnswer() reads as a stop.
        if (stopped_->load() || refused_) return false;
        batch_.append(data, size);
        return batch_.size() < DownloadTask::kBatchBytes || hand();
    }

    // After the body ended: hands what is left of the last batch.
    void handRest() {
        // A last piece under the batch size would otherwise never reach the writer. After a
        // refusal it is dropped, as it would leave a gap behind the refused batch.
        if (!batch_.isEmpty() && !refused_) hand();
    }

    // Waits until every batch is written; fails as the first refused write did.
    QCoro::Task<> settle() {
        for (QFuture<void>& batch : ahead_) {
            co_await batch;
            batch.waitForFinished();  // rethrows the writer's failure
        }
        ahead_.clear();
    }

    qint64 handed() const { return handed_.load(); }

private:
    bool hand() {
        // Counts bytes given to the writer, not bytes on the disk. The figure may be recorded only
        // after settle() or a flush has confirmed it.
        handed_ += batch_.size();
        ahead_.push_back(writer_.post(std::exchange(batch_, QByteArray())));
        batch_.reserve(DownloadTask::kBatchBytes * 2);  // grown once, not piece by piece
        // Finished batches are taken off without waiting. Above the limit the oldest one is waited
        // for, which blocks the transfer's thread and so slows the socket to the disk's pace: with
        // 32 batches pending, posting the 33rd waits for the first.
        while (ahead_.size() > kBatchesAhead || (!ahead_.empty() && ahead_.front().isFinished())) {
            try {
                ahead_.front().waitForFinished();
            } catch (...) {
                // The failed future stays at the front of the queue, so settle() meets it and
                // throws the writer's own error on the caller's thread.
                refused_ = true;  // kept for settle() to report
                return false;
            }
            ahead_.pop_front();
        }
        return true;
    }

    KxvWriter& writer_;
    std::shared_ptr<std::atomic<bool>> stopped_;
    // The batch, the queue and the refusal flag have no lock: the transfer's thread uses them
    // while the body arrives, and the caller touches them only once receive() has ended.
    QByteArray batch_;
    std::deque<QFuture<void>> ahead_;
    // Atomic because the progress callback reads it on the caller's thread while the transfer's
    // thread adds to it.
    std::atomic<qint64> handed_{0};
    bool refused_ = false;
};

// Bytes over the last five seconds.
class SpeedMeter {
public:
    void add(qint64 atMs, qint64 bytes) {
        // Added before the old samples are dropped: the new sample is never older than the window,
        // so the loop below stops before the deque is empty.
        samples_.push_back({atMs, bytes});
        const qint64 window = std::chrono::milliseconds(DownloadTask::kSpeedWindow).count();
        while (samples_.front().first < atMs - window) samples_.pop_front();
    }
    double bytesPerSec() const {
        // One sample, or several at the same millisecond, span no time; zero is given instead of
        // dividing by it.
        if (samples_.size() < 2 || samples_.back().first <= samples_.front().first) return 0;
        qint64 bytes = 0;
        // The first sample only marks the start of the span, as its bytes came before it. Samples
        // of 100, 500 and 700 bytes at 0, 1000 and 2000 ms give 1200 bytes in 2 s, so 600 bytes
        // per second.
        for (std::size_t i = 1; i < samples_.size(); ++i) bytes += samples_[i].second;
        return double(bytes) * 1000.0 / double(samples_.back().first - samples_.front().first);
    }

private:
    std::deque<std::pair<qint64, qint64>> samples_;
};

// Troubles that may pass by themselves are tried again later: no network, a 5xx status or a rate
// limit. A missing status counts as 0, so a 503 is retried while a 404 fails the record.
DownloadOutcome apiOutcome(const network::ApiException& error) {
    const bool passing = error.isNetwork() || error.statusCode().value_or(0) >= 500 || error.code() == u"RATE_LIMITED";
    return passing ? DownloadOutcome::retryLater : DownloadOutcome::failed;
}

// Used by finishWith() alone. Completion writes its own status and a stop writes none, so neither
// is expected here; the default covers a plain failure.
OfflineStatus statusAfter(DownloadOutcome outcome) {
    switch (outcome) {
        case DownloadOutcome::retryLater: return OfflineStatus::queued;
        case DownloadOutcome::paused: return OfflineStatus::paused;
        default: return OfflineStatus::failed;
    }
}

}  // namespace

// Reduces the service's name to ASCII letters, digits, dot, underscore and hyphen, with each run
// of other characters becoming one hyphen, then drops the extension. "shows/Ep 1 [HD].mkv" gives
// "Ep-1-HD-". Both kinds of slash are cut at, so no folder part of the service's name gets into
// the path.
QString fileStem(const QString& serviceFileName) {
    const qsizetype slash = std::max(serviceFileName.lastIndexOf(u'/'), serviceFileName.lastIndexOf(u'\\'));
    const QString last = serviceFileName.mid(slash + 1);
    QString stem;
    bool inRun = false;
    for (const QChar c : last) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (kept) {
            stem += c;
        } else if (!inRun) {
            stem += u'-';
        }
        inRun = !kept;
    }
    // A dot in first place is not taken for an extension, so the cut cannot empty the stem; ".mkv"
    // stays ".mkv".
    if (const qsizetype dot = stem.lastIndexOf(u'.'); dot > 0) stem.truncate(dot);
    if (stem.isEmpty()) stem = QStringLiteral("tap");
    return stem.left(100);
}

// Eight hex digits of the record id's hash go into the name, so that two records whose service
// names are alike get different files, and one record gets the same name each time.
QString episodeFileName(const QString& serviceFileName, const QString& recordId) {
    crypto::Sha256 hash;
    hash.addData(recordId.toUtf8());
    constexpr qsizetype kStemLength = 100;
    return storage::safeFileName(fileStem(serviceFileName), u'-' + hash.hex().left(8) + QStringLiteral(".mkv"),
                                 {kStemLength, kStemLength, QStringLiteral("tap")});
}

// The state of one run: the address in use, the writer, the offset and the counters.
class DownloadTask::Run {
public:
    explicit Run(DownloadTask& task) : task_(task), s_(task.services_) {}

    QCoro::Task<DownloadOutcome> go() {
        const std::optional<OfflineItem> first = co_await s_.store->get(task_.id_);
        // The record was deleted before the run began; there is nothing to write a status to.
        if (!first) co_return DownloadOutcome::failed;
        // Marks the record as running and clears the error of an earlier attempt in one update.
        std::function<OfflineItem(const OfflineItem&)> start = [](const OfflineItem& item) {
            return item.copyWith({.status = OfflineStatus::downloading, .clearError = true});
        };
        QCoro::Task<std::optional<OfflineItem>> starting = s_.store->update(task_.id_, std::move(start));
        const std::optional<OfflineItem> started = co_await std::move(starting);
        record_ = started ? *started : *first;
        writer_ = s_.makeWriter ? s_.makeWriter() : std::make_unique<SpawningKxvWriter>(SystemTimerFactory::instance());
        offset_ = record_.downloadedBytes;
        std::exception_ptr failure;
        DownloadOutcome outcome = DownloadOutcome::completed;
        try {
            outcome = co_await transferAll();
        } catch (...) {
            // C++ allows no co_await inside a catch block, so the exception is kept and leave() is
            // awaited after it. The other catch blocks in this class set a flag or a value for the
            // same reason.
            failure = std::current_exception();
        }
        if (failure) outcome = co_await leave(failure);
        co_return outcome;
    }

private:
    // Either sign is enough: the flag set by stop(), or the token that requests and pauses listen
    // to.
    bool stopping() const { return task_.stopped_->load() || task_.cancel_.isCancelled(); }

    // The whole way from address to finished file. It returns only on completion; a stop or an
    // error leaves it as an exception for leave() to sort.
    QCoro::Task<DownloadOutcome> transferAll() {
        if (stopping()) throw RunStopped{};
        address_ = co_await s_.api->downloadUrl(record_.episodeId, record_.sourceId);
        
        // Read again because the record may have been changed or deleted while the address was
        // being fetched.
        const std::optional<OfflineItem> current = co_await s_.store->get(task_.id_);
        if (!current) throw Exception(QStringLiteral("Bản tải đã bị xóa khi đang tải."));
        record_ = *current;
        validator_ = record_.partValidator.value_or(QString()).toLatin1();
        // A name already recorded wins over the service's present one, or the partial file of an
        // earlier run would not be found again.
        const QString fileName = record_.fileName.value_or(episodeFileName(address_.fileName, task_.id_));
        // Sizes and digests are compared only where both sides have one. A record of 700 MiB
        // against an address of 710 MiB starts from zero, while an unknown size on either side
        // does not count as a change.
        const bool changed = (record_.sha256 && address_.sha256 && *record_.sha256 != *address_.sha256) ||
                             (record_.sizeBytes >= 1 && address_.sizeBytes >= 1 && record_.sizeBytes != address_.sizeBytes);
        if (changed) offset_ = 0;
        total_ = address_.sizeBytes;
        expectedSha_ = address_.sha256;
        // Recorded before any byte is written, so a run cut short leaves a record that names its
        // partial file. A digest the service no longer gives is cleared, not left over from
        // before.
        const OfflineItemChanges named{.fileName = fileName, .sizeBytes = total_, .downloadedBytes = offset_,
                                       .sha256 = expectedSha_, .clearSha256 = !expectedSha_};
        co_await updateRecord(named);
        // updateRecord() changes the stored item, not this copy, and the two paths below are built
        // from the copy's name.
        record_.fileName = fileName;
        partPath_ = *record_.partPath();
        filePath_ = *record_.filePath();
        // Named first: GCC 12 miscompiles a co_await inside a condition.
        const bool inPlace = co_await completeFileInPlace();
        // The partial file is no longer needed, and the offset is set to the full size because
        // complete() records it as the downloaded size.
        if (inPlace) {
            QFile::remove(partPath_);
            offset_ = total_;
            co_return co_await complete(fileName);
        }

        co_await checkSpace();
        if (stopping()) throw RunStopped{};
        if (!QDir().mkpath(record_.dirPath))
            throw FileSystemException(QStringLiteral("Không tạo được thư mục"), record_.dirPath, std::nullopt);
        // The offset the writer answers with replaces the recorded one; the next request must
        // begin exactly where the file goes on.
        offset_ = co_await writer_->open(partPath_, offset_, expectedSha_.has_value());
        writerOpen_ = true; 
        report(0);
        lastRecorded_ = offset_;
        lastRecordMs_ = s_.clock->monotonicMs();

        for (;;) {
            if (stopping()) throw RunStopped{};
            // An unknown size is 0 and cannot end the loop here; oneAnswer() then tells when the
            // file is complete.
            if (total_ > 0 && offset_ >= total_) break;
            // The address is renewed a margin before it lapses, so a request does not set out on
            // one about to expire. Going round the loop again checks the new address and the stop
            // flag too.
            if (s_.clock->nowUtc() >= address_.expiresAt.addSecs(-std::chrono::seconds(kExpiryMargin).count())) {
                co_await refreshAddress(kExpiringText);
                continue;
            }
            // Named first: GCC 12 miscompiles a co_await inside a condition.
            const bool complete = co_await oneAnswer();
            if (complete) break;
        }

        const std::optional<QString> digest = co_await writer_->finish(); 
        // From here persist() must not flush: the file is finished, and what is left of the run
        // concerns the checksum, the rename and the subtitles.
        writerOpen_ = false;
        // A missing digest counts as a mismatch when one was expected. The check comes before the
        // old episode file is removed, so a corrupt download does not cost the user that file.
        if (expectedSha_ && digest != expectedSha_) {
            QFile::remove(partPath_);
            throw RunFailure{DownloadOutcome::failed, kChecksum, kChecksumText};
        }
        // QFile::rename does not overwrite, so an older file of the same name has to go first.
        if (QFileInfo::exists(filePath_)) QFile::remove(filePath_);
        if (!QFile::rename(partPath_, filePath_))
            throw FileSystemException(QStringLiteral("Không đổi tên được file"), partPath_, std::nullopt);
        co_return co_await complete(fileName);
    }

    // The episode file of the service's size and SHA-256 already in place: a run cut short after the file was
    // moved into place and before the record said so. Without a SHA-256 to compare, nothing is taken as complete.
    QCoro::Task<bool> completeFileInPlace() {
        const QFileInfo file(filePath_);
        // The size is compared first because it is cheap; a file of another size is never hashed.
        if (!expectedSha_ || total_ <= 0 || !file.isFile() || file.size() != total_) co_return false;
        QString digest;
        try {
            digest = co_await crypto::sha256OfFile(filePath_);
        } catch (const Exception&) {
            // A file that cannot be read is treated as not in place, and the run downloads the
            // episode as usual.
            co_return false;
        }
        co_return digest == *expectedSha_;
    }

    // The file is in place: its subtitles are fetched and the record is completed.
    QCoro::Task<DownloadOutcome> complete(QString fileName) {
        // Named first: GCC 12 destroys an aggregate copied inside a co_await expression twice.
        QCoro::Task<FetchedSubtitles> fetching =
            fetchSubtitles(*s_.http, task_.cancel_, address_, record_.dirPath, fileStem(fileName), QString());
        const FetchedSubtitles subtitles = co_await std::move(fetching);
        // The size is taken from the bytes actually stored. The record becomes completed only
        // after the subtitles step; a run cut short before this leaves the episode file for
        // completeFileInPlace() to recognise.
        OfflineItemChanges done{.status = OfflineStatus::completed, .sizeBytes = offset_, .downloadedBytes = offset_,
                                .partValidator = QString(), .completedAt = s_.clock->nowUtc(), .clearError = true};
        subtitles.applyTo(done);
        co_await updateRecord(done);
        co_await closeWriter();
        co_return DownloadOutcome::completed;
    }

    // One request and its answer; true when the file is complete.
    QCoro::Task<bool> oneAnswer() {
        // The validator goes along so that a server whose file has changed can send the whole file
        // instead of a range that does not fit the bytes already here.
        std::unique_ptr<transfer::RangedTransfer> transfer = s_.http->get(address_.url, offset_, task_.cancel_, validator_);
        TransferHead head;
        bool requestFailed = false;
        try {
            head = co_await transfer->head(); 
        } catch (const TransferFailure&) {
            requestFailed = true;
        }
        if (requestFailed) {
            if (stopping()) throw RunStopped{};
            co_await failedAttempt(lostConnection());
            co_return false;
        }
        const int status = head.status;
        // The link itself was refused, so waiting would not help: a new address is fetched at
        // once, counted against the refresh limit and not as a failed attempt.
        if (status == 403 || status == 410) {
            transfer.reset();
            co_await refreshAddress(kRejectedText);
            co_return false;
        }
        if (status == 416) {
            transfer.reset();
            if (total_ > 0 && offset_ >= total_) co_return true;
            co_await restartFromZero();
            co_return false;
        }
        // Any other status, a 404 as well as a 503, is taken as passing trouble of the film
        // server: it is tried again, and past the limit the record goes back to the queue.
        if (status != 200 && status != 206) {
            transfer.reset();
            const RunFailure serverError{DownloadOutcome::retryLater, kNetwork, QStringLiteral("Máy chủ phim lỗi (%1).").arg(status)};
            co_await failedAttempt(serverError);
            co_return false;
        }
        if (headerCount(head, "Content-Range") > 1 || headerCount(head, "Content-Length") > 1)
            throw Exception(QStringLiteral("Máy chủ gửi hai lần một tiêu đề độ dài."));
        const qint64 knownTotal = total_;
        if (status == 206) {
            const std::optional<transfer::ContentRange> range = head.contentRange();
            // Bytes from another position would be appended at the wrong place in the file, so the
            // run fails instead of writing them.
            if (!range || range->first != offset_) throw RunFailure{DownloadOutcome::failed, kBadResponse, kWrongRangeText};
            // Another total means another file, so the bytes already here belong to the old one.
            // Zero is recorded before the restart, or a run cut short in between would resume the
            // new file on old bytes.
            if (range->total && total_ > 0 && *range->total != total_) {
                transfer.reset();
                total_ = *range->total;
                const OfflineItemChanges restarted{.sizeBytes = total_, .downloadedBytes = 0};
                co_await updateRecord(restarted);
                co_await restartFromZero();
                co_return false;
            }
            if (range->total && total_ <= 0) total_ = *range->total;
        } else {
            // The range was ignored, or the file changed since the partial file's bytes came: the whole file comes.
            if (offset_ > 0) offset_ = co_await writer_->open(partPath_, 0, expectedSha_.has_value());
            // With a 200 the length is that of the whole file. With a 206 it would be the rest
            // only, which is why that branch takes the total from the range.
            if (const std::optional<qint64> length = head.contentLength(); length && *length > 0) total_ = *length;
        }
        // A size learnt from the answer is held against the free space as one from the address is.
        if (total_ > 0 && total_ != knownTotal) co_await checkSpace();
        if (const QByteArray validator = head.validator(); validator != validator_) {
            // Stored before the body is received, so bytes of this version are not left on the
            // disk beside the validator of an earlier one.
            validator_ = validator;
            const OfflineItemChanges version{.partValidator = QString::fromLatin1(validator)};
            co_await updateRecord(version);
        }

        const qint64 start = offset_;
        // Shared by both callbacks and this coroutine, so it lives until the last of them lets go.
        const auto feed = std::make_shared<BodyFeed>(*writer_, task_.stopped_);
        transfer::RangedTransfer::Sink sink = [feed](const char* data, qint64 size) { return feed->add(data, size); };
        // The transfer's own count is ignored: it includes bytes still gathering in the feed,
        // which the writer has not been given.
        transfer::RangedTransfer::ProgressCallback progress = [this, start, feed](qint64) { progressed(start + feed->handed()); };
        // Lets the transfer refuse surplus bytes. With a total of 1000 and a start at 400 at most
        // 600 may come; an unknown total sets no limit.
        const std::optional<qint64> limit = total_ > 0 ? std::optional(total_ - start) : std::nullopt;
        std::optional<TransferFailure> broken;
        try {
            QCoro::Task<qint64> body = transfer->receive(std::move(sink), limit, std::move(progress));
            co_await std::move(body);
        } catch (const TransferFailure& failure) {
            broken = failure;
        }
        transfer.reset();
        // A broken connection still delivered good bytes, and they are kept. After an overlong
        // body the rest is dropped, since the server's data is in doubt.
        if (!broken || broken->kind() != TransferFailure::Kind::TooLong) feed->handRest();
        // Must come before the offset moves: a refused write throws here, and the offset then
        // stays at the start of this answer.
        co_await feed->settle(); 
        offset_ = start + feed->handed();
        // The transfer's last report can come before the feed hands over its last batch.
        if (offset_ != reported_) report(speed_.bytesPerSec(), offset_);
        // The progress record still under way ends first, and its failure surfaces here; it must
        // not write an older offset after later updates.
        co_await recorded();
        const bool delivered = offset_ > start;
        if (broken) {
            if (broken->kind() == TransferFailure::Kind::TooLong)
                throw RunFailure{DownloadOutcome::failed, kBadResponse, kTooMuchText};
            // A refused write has already been thrown by settle(), so a Sink failure that gets
            // this far comes from the stop flag.
            if (stopping() || broken->kind() == TransferFailure::Kind::Cancelled ||
                broken->kind() == TransferFailure::Kind::Sink)
                throw RunStopped{};
            // A connection that brought something before it broke starts the count anew, so a long
            // download over a poor line is not given up for breaks that lie far apart.
            if (delivered) attempts_ = 0;
            co_await failedAttempt(lostConnection());
            co_return false;
        }
        if (stopping()) throw RunStopped{};
        // An empty body while the file is short is a failed attempt, never a tight loop of requests.
        if (!delivered) {
            const RunFailure empty{DownloadOutcome::failed, kBadResponse, kEmptyText};
            co_await failedAttempt(empty);
            co_return false;
        }
        // With no size known, a body that ends without an error is taken as the whole file.
        if (total_ <= 0) {
            total_ = offset_;
            co_return true;
        }
        // Bytes came and the answer ended properly, so both limits start afresh. The loop in
        // transferAll() decides whether another request is needed.
        attempts_ = 0;
        refreshes_ = 0;
        co_return false;
    }

    // Pauses the run (NO_SPACE) when the folder's free space is short of what is still to come plus the reserve.
    QCoro::Task<> checkSpace() {
        // Nothing can be worked out while the size is unknown, and without a free space service
        // the check is left out.
        if (total_ - offset_ <= 0 || !s_.freeSpace) co_return;
        const std::optional<qint64> free = co_await s_.freeSpace->freeBytes(record_.dirPath);
        // Only the missing part counts: with 500 MiB in total and 200 MiB already here, 300 MiB
        // plus the reserve must be free. When the free space cannot be told, the run goes on.
        if (free && *free < total_ - offset_ + kSpaceReserve) throw RunFailure{DownloadOutcome::paused, kNoSpace, kNoSpaceAhead};
    }

    // A failed request or answer: waits 3 s times the attempt, or ends the run with `last` after five.
    QCoro::Task<> failedAttempt(const RunFailure& last) {
        // With the step of 3 s and the limit of five, failures in a row wait 3, 6, 9, 12 and 15 s,
        // and the sixth ends the run. A cancelled wait returns normally, so the loop's stop check
        // ends the run.
        if (++attempts_ > kMaxAttempts) throw last;
        co_await pauseUnlessCancelled(*s_.timers, kRetryStep * attempts_, task_.cancel_);
    }

    // A 416 short of the end or another total: the file starts again, once a run, as a failed attempt.
    QCoro::Task<> restartFromZero() {
        // Allowed once because a server that keeps refusing the range or changing the total would
        // have the file downloaded over and over.
        if (restarted_) throw RunFailure{DownloadOutcome::failed, kBadResponse, kWrongRangeText};
        restarted_ = true;
        offset_ = co_await writer_->open(partPath_, 0, expectedSha_.has_value());
        co_await failedAttempt(lostConnection());
    }

    static RunFailure lostConnection() { return RunFailure{DownloadOutcome::retryLater, kNetwork, kLostText}; }

    QCoro::Task<> refreshAddress(QString messageAtLimit) {
        // Counts renewals since the last answer that brought bytes and ended properly, whether
        // they came from expiry or from a refusal. Without a limit, a service giving out dead
        // links would keep the loop spinning.
        if (++refreshes_ > kMaxRefreshes) throw RunFailure{DownloadOutcome::failed, kUrlRejected, messageAtLimit};
        address_ = co_await s_.api->downloadUrl(record_.episodeId, record_.sourceId);
    }

    // On the caller's thread, as the body arrives.
    void progressed(qint64 offset) {
        const qint64 now = s_.clock->monotonicMs();
        // The meter takes the bytes gained since the last report, not the offset itself.
        speed_.add(now, offset - reported_);
        report(speed_.bytesPerSec(), offset);
        const bool due = offset - lastRecorded_ >= kRecordBytes ||
                         now - lastRecordMs_ >= std::chrono::milliseconds(kRecordInterval).count();
        // One record at a time; a finished one makes room for the next while the body goes on (its failure is
        // kept in recordFailure_).
        if (recording_ && recording_->isReady()) recording_.reset();
        // The task starts at once and runs beside the body. It is kept in recording_ so that
        // recorded() can wait for it before the run goes on or ends.
        if (due && !recording_) recording_ = std::make_unique<QCoro::Task<>>(recordProgress(offset));
    }

    void report(double bytesPerSec, std::optional<qint64> offset = std::nullopt) {
        reported_ = offset.value_or(offset_);
        if (s_.progress) s_.progress(DownloadProgress{task_.id_, reported_, total_, bytesPerSec});
    }

    // Makes what was written durable and records it; a failure ends the run once the body has ended.
    QCoro::Task<> recordProgress(qint64 offset) {
        // Both marks move before the flush, so the next record is measured from this one's start
        // and not from its end.
        lastRecordMs_ = s_.clock->monotonicMs();
        lastRecorded_ = offset;
        try {
            // The flushed offset is recorded, not the one handed over: after a power cut the
            // record must not claim bytes the disk does not hold.
            const qint64 durable = co_await writer_->flush();
            const OfflineItemChanges progress{.sizeBytes = total_, .downloadedBytes = durable};
            co_await updateRecord(progress);
            lastRecorded_ = durable;
        } catch (...) {
            recordFailure_ = std::current_exception();
        }
    }

    QCoro::Task<> recorded() {
        // The member is emptied before the wait, and the failure below is taken out as it is
        // thrown, so a second call from leave() neither waits nor throws for the same record
        // again.
        if (std::unique_ptr<QCoro::Task<>> recording = std::move(recording_)) co_await std::move(*recording);
        if (recordFailure_) std::rethrow_exception(std::exchange(recordFailure_, {}));
    }

    // `changes` is copied before the first suspension.
    QCoro::Task<> updateRecord(const OfflineItemChanges& changes) {
        // The changes are applied to the item the store passes in, not to record_, so fields
        // altered elsewhere in the meantime are kept.
        std::function<OfflineItem(const OfflineItem&)> transform = [changes](const OfflineItem& item) {
            return item.copyWith(changes);
        };
        QCoro::Task<std::optional<OfflineItem>> updating = s_.store->update(task_.id_, std::move(transform));
        co_await std::move(updating);
    }

    // Keeps what is durable in the partial file for the next run; any failure here is ignored.
    QCoro::Task<> persist() {
        // Before the open and after the finish there is no partial file to flush, and the recorded
        // offset stays as it is.
        if (!writerOpen_) co_return;
        try {
            const qint64 durable = co_await writer_->flush();
            // The smaller figure is taken because the disk may hold more than the run has
            // accepted. When a refused batch ends an answer begun at 10 MiB and 14 MiB are
            // durable, 10 MiB is recorded and the next run fetches the rest again.
            const OfflineItemChanges kept{.downloadedBytes = std::min(durable, offset_)};
            co_await updateRecord(kept);
        } catch (...) {
        }
    }

    QCoro::Task<> closeWriter() {
        writerOpen_ = false;
        try {
            co_await writer_->close();
        } catch (...) {
        }
    }

    QCoro::Task<DownloadOutcome> finishWith(DownloadOutcome outcome, QString code, QString message) {
        // Code and message are stored for a retry or a pause as well as for a failure; the next
        // run clears them when it starts.
        const OfflineItemChanges ended{.status = statusAfter(outcome), .errorCode = code, .errorMessage = message};
        co_await updateRecord(ended);
        co_await closeWriter();
        co_return outcome;
    }

    // Every way out but completion.
    QCoro::Task<DownloadOutcome> leave(std::exception_ptr failure) {
        // The exception is sorted into one of these first, because the clean-up must be awaited
        // and that cannot be done inside the catch blocks.
        enum class Way { stop, code, api, storage, other } way = Way::other;
        RunFailure coded{};
        std::optional<network::ApiException> api;
        std::optional<FileSystemException> storage;
        try {
            std::rethrow_exception(failure);
        } catch (const RunStopped&) {
            way = Way::stop;
        } catch (const RunFailure& ended) {
            way = Way::code;
            coded = ended;
        } catch (const network::ApiException& error) {
            way = Way::api;
            api = error;
        } catch (const FileSystemException& error) {
            way = Way::storage;
            storage = error;
        } catch (const TransferFailure& error) {
            // A request cancelled outside oneAnswer(), such as one for subtitles, is a stop as
            // well. Other transfer failures stay unsorted and are rethrown at the end.
            if (error.kind() == TransferFailure::Kind::Cancelled) way = Way::stop;
        } catch (...) {
        }
        // A progress record may still be running on this object and its writer, so it has to end
        // before anything is flushed, closed or destroyed.
        co_await recordedQuietly();
        switch (way) {
            case Way::stop:
                co_await persist();
                co_await closeWriter();
                // No status is written: the queue stops a run for a pause, a hold or a change of
                // order, and each wants its own.
                co_return DownloadOutcome::stopped;
            case Way::code:
                // The partial file was deleted and the writer is finished, so persist() would do
                // nothing; without the zero the next run would count on bytes that are gone.
                if (coded.code == kChecksum) {
                    const OfflineItemChanges emptied{.downloadedBytes = 0};
                    co_await updateRecord(emptied);
                } else {
                    co_await persist();
                }
                co_return co_await finishWith(coded.outcome, coded.code, coded.message);
            case Way::api:
                co_await persist();
                // An API error that arrives during a stop is put down to the stop, so it leaves no
                // error code in the record.
                if (stopping()) {
                    co_await closeWriter();
                    co_return DownloadOutcome::stopped;
                }
                co_return co_await finishWith(apiOutcome(*api), api->code(), api->message());
            case Way::storage: {
                co_await persist();
                // Both cases pause the record, since the user has to free space or bring the
                // storage back. An error without a system code counts as storage unavailable.
                const bool full = storage->osErrorCode() && platform::isDiskFullCode(*storage->osErrorCode());
                co_return co_await finishWith(DownloadOutcome::paused, full ? kNoSpace : kStorageUnavailable,
                                              full ? kDiskFull : kStorageUnavailableText);
            }
            case Way::other: break;
        }
        // Unknown errors go on to the caller, with no status written and no offset saved here.
        co_await closeWriter();
        std::rethrow_exception(failure);
    }

    QCoro::Task<> recordedQuietly() {
        // The failure that ended the run is already known and decides the outcome; a second one
        // from the progress record is dropped.
        try {
            co_await recorded();
        } catch (...) {
        }
    }

    DownloadTask& task_;
    // Refers into the task, so the task has to outlive the run.
    const DownloadTaskServices& s_;
    OfflineItem record_;
    DownloadUrlInfo address_;
    std::optional<QString> expectedSha_;
    QByteArray validator_;  // of the version the partial file's bytes came from
    std::unique_ptr<KxvWriter> writer_;
    bool writerOpen_ = false;
    QString partPath_;
    QString filePath_;
    qint64 offset_ = 0;
    qint64 total_ = 0;
    // Failures since the last delivered bytes, not over the whole run.
    int attempts_ = 0;
    int refreshes_ = 0;
    bool restarted_ = false;
    qint64 reported_ = 0;
    qint64 lastRecorded_ = 0;
    qint64 lastRecordMs_ = 0;
    SpeedMeter speed_;
    std::unique_ptr<QCoro::Task<>> recording_;
    std::exception_ptr recordFailure_;
};

DownloadTask::DownloadTask(QString id, DownloadTaskServices services) : id_(std::move(id)), services_(std::move(services)) {}

DownloadTask::~DownloadTask() = default;

QCoro::Task<DownloadOutcome> DownloadTask::run() {
    Run run(*this);
    const DownloadOutcome outcome = co_await run.go();
    co_return outcome;
}

void DownloadTask::stop() {
    // Set before the token is cancelled, so that whatever the cancellation wakes already sees the
    // flag. The feed on the transfer's thread looks at the flag alone.
    stopped_->store(true);
    if (!cancel_.isCancelled()) cancel_.cancel(QStringLiteral("stop"));
}

// Newer subtitles are fetched under a temporary suffix beside the current files and renamed over
// them afterwards, so a failed download leaves the current ones in place. Errors are not passed
// on: the answer is false.
QCoro::Task<bool> DownloadTask::refreshSubtitle() {
    const std::optional<OfflineItem> record = co_await services_.store->get(id_);
    if (!record || record->status != OfflineStatus::completed || !record->fileName) co_return false;
    QStringList temporary;
    bool replaced = false;
    try {
        const DownloadUrlInfo address = co_await services_.api->downloadUrl(record->episodeId, record->sourceId);
        // The service gives either one subtitle or a pair for dialogue and information; half a
        // pair does not count.
        if (address.subtitleUrl || (address.dialogSubtitleUrl && address.infoSubtitleUrl)) {
            const QString stem = fileStem(*record->fileName);
            QCoro::Task<FetchedSubtitles> fetching =
                fetchSubtitles(*services_.http, cancel_, address, record->dirPath, stem, kRefreshSuffix);
            const FetchedSubtitles fetched = co_await std::move(fetching);
            QStringList names;
            for (const std::optional<FetchedSubtitle>& one : {fetched.sub, fetched.dialog, fetched.info})
                if (one) names.append(one->name);
            // The list is filled before the first rename, so if a later one fails the clean-up
            // below finds the files still waiting.
            for (const QString& name : names) temporary.append(joinFolder(record->dirPath, name) + kRefreshSuffix);
            for (const QString& name : names) {
                const QString target = joinFolder(record->dirPath, name);
                QFile::remove(target);
                if (!QFile::rename(target + kRefreshSuffix, target))
                    throw FileSystemException(QStringLiteral("Không đổi tên được file"), target, std::nullopt);
                // This file is now in its final place and is no longer the clean-up's concern.
                temporary.removeOne(target + kRefreshSuffix);
            }
            if (fetched.any()) {
                OfflineItemChanges changes;
                fetched.applyTo(changes);
                std::function<OfflineItem(const OfflineItem&)> transform = [changes](const OfflineItem& item) {
                    return item.copyWith(changes);
                };
                QCoro::Task<std::optional<OfflineItem>> updating = services_.store->update(id_, std::move(transform));
                co_await std::move(updating);
                replaced = true;
            }
        }
    } catch (...) {
        replaced = false;
    }
    // Removes what was fetched but not moved into place; after a full swap the list is empty.
    for (const QString& path : temporary) QFile::remove(path);
    co_return replaced;
}

}  // namespace tavirelo::offline
