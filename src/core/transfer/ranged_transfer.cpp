/*
 * Fetches one address by an HTTP/1.1 GET, optionally from a byte offset, on a thread of its own.
 * The worker connects, follows redirects, reads the head and pauses with the body unread; head
 * gives the caller that head, and receive hands over a sink and lets the body run. The two threads
 * meet in the atomics of Shared and in calls queued to each other's event loop. Wake's fields
 * change on the caller's thread alone, and the waiting coroutine resumes there. The first stop
 * reason and the first ending win; later ones are ignored.
 */
#include "core/transfer/ranged_transfer.h"

#include "core/transfer/tls_session.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <atomic>
#include <utility>

namespace tavirelo::transfer {

namespace {

constexpr qsizetype kReadBytes = 256 * 1024;
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxChunkLineBytes = 4096;
// The shortest time between two reports of progress to the caller's thread: a fast body arrives in thousands of
// pieces a second, and waking the caller for each one costs both threads more than receiving it.
constexpr std::chrono::milliseconds kProgressInterval{20};

// Why the caller stopped the transfer.
enum StopReason { kRunning = 0, kCancelled, kTimedOut, kSilent, kDropped };

// Digits alone, so signs and blanks inside the text are refused. The limit of 18 digits keeps the
// sum from overflowing: 999999999999999999 fits a qint64, while some numbers of 19 digits do not.
std::optional<qint64> parseCount(QByteArrayView text) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

QString kindText(TransferFailure::Kind kind) {
    using Kind = TransferFailure::Kind;
    switch (kind) {
        case Kind::Connect: return QStringLiteral("Không kết nối được máy chủ");
        case Kind::Certificate: return QStringLiteral("Chứng chỉ của máy chủ không hợp lệ");
        case Kind::Redirect: return QStringLiteral("Máy chủ chuyển tới một địa chỉ không được phép");
        case Kind::BadAnswer: return QStringLiteral("Máy chủ trả lời không hợp lệ");
        case Kind::Broken: return QStringLiteral("Mất kết nối khi tải");
        case Kind::TooLong: return QStringLiteral("File trên máy chủ dài hơn dự kiến");
        case Kind::Sink: return QStringLiteral("Không ghi được dữ liệu tải về");
        case Kind::Cancelled: return QStringLiteral("Đã hủy tải");
    }
    return {};
}

// A line break inside a name or value would start a new line in the request, so sendRequest leaves
// out a header that fails this test.
bool isHeaderText(QByteArrayView text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

}  // namespace

std::optional<ContentRange> ContentRange::parse(const QByteArray& value) {
    const QByteArray text = value.trimmed();
    if (!text.startsWith("bytes ")) return std::nullopt;
    const QByteArray rest = text.mid(6).trimmed();
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0) return std::nullopt;
    ContentRange range;
    const QByteArray span = rest.left(slash);
    const QByteArray total = rest.mid(slash + 1);
    if (total != "*") {
        range.total = parseCount(total);
        if (!range.total) return std::nullopt;
    }
    if (span == "*") return range.total ? std::optional(range) : std::nullopt;
    const qsizetype dash = span.indexOf('-');
    if (dash < 0) return std::nullopt;
    range.first = parseCount(span.left(dash));
    range.last = parseCount(span.mid(dash + 1));
    if (!range.first || !range.last || *range.last < *range.first) return std::nullopt;
    if (range.total && *range.last >= *range.total) return std::nullopt;
    return range;
}

QByteArray TransferHead::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// Empty means that the length is unknown, not that it is zero. A transfer coding overrides a
// length, and repeated headers must agree: 5 and 5 give 5, while 5 and 6 give nothing. headArrived
// tells that case from a missing header by asking for the header itself.
std::optional<qint64> TransferHead::contentLength() const {
    if (!header("Transfer-Encoding").isEmpty()) return std::nullopt;
    std::optional<qint64> length;
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
        const std::optional<qint64> one = parseCount(value);
        if (!one || (length && *length != *one)) return std::nullopt;
        length = one;
    }
    return length;
}

std::optional<ContentRange> TransferHead::contentRange() const {
    const QByteArray value = header("Content-Range");
    return value.isEmpty() ? std::nullopt : ContentRange::parse(value);
}

