/*
 * Downloads files, small text bodies and preparation statuses over HTTP, and turns failures into
 * the text shown to the user. A download runs as a loop of attempts: it asks from the sink's
 * offset, judges the answer's head, checks the free space, then gathers the body into pieces for
 * the sink. The sink carries the offset and the validator from one attempt to the next, so
 * restarting it before looping again is what makes the next request start at byte 0. The sink is
 * neither finished nor aborted here; that stays with the caller. The other fetches share one
 * helper that starts at byte 0 and never resumes.
 */
#include "core/external/plain_downloader.h"

#include "core/network/api_exception.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>

#include <cmath>
#include <memory>

namespace tavirelo::external {

namespace {

// Bounds memory, because fetchSmall holds the whole body in one QByteArray.
constexpr qint64 kSmallBodyLimit = 1024 * 1024;

using Kind = transfer::TransferFailure::Kind;

// Collects the body on the transfer's thread and writes it to the sink a piece at a time.
struct PieceWriter {
    // Held by reference: the sink must outlive the transfer that feeds this writer.
    PlainSink& sink;
    QByteArray buffer;
    // Bytes taken from the body, including those still in the buffer, so a broken transfer can
    // report how far it came.
    qint64 added = 0;

    // False means that the sink refused a piece. Below the threshold the bytes only wait in the
    // buffer, so the last piece of a body needs an explicit flush.
    bool add(const char* data, qint64 size) {
        buffer.append(data, size);
        added += size;
        return buffer.size() < PlainDownloader::kWriteThreshold || flush();
    }
    bool flush() {
        if (buffer.isEmpty()) return true;
        const bool written = sink.write(buffer.constData(), buffer.size());
        buffer.truncate(0);  // keeps its capacity: no allocation per piece
        return written;
    }
};

}  // namespace

PlainBadStatus::PlainBadStatus(int status)
    : Exception(QStringLiteral("Máy chủ trả mã %1").arg(status)), status_(status) {}

// An unknown total appears as "?" in the message.
PlainShortData::PlainShortData(qint64 received, std::optional<qint64> total)
    : Exception(QStringLiteral("File thiếu dữ liệu: nhận %1 trên %2 byte")
                    .arg(received)
                    .arg(total ? QString::number(*total) : QStringLiteral("?"))) {}

namespace {

// The playlist case leaves the switch and takes the final return, which also gives the function a
// value after the switch.
QString badAnswerText(PlainBadAnswer::Why why) {
    switch (why) {
        case PlainBadAnswer::Why::wrongRange: return QStringLiteral("Máy chủ trả sai đoạn file. Bấm tải lại.");
        case PlainBadAnswer::Why::tooLong: return QStringLiteral("Máy chủ gửi thừa dữ liệu. Bấm tải lại.");
        case PlainBadAnswer::Why::unreadablePlaylist: break;
    }
    return QStringLiteral("Không đọc được danh sách bản phát của tập này.");
}

}  // namespace

PlainBadAnswer::PlainBadAnswer(Why why) : Exception(badAnswerText(why)) {}

PlainNoSpace::PlainNoSpace()
    : Exception(QStringLiteral("Không đủ chỗ trống để tải tập này (cần chừa 1 GB). Dọn bớt ổ đĩa rồi bấm tải lại.")) {}

// Rethrows the stored exception to sort it by type. The pointer must hold an exception, since
// rethrowing a null one is undefined. Types without a branch of their own end in catch (...) and
// get the general text at the end.
QString plainDownloadErrorText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PlainBadAnswer& bad) {
        return bad.message();
    } catch (const PlainNoSpace& full) {
        return full.message();
    } catch (const PlainShortData&) {
        return QStringLiteral("File tải về bị thiếu dữ liệu. Bấm tải lại.");
    } catch (const PlainBadStatus& bad) {
        // Both statuses are read as an expired link, so the text asks for a new start, which
        // fetches a fresh one, instead of a later retry.
        if (bad.status() == 403 || bad.status() == 410) return QStringLiteral("Link tải đã hết hạn. Bấm tải lại để lấy link mới.");
        return QStringLiteral("Máy chủ trả lỗi %1. Thử lại sau.").arg(bad.status());
    } catch (const transfer::TransferFailure& transfer) {
        switch (transfer.kind()) {
        case Kind::Connect:
        case Kind::Broken:
            return QStringLiteral("Mất kết nối khi tải. Bấm tải lại để tiếp tục từ chỗ đã tải.");
        case Kind::BadAnswer:
            return QStringLiteral("Máy chủ trả lỗi . Thử lại sau.");
        case Kind::Sink:
            return QStringLiteral("Không ghi được file (hết chỗ trống hoặc không có quyền). Kiểm tra bộ nhớ.");
        case Kind::Certificate:
            return QStringLiteral("Máy chủ phim không có chứng chỉ bảo mật hợp lệ. Đã dừng tải.");
        default:
            return QStringLiteral("Không tải được. Bấm tải lại để tiếp tục.");
        }
    } catch (const PlainFileError&) {
        return QStringLiteral("Không ghi được file (hết chỗ trống hoặc không có quyền). Kiểm tra bộ nhớ.");
    } catch (...) {
    }
    return QStringLiteral("Không tải được. Thử lại sau.");
}

