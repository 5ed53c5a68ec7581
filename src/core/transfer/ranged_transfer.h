#pragma once

// One HTTP/1.1 GET of a file from a byte offset on, run on a thread of its own: the socket, TLS, the answer's
// framing and the caller's sink (writing, hashing) all run there, so a fast body never waits for the caller's
// event loop. The caller's thread sees the head, progress and the end.
//
//     RangedTransfer transfer(TransferRequest(url, partSize, tls), cancel);
//     const TransferHead head = co_await transfer.head();          // redirects followed
//     if (head.status != 206) ...                                  // dropping the transfer closes it
//     const qint64 bytes = co_await transfer.receive([&](const char* data, qint64 size) { return write(data, size); },
//                                                    knownSize - partSize, [](qint64 received) { show(received); });

#include "core/network/cancel_token.h"
#include "core/network/http_request.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QUrl>
#include <QtNetwork/QSslConfiguration>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace tavirelo::transfer {

// "Content-Range: bytes 100-199/1000", or "bytes */1000" (with a 416) with no first and last byte.
struct ContentRange {
    std::optional<qint64> first;
    std::optional<qint64> last;
    std::optional<qint64> total;  // none for "/*"

    // None for anything else than the two forms above, or a last byte before the first.
    static std::optional<ContentRange> parse(const QByteArray& value);
    friend bool operator==(const ContentRange&, const ContentRange&) = default;
};

// The final answer's status line and headers, after the redirects that were followed.
struct TransferHead {
    int status = 0;
    QUrl url;  // the address that answered
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header of that name (case-insensitive); empty when there is none.
    QByteArray header(QByteArrayView name) const;
    // The body's announced length; none when it is absent, not a number or the body is chunked.
    std::optional<qint64> contentLength() const;
    std::optional<ContentRange> contentRange() const;
    // What names this version of the file for a later resume's If-Range: the ETag when it is a strong one, else
    // the Last-Modified; empty when there is neither.
    QByteArray validator() const;
};

struct TransferRequest {
    TransferRequest(QUrl url, qint64 from = 0, QSslConfiguration tls = QSslConfiguration::defaultConfiguration())
        : url(std::move(url)), from(from), tls(std::move(tls)) {}

    QUrl url;  // https, or http; a redirect never leads from https to http
    qint64 from = 0;  // above 0: "Range: bytes=<from>-"
    // With a Range: "If-Range: <ifRange>", the validator of the version the first bytes came from; a server
    // holding another version answers 200 with the whole file.
    QByteArray ifRange;
    // The trust of https: its roots, the certificate's validity and host name are checked, never ignored.
    QSslConfiguration tls;
    network::RedirectScope redirectScope = network::RedirectScope::AnyOrigin;
    int maxRedirects = 5;
    // Sent with every request, redirects included; a name or value holding a line break or NUL is not sent, so
    // no value can add a line of its own to the request.
    QList<QPair<QByteArray, QByteArray>> headers;
    // From the start until the request is sent (each redirect's connection included).
    std::chrono::milliseconds connectTimeout{15000};
    // Once the request is sent: the longest silence before the head or within the body (Kind::Broken); none
    // waits for ever.
    std::optional<std::chrono::milliseconds> receiveTimeout;
};

class TransferFailure : public Exception {
public:
    enum class Kind {
        Connect,      // no connection, or none within the time-out
        Certificate,  // the server's certificate was refused
        Redirect,     // a redirect to http, to another origin where only the same is allowed, or too many
        BadAnswer,    // not an HTTP answer, or a head too large
        Broken,       // the connection ended before the body did
        TooLong,      // the body went past the limit given to receive()
        Sink,         // the sink refused the bytes
        Cancelled,
    };

    TransferFailure(Kind kind, QString detail);
    Kind kind() const { return kind_; }
    // What the socket or the answer said, for the log; never shown.
    const QString& detail() const { return detail_; }
    QString toString() const override;

private:
    Kind kind_;
    QString detail_;
};

class TransferWorker;

class RangedTransfer {
public:
    // Called on the transfer's thread with each piece of the body in order; false stops it (Kind::Sink).
    using Sink = std::function<bool(const char* data, qint64 size)>;
    // Called on the caller's thread with the body bytes received so far, at most once per event loop turn.
    using ProgressCallback = std::function<void(qint64 received)>;

    // Starts at once. A cancellation ends head() or receive() with Kind::Cancelled; the sink is never called
    // after either has ended.
    explicit RangedTransfer(TransferRequest request, network::CancelToken cancel = {},
                            TimerFactory& timers = SystemTimerFactory::instance());
    // An unfinished transfer stops here: the sink's running call ends first.
    ~RangedTransfer();
    RangedTransfer(const RangedTransfer&) = delete;
    RangedTransfer& operator=(const RangedTransfer&) = delete;

    // The final answer's head; fails with a TransferFailure.
    QCoro::Task<TransferHead> head();

    // After head(): hands the body to `sink`, at most `limit` bytes of it (none: no limit; a body going past it
    // fails with Kind::TooLong after exactly `limit` bytes reached the sink). Gives the body's byte count once
    // it ended the way its head framed it (its length, its last chunk, or the end of the connection when the
    // head gives no length); fails with a TransferFailure.
    QCoro::Task<qint64> receive(Sink sink, std::optional<qint64> limit = std::nullopt, ProgressCallback onProgress = {});

private:
    struct Shared;
    class Wake;

    QCoro::Task<> settled(bool untilEnd);
    void stop(int reason);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Wake> wake_;
    std::unique_ptr<QThread> thread_;
    TransferWorker* worker_ = nullptr;  // lives on thread_
    Timer* connectTimer_ = nullptr;
    Timer* silenceTimer_ = nullptr;

    friend class TransferWorker;
};

}  // namespace tavirelo::transfer