// A weak tag (W/) does not promise equal bytes, so it cannot vouch for joining two parts of a
// file, and the modification date takes its place. The result is empty when the server sent
// neither a strong tag nor a date.
QByteArray TransferHead::validator() const {
    const QByteArray tag = header("ETag").trimmed();
    if (!tag.isEmpty() && !tag.startsWith("W/")) return tag;
    return header("Last-Modified").trimmed();
}

TransferFailure::TransferFailure(Kind kind, QString detail)
    : Exception(kindText(kind)), kind_(kind), detail_(std::move(detail)) {}

QString TransferFailure::toString() const {
    return QStringLiteral("TransferFailure(") + message() + QStringLiteral(": ") + detail_ + u')';
}

// What both threads share: the caller's stop and the count of body bytes handed to the sink. A cache line of
// its own, so that the caller's reads never slow the receiving thread's writes of neighbouring data.
struct alignas(64) RangedTransfer::Shared {
    std::atomic<int> stopReason{kRunning};
    std::atomic<qint64> received{0};
    // Set while a progress report is queued and not yet run, so at most one waits in the caller's
    // event queue, however slow that thread is.
    std::atomic<bool> progressPosted{false};
};

// The caller's side: what the worker reported, and the coroutine waiting for news of it.
class RangedTransfer::Wake : public QObject {
public:
    std::function<void()> onNews;  // each report of the worker, before the waiting coroutine resumes
    std::optional<TransferHead> head;
    std::optional<qint64> end;
    std::optional<TransferFailure> failure;

    // From the worker's thread: runs `update` on the caller's thread, then resumes the waiting coroutine.
    void post(std::function<void(Wake&)> update) {
        // With this object as the context, calls still queued when it is destroyed are dropped.
        // The handle is taken out of waiting_ before resuming, because the coroutine may run on to
        // its next co_await and store itself there again.
        QMetaObject::invokeMethod(this, [this, update = std::move(update)] {
            update(*this);
            if (onNews) onNews();
            if (const std::coroutine_handle<> waiting = std::exchange(waiting_, {})) waiting.resume();
        }, Qt::QueuedConnection);
    }

    // No news can slip in between the coroutine's check and its suspension, since the posts run
    // from the event loop of the same thread.
    struct Awaiter {
        Wake* wake;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { wake->waiting_ = waiting; }
        void await_resume() const noexcept {}
    };
    Awaiter news() { return Awaiter{this}; }

private:
    // There is one place, so one coroutine can wait at a time: a second would push out the first,
    // which would then not be resumed.
    std::coroutine_handle<> waiting_;
};

// Everything that runs on the transfer's thread: one connection a hop, the request, the head, the body's
// framing (a length, chunks, or the end of the connection) and the sink.
class TransferWorker : public QObject {
public:
    TransferWorker(TransferRequest request, std::shared_ptr<RangedTransfer::Shared> shared, RangedTransfer::Wake* wake,
                   std::function<void(bool connecting)> connecting)
        : request_(std::move(request)), shared_(std::move(shared)), wake_(wake), connecting_(std::move(connecting)),
          buffer_(kReadBytes, Qt::Uninitialized), progressTimer_(this) {
        progressTimer_.setSingleShot(true);
        progressTimer_.setInterval(kProgressInterval);
        connect(&progressTimer_, &QTimer::timeout, this, [this] {
            if (delivered_ != reported_) reportProgress();
        });
    }

    void start() { open(request_.url); }

    void receive(RangedTransfer::Sink sink, std::optional<qint64> limit) {
        if (stage_ != Stage::Paused) return;
        sink_ = std::move(sink);
        limit_ = limit;
        stage_ = Stage::Body;
        // These bytes came in with the head and precede whatever is still in the socket, so they
        // go first.
        const QByteArray pending = std::exchange(pending_, {});
        if (!pending.isEmpty()) consume(pending.constData(), pending.size());
        if (stage_ == Stage::Body && framing_ == Framing::Length && remaining_ == 0) return complete();
        // Data that arrived during the pause has already signalled readyRead, and readAvailable
        // passed over it, so the reading has to be started by hand.
        readAvailable();
    }

    // The caller asked to stop: the reason is in the shared state.
    void stopRequested() { stoppedByCaller(); }

private:
    enum class Stage { Connecting, Head, Paused, Body, Done };
    enum class Framing { Length, Chunked, UntilClose };
    enum class ChunkState { Size, Data, DataEnd, Trailer, Done };
    using Kind = TransferFailure::Kind;