// Reads each field on its own and tolerates wrong types: a missing or non-string state becomes
// "loi", while an unusable percent, message or size is left unset. An empty object therefore reads
// as "loi".
RemuxStatus readRemuxStatus(const QJsonObject& object) {
    RemuxStatus status;
    const QJsonValue state = object.value(u"state");
    status.state = state.isString() ? state.toString() : QStringLiteral("loi");
    // The finite check comes before the conversion to int, which is undefined for NaN. The
    // fraction is dropped and the range clamped: 73.9 gives 73, 140 gives 100.
    if (const QJsonValue percent = object.value(u"percent"); percent.isDouble() && std::isfinite(percent.toDouble()))
        status.percent = int(qBound(0.0, std::trunc(percent.toDouble()), 100.0));
    if (const QString message = object.value(u"message").toString(); !message.isEmpty()) status.message = message;
    // JSON numbers arrive as doubles. The upper bound lies just under 2^53, where whole numbers
    // are still exact, and keeps the cast within qint64.
    if (const QJsonValue size = object.value(u"size"); size.isDouble() && size.toDouble() > 0 && size.toDouble() < 9e15)
        status.size = qint64(std::trunc(size.toDouble()));
    return status;
}

QCoro::Task<qint64> PlainDownloader::download(QString address, PlainSink& sink, network::CancelToken cancel,
                                              Progress progress, std::optional<qint64> expected) {
    bool restarted = false;
    // Shared by the refused range and the size mismatch, so together they get one restart per
    // call; a second one ends the loop with PlainShortData. The restart for an ignored range does
    // not count against it.
    const auto restartOnce = [&] {
        if (restarted) throw PlainShortData(sink.offset(), expected);  // a server that keeps refusing: one restart only
        restarted = true;
        if (!sink.restart()) throw PlainFileError();
    };
    for (;;) {
        const qint64 offset = sink.offset();
        transfer::TransferRequest request(QUrl(address), offset, tls_);
        request.ifRange = sink.validator();
        transfer::RangedTransfer transfer(std::move(request), cancel, timers_);
        const transfer::TransferHead head = co_await transfer.head();
        if (head.status == 416) {
            const std::optional<qint64> total = head.contentRange() ? head.contentRange()->total : std::nullopt;
            if (total && *total == offset && offset > 0 && (!expected || *expected == *total)) {
                if (progress) progress(offset, total);
                co_return *total;
            }
            restartOnce();
            continue;
        }
        if (head.status != 200 && head.status != 206) throw PlainBadStatus(head.status);
        // The file position of this answer's first byte; the body's counts below are relative to
        // it.
        qint64 start = offset;
        // The range was ignored, or the file changed since the partial file's bytes came: the body is the whole file.
        if (head.status == 200 && offset > 0) {
            if (!sink.restart()) throw PlainFileError();
            start = 0;
        }
        // For a 200 the content length is the file's size; for a 206 it is only the length of the
        // part. Without a total in the range the two are added: a start of 300 and a length of 200
        // give 500.
        std::optional<qint64> total = head.contentLength();
        if (head.status == 206) {
            const std::optional<transfer::ContentRange> range = head.contentRange();
            if (!range || range->first != offset) throw PlainBadAnswer(PlainBadAnswer::Why::wrongRange);
            total = range->total ? range->total : (total ? std::optional(start + *total) : std::nullopt);
        }
        if (expected && total && *total != *expected) {  // another file than the link's
            restartOnce();
            continue;
        }
        if (!total) total = expected;  // the link's size bounds a body that comes without a length
        // Only the bytes still to come are counted, as those before start are already on the disk.
        // When the provider cannot tell the free space, the download goes on.
        if (freeSpace_ && total && *total > start) {
            const std::optional<qint64> free = co_await freeSpace_->freeBytes(sink.folder());
            if (free && *free < *total - start + offline::kFreeSpaceReserve) throw PlainNoSpace();
        }
        // Must follow any restart above, which clears the validator, and precede the first write,
        // which records it in the sidecar.
        sink.setValidator(head.validator());
        if (progress) progress(start, total);

        // Shared, because the transfer's callback needs it during the body and this coroutine
        // still flushes it and reads its count afterwards.
        auto writer = std::make_shared<PieceWriter>(PieceWriter{sink, {}, 0});
        // The buffer holds less than one threshold before each append, so chunks of up to 1 MiB
        // fit without growing it.
        writer->buffer.reserve(2 * kWriteThreshold);
        qint64 lastTold = start;
        transfer::RangedTransfer::Sink body = [writer](const char* data, qint64 size) { return writer->add(data, size); };
        // Captures this coroutine's locals by reference, which works because the coroutine stays
        // suspended in the await below while the callback can run.
        transfer::RangedTransfer::ProgressCallback told = [&](qint64 received) {
            // Once a piece: the sink has written it by now or is about to.
            if (progress && start + received - lastTold >= kWriteThreshold) {
                lastTold = start + received;
                progress(lastTold, total);
            }
        };
        // The most this answer may bring: a total of 500 from a start of 300 leaves 200. Without a
        // total the body is unbounded.
        const std::optional<qint64> limit = total ? std::optional(std::max<qint64>(*total - start, 0)) : std::nullopt;
        QCoro::Task<qint64> receiving = transfer.receive(std::move(body), limit, std::move(told));
        qint64 count = 0;
        try {
            count = co_await std::move(receiving);
        } catch (const transfer::TransferFailure& failure) {
            // A body past the file's size is not the file: nothing of it is kept.
            if (failure.kind() == Kind::TooLong) {
                sink.restart();
                throw PlainBadAnswer(PlainBadAnswer::Why::tooLong);
            }
            // What arrived stays in the partial file for the next start.
            writer->flush();
            if (failure.kind() == Kind::Broken) throw PlainShortData(start + writer->added, total);
            throw;
        }
        // Writes the remainder below one threshold, which add left in the buffer.
        if (!writer->flush()) throw PlainFileError();
        const qint64 received = start + count;
        if (progress) progress(received, total);
        // An empty body fails even when no total is known, so it is not taken for a finished file.
        if ((total && received != *total) || count == 0) throw PlainShortData(received, total);
        co_return received;
    }
}