    void open(const QUrl& url) {
        // The session was built on the old socket and goes before it. That socket is cut off from
        // the worker before abort, so its last signals cannot be taken for a failure of the new
        // hop. It is deleted later because a redirect can be handled inside one of its own
        // signals.
        tls_.reset();
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
            socket_->deleteLater();
        }
        url_ = url;
        stage_ = Stage::Connecting;
        headBuffer_.clear();
        connecting_(true);
        // Unbuffered: the answer stays in the system's socket until it is read, so a paused answer holds no
        // more than that, and TLS reads the records in pieces of its own choosing.
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &TransferWorker::connected);
        connect(socket_, &QTcpSocket::readyRead, this, &TransferWorker::readAvailable);
        connect(socket_, &QTcpSocket::errorOccurred, this, &TransferWorker::socketError);
        const quint16 port = quint16(url.port(url.scheme() == u"https" ? 443 : 80));
        socket_->connectToHost(url.host(), port, QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    void connected() {
        if (url_.scheme() != u"https") return sendRequest();
        tls_ = std::make_unique<TlsSession>(*socket_, request_.tls, url_.host(QUrl::FullyEncoded));
        handshake();
    }

    // Entered when the socket connects and again from readAvailable as more data arrives, until
    // the session reports Done or Failed.
    void handshake() {
        if (stoppedByCaller()) return;
        switch (tls_->handshake()) {
            case TlsSession::Step::Waiting: return;
            case TlsSession::Step::Done: return sendRequest();
            case TlsSession::Step::Failed:
                return fail(tls_->certificateRefused() ? Kind::Certificate : Kind::Connect,
                            problem(QStringLiteral("the TLS handshake failed")));
        }
    }

    void sendRequest() {
        if (stoppedByCaller()) return;
        QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
        // QUrl gives an IPv6 host without its brackets, and the Host line needs them to keep the
        // address's colons apart from the port's.
        if (host.contains(':')) host = '[' + host + ']';
        if (url_.port() != -1) host += ':' + QByteArray::number(url_.port());
        QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty()) target = "/";
        if (url_.hasQuery()) target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
        // Identity coding asks for the file's own bytes, so that offsets and lengths match them.
        // Connection: close makes the connection serve a single request, which also lets its end
        // mark the end of a body.
        QByteArray text = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                          "\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
        // With from at 1000 the line reads "Range: bytes=1000-", with an open end. If-Range asks
        // the server for the whole file when it has changed since; the caller learns this from the
        // status in the head, which the worker passes on without judging it.
        if (request_.from > 0) {
            text += "Range: bytes=" + QByteArray::number(request_.from) + "-\r\n";
            if (!request_.ifRange.isEmpty() && isHeaderText(request_.ifRange)) text += "If-Range: " + request_.ifRange + "\r\n";
        }
        for (const auto& [name, value] : request_.headers)
            if (!name.isEmpty() && !name.contains(':') && isHeaderText(name) && isHeaderText(value))
                text += name + ": " + value + "\r\n";
        text += "\r\n";
        if (tls_ ? !tls_->write(text) : socket_->write(text) != text.size())
            return fail(Kind::Connect, problem(QStringLiteral("the request was not sent")));
        stage_ = Stage::Head;
        connecting_(false);
    }

    void readAvailable() {
        if (stage_ == Stage::Connecting) {
            if (tls_) handshake();
            return;
        }
        // The stage is looked at again after each read, because taking a piece can pause, finish
        // or redirect the transfer. While paused nothing is read and the data waits in the
        // system's socket, which in time holds the server back.
        while (stage_ == Stage::Head || stage_ == Stage::Body) {
            if (stoppedByCaller()) return;
            const qint64 count =
                tls_ ? tls_->read(buffer_.data(), buffer_.size()) : socket_->read(buffer_.data(), buffer_.size());
            if (count == 0) return;  // the next readyRead brings more
            if (count < 0) return ended();
            if (stage_ == Stage::Head) {
                takeHead(buffer_.constData(), count);
            } else {
                consume(buffer_.constData(), count);
            }
        }
    }

    // An unbuffered socket tells the end of its connection by a read; a failure while connecting has no read.
    void socketError() {
        if (stage_ == Stage::Connecting) return fail(Kind::Connect, problem(QStringLiteral("connection closed")));
        if (stage_ != Stage::Paused) readAvailable();
    }

    // What broke the connection, if anything did: TLS's complaint, else the socket's; `otherwise` when neither
    // has one (the other side closed it).
    QString problem(const QString& otherwise = {}) const {
        if (tls_ && !tls_->error().isEmpty()) return tls_->error();
        const QAbstractSocket::SocketError error = socket_->error();
        if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError) return otherwise;
        return socket_->errorString();
    }

    // The connection ended with everything it held read.
    void ended() {
        if (stage_ == Stage::Head)
            return fail(headBuffer_.isEmpty() ? Kind::Connect : Kind::BadAnswer, QStringLiteral("closed before the head"));
        // With a length or chunks, complete runs at the last byte, so for them an end of the
        // connection here means missing data. With neither, the close itself is the end of the
        // body, provided no error caused it.
        const QString broke = problem();
        if (framing_ == Framing::UntilClose && broke.isEmpty()) return complete();
        fail(Kind::Broken, broke.isEmpty() ? QStringLiteral("closed before the end of the body") : broke);
    }

    void takeHead(const char* data, qint64 count) {
        headBuffer_.append(data, count);
        for (;;) {
            const qsizetype end = headBuffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                // Tested while the end of the head is still missing, so that endless header lines
                // cannot fill the memory.
                if (headBuffer_.size() > kMaxHeadBytes) fail(Kind::BadAnswer, QStringLiteral("head too large"));
                return;
            }
            const QByteArray text = headBuffer_.left(end);
            const QByteArray rest = headBuffer_.mid(end + 4);
            TransferHead head;
            if (!parseHead(text, head)) return fail(Kind::BadAnswer, QString::fromLatin1(text.left(200)));
            if (head.status >= 100 && head.status < 200) {  // an interim answer; the real one follows
                headBuffer_ = rest;
                continue;
            }
            if (isRedirect(head.status) && !head.header("Location").isEmpty()) return redirect(head.header("Location"));
            return headArrived(std::move(head), rest);
        }
    }

    bool parseHead(const QByteArray& text, TransferHead& head) const {
        const QList<QByteArray> lines = text.split('\n');
        const QByteArray statusLine = lines.first().trimmed();
        // In "HTTP/1.1 206 Partial Content" place 8 holds the space and places 9 to 11 the status,
        // hence the least length of 12. The reason text is not needed.
        if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ') return false;
        const std::optional<qint64> status = parseCount(statusLine.mid(9, 3));
        if (!status || *status < 100 || *status > 999) return false;
        head.status = int(*status);
        head.url = url_;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            head.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return true;
    }

    static bool isRedirect(int status) {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    void redirect(const QByteArray& location) {
        const QUrl next = url_.resolved(QUrl::fromEncoded(location)).adjusted(QUrl::RemoveFragment);
        const QString scheme = next.scheme();
        // The rules are tried in this order, and the first one broken gives the detail text. A
        // step from https to http is refused whatever the scope. With maxRedirects at 5 the fifth
        // redirect is followed and the sixth fails, since redirects_ is then 5.
        const QString why = !next.isValid() || next.host().isEmpty() || (scheme != u"https" && scheme != u"http")
                                ? QStringLiteral("not an address")
                            : url_.scheme() == u"https" && scheme != u"https" ? QStringLiteral("from https to http")
                            : request_.redirectScope == network::RedirectScope::SameOrigin && !sameOrigin(url_, next)
                                ? QStringLiteral("to another origin")
                            : redirects_ >= request_.maxRedirects ? QStringLiteral("too many redirects")
                                                                  : QString();
        if (!why.isEmpty()) return fail(Kind::Redirect, why + QStringLiteral(": ") + QString::fromLatin1(location.left(200)));
        ++redirects_;
        open(next);
    }

    void headArrived(TransferHead head, const QByteArray& rest) {
        const QByteArray coding = head.header("Transfer-Encoding").toLower();
        const bool bodiless = head.status == 204 || head.status == 304;
        // 204 and 304 have no body, whatever their headers say. A 304 may carry the length of the
        // file it stands for, and waiting for that many bytes would end in a failure.
        if (bodiless) {
            framing_ = Framing::Length;
            remaining_ = 0;
        } else if (!coding.isEmpty()) {
            framing_ = coding.trimmed().endsWith("chunked") ? Framing::Chunked : Framing::UntilClose;
        } else if (const std::optional<qint64> length = head.contentLength()) {
            framing_ = Framing::Length;
            remaining_ = *length;
        } else if (!head.header("Content-Length").isEmpty()) {
            // contentLength gave nothing although the header is there, so it is no number or is
            // repeated with different values. Reading to the close instead would hide a body that
            // was cut short.
            return fail(Kind::BadAnswer, QStringLiteral("unreadable Content-Length"));
        } else {
            framing_ = Framing::UntilClose;
        }
        pending_ = rest;
        stage_ = Stage::Paused;
        wake_->post([head = std::move(head)](RangedTransfer::Wake& wake) mutable {
            if (!wake.failure) wake.head = std::move(head);
        });
    }

    // Body bytes as the connection gives them, framing taken off.
    void consume(const char* data, qint64 count) {
        if (framing_ == Framing::UntilClose) {
            deliver(data, count);
            return;
        }
        if (framing_ == Framing::Length) {
            // Anything past the announced length is left out: with 10 bytes remaining and 15 read,
            // the sink gets 10.
            const qint64 used = qMin(count, remaining_);
            remaining_ -= used;
            if (used > 0 && !deliver(data, used)) return;
            if (remaining_ == 0) complete();
            return;
        }
        // Chunk lines and chunk data can be split anywhere between two reads, so the state lives
        // in members: chunk_ says what comes next, and chunkLine_ holds the part of a line seen so
        // far. "5\r\nhello\r\n0\r\n\r\n" runs through Size, Data, DataEnd, Size, Trailer and Done.
        while (count > 0 && stage_ == Stage::Body) {
            if (chunk_ == ChunkState::Data) {
                const qint64 used = qMin(count, remaining_);
                remaining_ -= used;
                data += used;
                count -= used;
                if (!deliver(data - used, used)) return;
                if (remaining_ == 0) chunk_ = ChunkState::DataEnd;
                continue;
            }
            const char* const newline = static_cast<const char*>(memchr(data, '\n', size_t(count)));
            const qint64 taken = newline ? newline - data + 1 : count;
            chunkLine_.append(data, taken);
            data += taken;
            count -= taken;
            if (!newline) {
                if (chunkLine_.size() > kMaxChunkLineBytes) return fail(Kind::BadAnswer, QStringLiteral("chunk line too long"));
                continue;
            }
            const QByteArray line = std::exchange(chunkLine_, {}).trimmed();
            chunkLine(line);
        }
    }

    void chunkLine(const QByteArray& line) {
        switch (chunk_) {
            case ChunkState::Size: {
                // What follows a semicolon is an extension and is ignored, so "1a;x=y" means 26
                // bytes. Fifteen hex digits are 60 bits, which a qint64 holds; a longer number is
                // refused, even one that is long through leading zeros.
                const QByteArray digits = line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed();
                bool ok = false;
                const qint64 size = digits.size() <= 15 ? digits.toLongLong(&ok, 16) : -1;
                if (!ok || size < 0 || digits.startsWith('-') || digits.startsWith('+'))
                    return fail(Kind::BadAnswer, QStringLiteral("bad chunk size"));
                remaining_ = size;
                chunk_ = size == 0 ? ChunkState::Trailer : ChunkState::Data;
                return;
            }
            case ChunkState::DataEnd:
                if (!line.isEmpty()) return fail(Kind::BadAnswer, QStringLiteral("chunk without its line end"));
                chunk_ = ChunkState::Size;
                return;
            // Trailer lines are skipped; the empty line after them ends the body.
            case ChunkState::Trailer:
                if (line.isEmpty()) {
                    chunk_ = ChunkState::Done;
                    complete();
                }
                return;
            case ChunkState::Data:
            case ChunkState::Done:
                return;
        }
    }

    bool deliver(const char* data, qint64 count) {
        bool tooLong = false;
        // With a limit of 100, 90 bytes delivered and 20 arriving, the sink still gets 10, and the
        // transfer then fails as too long. A body of exactly 100 passes.
        if (limit_ && delivered_ + count > *limit_) {
            count = *limit_ - delivered_;
            tooLong = true;
        }
        bool accepted = true;
        if (count > 0) {
            // An exception must not leave through Qt's event loop, which calls this code, so it
            // counts as a refusal.
            try {
                accepted = sink_(data, count);
            } catch (...) {
                accepted = false;
            }
        }
        if (!accepted) {
            fail(Kind::Sink, QStringLiteral("the sink refused %1 bytes").arg(count));
            return false;
        }
        delivered_ += count;
        shared_->received.store(delivered_, std::memory_order_relaxed);
        if (!progressTimer_.isActive()) reportProgress();  // else the timer reports what arrives meanwhile
        if (tooLong) {
            fail(Kind::TooLong, QStringLiteral("more than %1 bytes").arg(*limit_));
            return false;
        }
        return true;
    }

    // Wakes the caller for the bytes received so far; the next report comes after the interval at the earliest,
    // and again after it while the caller has not taken the last one.
    void reportProgress() {
        // Started before the flag is tested: if the last report is still queued, this one is
        // skipped with reported_ unchanged, and the timer's next run sees the difference and tries
        // again.
        progressTimer_.start();
        if (shared_->progressPosted.exchange(true)) return;
        reported_ = delivered_;
        // The flag is cleared on the caller's thread before the coroutine reads received, so bytes
        // counted after that reading lead to a report of their own.
        wake_->post([shared = shared_](RangedTransfer::Wake&) { shared->progressPosted.store(false); });
    }

    void complete() {
        if (stage_ == Stage::Done) return;
        // Comes before the post, so that sink_ has let go of what it holds before the caller can
        // hear of the end.
        finish();
        wake_->post([count = delivered_](RangedTransfer::Wake& wake) {
            if (!wake.failure) wake.end = count;
        });
    }

    void fail(Kind kind, const QString& detail) {
        if (stage_ == Stage::Done) return;
        finish();
        wake_->post([failure = TransferFailure(kind, detail)](RangedTransfer::Wake& wake) {
            if (!wake.end && !wake.failure) wake.failure = failure;
        });
    }

    // Turns the caller's reason into the failure it will see. receiveTimeout is set whenever the
    // reason is kSilent, as the silence timer is created only with it. A dropped transfer ends as
    // cancelled.
    bool stoppedByCaller() {
        const int reason = shared_->stopReason.load();
        if (reason == kRunning) return false;
        if (reason == kTimedOut) {
            fail(Kind::Connect, QStringLiteral("no connection within %1 ms").arg(request_.connectTimeout.count()));
        } else if (reason == kSilent) {
            fail(Kind::Broken, QStringLiteral("no data for %1 ms").arg(request_.receiveTimeout->count()));
        } else {
            fail(Kind::Cancelled, QStringLiteral("cancelled"));
        }
        return true;
    }

    void finish() {
        stage_ = Stage::Done;
        progressTimer_.stop();
        // This also starts the silence timer again on the caller's side. The post that complete or
        // fail sends next stops it through onNews; in the other order the timer would be left
        // running.
        connecting_(false);
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
        }
        sink_ = {};
    }

    TransferRequest request_;
    std::shared_ptr<RangedTransfer::Shared> shared_;
    RangedTransfer::Wake* wake_;
    std::function<void(bool)> connecting_;
    QByteArray buffer_;

    QUrl url_;
    int redirects_ = 0;
    QTcpSocket* socket_ = nullptr;
    std::unique_ptr<TlsSession> tls_;  // https only
    Stage stage_ = Stage::Connecting;
    QByteArray headBuffer_;
    QByteArray pending_;

    Framing framing_ = Framing::UntilClose;
    // Bytes left of the whole body under Length, and of the current chunk under Chunked.
    qint64 remaining_ = 0;
    ChunkState chunk_ = ChunkState::Size;
    QByteArray chunkLine_;

    RangedTransfer::Sink sink_;
    std::optional<qint64> limit_;
    qint64 delivered_ = 0;
    qint64 reported_ = 0;  // delivered_ at the last report of progress
    QTimer progressTimer_;
};

RangedTransfer::RangedTransfer(TransferRequest request, network::CancelToken cancel, TimerFactory& timers)
    : shared_(std::make_shared<Shared>()), wake_(std::make_unique<Wake>()), thread_(std::make_unique<QThread>()) {
    thread_->setObjectName(QStringLiteral("transfer"));
    connectTimer_ = timers.createTimer(wake_.get());
    connectTimer_->setSingleShot(true);
    QObject::connect(connectTimer_, &Timer::timeout, wake_.get(), [this] { stop(kTimedOut); });
    // Copied out here because the request is moved into the worker below, while the timers stay on
    // this thread and still need both times.
    const std::chrono::milliseconds connectTimeout = request.connectTimeout;
    const std::optional<std::chrono::milliseconds> receiveTimeout = request.receiveTimeout;
    if (receiveTimeout) {
        silenceTimer_ = timers.createTimer(wake_.get());
        silenceTimer_->setSingleShot(true);
        QObject::connect(silenceTimer_, &Timer::timeout, wake_.get(), [this] { stop(kSilent); });
        // Every report of the worker (the head, body bytes) ends a silence; the end stops the watch.
        wake_->onNews = [this, receiveTimeout] {
            if (wake_->failure || wake_->end) {
                silenceTimer_->stop();
            } else if (silenceTimer_->isActive()) {
                silenceTimer_->start(*receiveTimeout);
            }
        };
    }
    // The worker reports each connection's start and the request's departure; the time-out runs in between,
    // the receive time-out after.
    const auto connecting = [wake = wake_.get(), timer = connectTimer_, silence = silenceTimer_, connectTimeout,
                             receiveTimeout](bool starting) {
        QMetaObject::invokeMethod(wake, [timer, silence, starting, connectTimeout, receiveTimeout] {
            if (starting) {
                timer->start(connectTimeout);
                if (silence) silence->stop();
            } else {
                timer->stop();
                if (silence) silence->start(*receiveTimeout);
            }
        }, Qt::QueuedConnection);
    };
    // Made without a parent, as an object that has one cannot be moved to another thread. Once the
    // thread runs, the worker is reached through signals and queued calls.
    worker_ = new TransferWorker(std::move(request), shared_, wake_.get(), connecting);
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::started, worker_, &TransferWorker::start);
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    QObject::connect(cancel.state(), &network::CancelState::cancelled, wake_.get(), [this] { stop(kCancelled); });
    // Started ahead of the thread, so the time-out also covers the thread's own start; each hop
    // then starts it afresh.
    connectTimer_->start(connectTimeout);
    if (cancel.isCancelled()) shared_->stopReason.store(kCancelled);
    thread_->start();
}