// The common part of the small fetches: one request from byte 0, a check of the status against the
// accepted list before any byte reaches the sink, then the body up to the limit, if there is one.
QCoro::Task<qint64> PlainDownloader::fetchInto(QString address, network::CancelToken cancel, QList<int> accepted,
                                               transfer::RangedTransfer::Sink sink, std::optional<qint64> limit) {
    transfer::RangedTransfer transfer(transfer::TransferRequest(QUrl(address), 0, tls_), cancel, timers_);
    const transfer::TransferHead head = co_await transfer.head();
    if (!accepted.contains(head.status)) throw PlainBadStatus(head.status);
    QCoro::Task<qint64> receiving = transfer.receive(std::move(sink), limit);
    co_return co_await std::move(receiving);
}

QCoro::Task<QByteArray> PlainDownloader::fetchSmall(QString address, network::CancelToken cancel, QList<int> accepted) {
    auto body = std::make_shared<QByteArray>();
    transfer::RangedTransfer::Sink sink = [body](const char* data, qint64 size) {
        body->append(data, size);
        return true;
    };
    QCoro::Task<qint64> fetching = fetchInto(address, cancel, accepted, std::move(sink), kSmallBodyLimit);
    co_await std::move(fetching);
    co_return *body;
}

// Streams the body straight into the file instead of collecting it in memory. The final flush
// matters because QFile buffers its writes, and a full disk may show only then.
QCoro::Task<qint64> PlainDownloader::fetchFile(QString address, QString path, network::CancelToken cancel) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw PlainFileError();
    transfer::RangedTransfer::Sink sink = [file](const char* data, qint64 size) { return file->write(data, size) == size; };
    const QList<int> answers{200};
    QCoro::Task<qint64> fetching = fetchInto(address, cancel, answers, std::move(sink), std::nullopt);
    const qint64 count = co_await std::move(fetching);
    if (!file->flush()) throw PlainFileError();
    co_return count;
}

QCoro::Task<RemuxStatus> PlainDownloader::remuxStatus(QString address, bool start, network::CancelToken cancel) {
    const QString query = start ? QStringLiteral("trangthai=1") : QStringLiteral("kiemtra=1");
    // Joins the query to an address that may already have one: "a?x=1" becomes "a?x=1&kiemtra=1",
    // while "a" becomes "a?kiemtra=1".
    const QString url = address + (address.contains(u'?') ? u'&' : u'?') + query;
    const QList<int> answers{200, 409};  // named: GCC 12 mishandles a braced list inside a co_await
    const QByteArray body = co_await fetchSmall(url, cancel, answers);
    // Checked before parsing, as an empty body is not valid JSON and would otherwise be reported
    // as a bad response.
    if (body.trimmed().isEmpty()) co_return readRemuxStatus({});
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) throw network::ApiException::badResponse();
    co_return readRemuxStatus(document.object());
}

QCoro::Task<QString> PlainDownloader::fetchText(QString address, network::CancelToken cancel) {
    const QList<int> answers{200};
    const QByteArray body = co_await fetchSmall(address, cancel, answers);
    co_return QString::fromUtf8(body);
}

}  // namespace tavirelo::external