// The worker keeps a bare pointer to wake_, so the thread must have ended before the members go.
// wait blocks the caller until a sink call in progress has returned.
RangedTransfer::~RangedTransfer() {
    stop(kDropped);
    thread_->quit();
    thread_->wait();
}

// The exchange succeeds from kRunning alone, so the first reason stays. The atomic reaches a
// worker that is busy in its read loop; the queued call reaches one that is idle and waiting for
// the socket.
void RangedTransfer::stop(int reason) {
    int running = kRunning;
    if (!shared_->stopReason.compare_exchange_strong(running, reason)) return;
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stopRequested(); }, Qt::QueuedConnection);
}

// Goes straight through if the result is already there, and loops otherwise, since progress posts
// resume the coroutine too. The failure is thrown as a copy, so a later call throws it again.
QCoro::Task<> RangedTransfer::settled(bool untilEnd) {
    while (!wake_->failure && !(untilEnd ? wake_->end.has_value() : wake_->head.has_value())) co_await wake_->news();
    if (wake_->failure) throw *wake_->failure;
}

QCoro::Task<TransferHead> RangedTransfer::head() {
    co_await settled(false);
    co_return *wake_->head;
}

QCoro::Task<qint64> RangedTransfer::receive(Sink sink, std::optional<qint64> limit, ProgressCallback onProgress) {
    // Waits for the head even if the caller did not ask for it: the worker takes a sink only in
    // its pause and would ignore one that came earlier.
    co_await settled(false);
    // Empty at first, so that a body of no bytes is still reported once, as 0.
    std::optional<qint64> reported;
    // Progress arrives with the worker's posts; each is reported once, from this coroutine.
    const auto report = [&] {
        const qint64 received = shared_->received.load();
        if (onProgress && reported != received) {
            reported = received;
            onProgress(received);
        }
    };
    QMetaObject::invokeMethod(worker_, [worker = worker_, sink = std::move(sink), limit]() mutable {
        worker->receive(std::move(sink), limit);
    }, Qt::QueuedConnection);
    while (!wake_->failure && !wake_->end) {
        co_await wake_->news();
        // Runs before the loop looks at the ending, so bytes that arrived ahead of a failure are
        // reported before it is thrown.
        report();
    }
    if (wake_->failure) throw *wake_->failure;
    report();
    co_return *wake_->end;
}

}  // namespace tavirelo::transfer
