/*
 * Sends one HttpRequest through QNetworkAccessManager and gives back an HttpResponse, or throws an
 * HttpFailure. The transport's send() sets up the Qt request, start() chooses the manager call
 * that fits the method and body, and a ReplyWatch then follows the reply's signals until it
 * finishes. The watch keeps the first reason it had for aborting; send() asks for that reason
 * before it looks at the reply's own error, which could not tell a time-out from a cancellation.
 */
#include "core/network/network_transport.h"

#include "core/network/http_failure.h"

#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QStringDecoder>
#include <QtNetwork/QHttpMultiPart>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace tavirelo::network {

namespace {

QString describe(HttpFailure::Kind kind, const HttpTimeouts& timeouts) {
    switch (kind) {
        case HttpFailure::Kind::ConnectTimeout:
            return QStringLiteral("no connection within %1 ms").arg(timeouts.connect.count());
        case HttpFailure::Kind::SendTimeout:
            return QStringLiteral("request not sent within %1 ms").arg(timeouts.send.count());
        case HttpFailure::Kind::ReceiveTimeout:
            return QStringLiteral("no answer bytes for %1 ms").arg(timeouts.receive.count());
        case HttpFailure::Kind::BadCertificate:
            return QStringLiteral("server certificate refused");
        case HttpFailure::Kind::Cancelled:
            return QStringLiteral("cancelled");
        default:
            return QStringLiteral("connection failed");
    }
}

// Follows one reply through its phases (connecting, sending the body, receiving the answer) with one timer
// whose length is the current phase's time-out, and a second one for the whole exchange when there is a
// total time-out; reads the answer as it arrives, within the request's text and byte limits; aborts the reply
// on a time-out, a cancellation, a failed certificate check or a too long answer, remembering which.
class ReplyWatch {
public:
    // Starts the connect time-out and subscribes to the reply. It may abort the reply before
    // returning, so the reply can already be finished once the watch is built.
    ReplyWatch(QNetworkReply* reply, TimerFactory& timers, const HttpRequest& request, const HttpTimeouts& timeouts,
               const NetworkTransport::CertificateCheck& certificateCheck)
        : timer_(timers.createTimer(&context_)),
          reply_(reply),
          timeouts_(timeouts),
          hasBody_(!std::holds_alternative<std::monostate>(request.body)),
          maxTextLength_(request.maxTextLength),
          maxBodyBytes_(request.maxBodyBytes) {
        timer_->setSingleShot(true);
        QObject::connect(timer_, &Timer::timeout, &context_, [this] { abort(timedOutKind()); });
        enter(Phase::Connect);
        if (timeouts.total) {
            // Each new byte restarts the receive time-out; this one keeps a trickling answer from living on.
            Timer* total = timers.createTimer(&context_);
            total->setSingleShot(true);
            // Reports the phase that was running, with its own message: with a total of 60000 ms
            // that ends while the answer arrives, the kind is ReceiveTimeout and the text "not
            // complete within 60000 ms".
            QObject::connect(total, &Timer::timeout, &context_, [this] {
                abort(timedOutKind(), QStringLiteral("not complete within %1 ms").arg(timeouts_.total->count()));
            });
            total->start(*timeouts.total);
        }

        // Marks the connection as up for https. Plain http has no handshake, so there the phase
        // moves on with the first upload progress, requestSent or answer head.
        QObject::connect(reply, &QNetworkReply::encrypted, &context_, [this, certificateCheck] {
            if (certificateCheck &&
                !certificateCheck(reply_->sslConfiguration().peerCertificateChain(), reply_->url().host())) {
                abort(HttpFailure::Kind::BadCertificate);
                return;
            }
            connected();
        });
        // With a body of 1000 bytes, a report of 400 ends Connect and starts Send, and a report of
        // 1000 starts Receive. Reports in between do not restart the timer, so the send time-out
        // bounds the whole upload.
        QObject::connect(reply, &QNetworkReply::uploadProgress, &context_, [this](qint64 sent, qint64 total) {
            if (sent <= 0) return;
            connected();
            if (phase_ == Phase::Send) {
                if (sent >= total) enter(Phase::Receive);
            }
        });
        QObject::connect(reply, &QNetworkReply::requestSent, &context_, [this] { bodySent(); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &context_, [this] {
            answerMoved();
            refuseDeclaredLength();
        });
        // readyRead, not downloadProgress: Qt holds back progress signals that come close together.
        QObject::connect(reply, &QNetworkReply::readyRead, &context_, [this] {
            answerMoved();
            readAnswer();
        });
        // The pointer is used only inside the constructor; the connection hangs on the token's
        // state object, not on the request.
        if (const CancelToken* cancel = request.cancelToken ? &*request.cancelToken : nullptr) {
            if (cancel->isCancelled()) abort(HttpFailure::Kind::Cancelled);
            QObject::connect(cancel->state(), &CancelState::cancelled, &context_,
                             [this] { abort(HttpFailure::Kind::Cancelled); });
        }
    }

    // Set when this watch aborted the reply, with what happened.
    std::optional<HttpFailure::Kind> abortKind() const { return abortKind_; }
    const QString& abortMessage() const { return abortMessage_; }

    // Stops watching; gives the whole answer body.
    QByteArray stop() {
        // Meant for a finished reply. The total timer and the cancellation stay connected until
        // the watch is destroyed, but abort() ignores a finished reply.
        timer_->stop();
        QObject::disconnect(reply_, nullptr, &context_, nullptr);
        // Picks up bytes not yet read. This can still exceed a limit and set abortKind_, so the
        // caller must ask abortKind() after stop(), not before.
        if (!abortKind_) readAnswer();
        return std::move(body_);
    }

private:
    // Phases only move forward, and Send is skipped without a body. Once Receive is reached, a
    // redirect to another server does not bring Connect back: its connection runs under the
    // receive time-out.
    enum class Phase { Connect, Send, Receive };

    void enter(Phase phase) {
        if (abortKind_) return;  // aborting may still report answer bytes
        phase_ = phase;
        const auto interval = phase == Phase::Connect ? timeouts_.connect
                              : phase == Phase::Send  ? timeouts_.send
                                                      : timeouts_.receive;
        timer_->start(interval);
    }

    void connected() {
        if (phase_ == Phase::Connect) enter(hasBody_ ? Phase::Send : Phase::Receive);
    }

    // A late signal must not restart the receive time-out, so nothing happens when Receive has
    // already begun.
    void bodySent() {
        if (phase_ != Phase::Receive) enter(Phase::Receive);
    }

    // Answer bytes (or its head) arrived: the connection is up and the body was sent; the receive time-out
    // starts over.
    void answerMoved() { enter(Phase::Receive); }

    HttpFailure::Kind timedOutKind() const {
        return phase_ == Phase::Connect ? HttpFailure::Kind::ConnectTimeout
               : phase_ == Phase::Send  ? HttpFailure::Kind::SendTimeout
                                        : HttpFailure::Kind::ReceiveTimeout;
    }

    // Moves the waiting bytes into body_ and checks both limits. A limit is the largest size
    // allowed: with 1000 bytes, an answer of 1000 passes and 1001 is refused. The chunk is added
    // before the check, so body_ may exceed the limit by part of one chunk.
    void readAnswer() {
        const QByteArray chunk = reply_->readAll();
        body_ += chunk;
        if (maxBodyBytes_ && body_.size() > *maxBodyBytes_) {
            tooLarge(QStringLiteral("answer longer than %1 bytes").arg(*maxBodyBytes_));
            return;
        }
        if (!maxTextLength_) return;
        // Only the new chunk is decoded, so the cost stays linear. The count is in UTF-16 units: a
        // character outside the basic plane, four bytes in UTF-8, counts as two.
        const QString text = utf8_.decode(chunk);
        textLength_ += text.size();
        if (textLength_ > *maxTextLength_)
            tooLarge(QStringLiteral("answer longer than %1 characters").arg(*maxTextLength_));
    }

    // An answer that says it is longer than the limit is refused before its body is read.
    void refuseDeclaredLength() {
        if (!maxBodyBytes_) return;
        // A missing or unreadable length leaves this false, and the limit is then enforced by
        // readAnswer() alone.
        bool known = false;
        const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > *maxBodyBytes_)
            tooLarge(QStringLiteral("answer declared %1 bytes, more than %2").arg(declared).arg(*maxBodyBytes_));
    }

    // Also when the last bytes were read after the reply finished: the answer is refused all the same.
    void tooLarge(const QString& message) {
        if (abortKind_) return;
        fail(HttpFailure::Kind::TooLarge, message);
        if (!reply_->isFinished()) reply_->abort();
    }

    void abort(HttpFailure::Kind kind, const QString& message = {}) {
        // The first reason wins, so a cancellation after a time-out changes nothing. A finished
        // reply keeps its result even if a timer fires late.
        if (abortKind_ || reply_->isFinished()) return;
        // Recorded before the reply is aborted, because aborting can emit the reply's signals
        // before it returns; with abortKind_ set, enter() and further aborts do nothing.
        fail(kind, message);
        reply_->abort();
    }

    void fail(HttpFailure::Kind kind, const QString& message) {
        abortKind_ = kind;
        abortMessage_ = message.isEmpty() ? describe(kind, timeouts_) : message;
        timer_->stop();
    }

    // Must stay declared before timer_, whose initializer passes its address to the factory. It is
    // the receiver of every connection made here, so none of them outlives the watch.
    QObject context_;
    Timer* timer_;
    QNetworkReply* reply_;
    HttpTimeouts timeouts_;
    bool hasBody_;
    std::optional<qsizetype> maxTextLength_;
    std::optional<qint64> maxBodyBytes_;
    Phase phase_ = Phase::Connect;
    std::optional<HttpFailure::Kind> abortKind_;
    QString abortMessage_;
    QByteArray body_;
    // Counts the answer's characters as they arrive, a sequence split between chunks included; a byte
    // order mark counts, as it does in QString::fromUtf8.
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom};
    qsizetype textLength_ = 0;
};

std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartForm& form) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& part : form.parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=\"" + part.name + '"';
        if (!part.fileName.isEmpty()) disposition += "; filename=\"" + part.fileName.toUtf8() + '"';
        httpPart.setRawHeader("Content-Disposition", disposition);
        if (!part.contentType.isEmpty()) httpPart.setRawHeader("Content-Type", part.contentType);
        httpPart.setBody(part.data);
        multipart->append(httpPart);
    }
    return multipart;
}

// Gives an empty array for no body, and also for a multipart form, which start() handles before it
// gets here.
QByteArray bodyBytes(const HttpBody& body) {
    if (const auto* json = std::get_if<QJsonDocument>(&body)) return json->toJson(QJsonDocument::Compact);
    if (const auto* raw = std::get_if<RawBody>(&body)) return raw->data;
    return {};
}

QNetworkReply* start(QNetworkAccessManager& manager, QNetworkRequest& networkRequest, const HttpRequest& request) {
    const QByteArray& method = request.method;
    if (const auto* form = std::get_if<MultipartForm>(&request.body)) {
        // The multipart body sets its own content type with the boundary, and its own length.
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        auto multipart = buildMultipart(*form);
        QNetworkReply* reply = method == "POST"  ? manager.post(networkRequest, multipart.get())
                               : method == "PUT" ? manager.put(networkRequest, multipart.get())
                                                 : manager.sendCustomRequest(networkRequest, method, multipart.get());
        // The manager reads the parts while the upload runs, so they must live as long as the
        // reply; from here on the reply owns and deletes them.
        multipart.release()->setParent(reply);
        return reply;
    }
    const bool hasBody = !std::holds_alternative<std::monostate>(request.body);
    // Only a request without any body takes these calls. A DELETE with a JSON document goes
    // through sendCustomRequest below, and a POST without a body is posted with empty data. An
    // empty RawBody still counts as a body.
    if (!hasBody) {
        if (method == "GET") return manager.get(networkRequest);
        if (method == "HEAD") return manager.head(networkRequest);
        if (method == "DELETE") return manager.deleteResource(networkRequest);
    }
    const QByteArray data = bodyBytes(request.body);
    if (method == "POST") return manager.post(networkRequest, data);
    if (method == "PUT") return manager.put(networkRequest, data);
    return manager.sendCustomRequest(networkRequest, method, data);
}

// Network-level errors (below 200) mean the transfer itself failed, even when a status line had arrived.
bool isTransferError(QNetworkReply::NetworkError error) {
    // ContentAccessDenied is the first of the errors that stand for a server's answer, so a 404
    // (ContentNotFoundError) is no transfer error, while a refused connection is.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

NetworkTransport::NetworkTransport(QSslConfiguration tls, CertificateCheck certificateCheck, TimerFactory& timers)
    : manager_(std::make_unique<QNetworkAccessManager>()),
      timers_(timers),
      tls_(std::move(tls)),
      certificateCheck_(std::move(certificateCheck)) {}

// Defined here because the header only declares QNetworkAccessManager, and the unique_ptr needs
// the full type to delete it.
NetworkTransport::~NetworkTransport() = default;

// Takes the request by value, so it lives in the coroutine across the wait and can be copied into
// the response or the failure.
QCoro::Task<HttpResponse> NetworkTransport::send(HttpRequest request) {
    const HttpTimeouts timeouts = request.timeouts.value_or(HttpTimeouts{});
    const int maxRedirects = request.maxRedirects.value_or(5);
    // Checked before anything starts, so a request cancelled beforehand never reaches the manager.
    if (request.cancelToken && request.cancelToken->isCancelled()) {
        throw HttpFailure(HttpFailure::Kind::Cancelled, request, describe(HttpFailure::Kind::Cancelled, timeouts));
    }

    QNetworkRequest networkRequest(request.url());
    // An unset scope compares unequal and so behaves like AnyOrigin.
    const bool sameOrigin = request.redirectScope == RedirectScope::SameOrigin;
    // A limit of zero or less comes first, whatever the scope: redirects are not followed, and a
    // 302 is returned as an ordinary answer.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                maxRedirects <= 0 ? QNetworkRequest::ManualRedirectPolicy
                                : sameOrigin      ? QNetworkRequest::SameOriginRedirectPolicy
                                                  : QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(maxRedirects);
    networkRequest.setSslConfiguration(tls_);
    for (const auto& [name, value] : request.headers.lines()) {
        // The manager computes the length from the body it sends.
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0) networkRequest.setRawHeader(name, value);
    }

    // Declared before the watch so that it is destroyed after it. It is released with deleteLater
    // because this coroutine may be running inside one of the reply's own signals, where deleting
    // it directly is not allowed.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(start(*manager_, networkRequest, request),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    ReplyWatch watch(reply.get(), timers_, request, timeouts, certificateCheck_);
    // A reply aborted while the watch was built has already emitted finished; waiting for that
    // signal then would never end.
    if (!reply->isFinished()) co_await qCoro(reply.get(), &QNetworkReply::finished);
    QByteArray body = watch.stop();

    if (const auto kind = watch.abortKind()) throw HttpFailure(*kind, request, watch.abortMessage());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::optional<HttpResponse> response;
    // Without a status line, as when the host is not found, there is no response to build.
    if (status.isValid()) {
        response = HttpResponse{request, status.toInt(), HttpHeaders(reply->rawHeaderPairs()), std::move(body)};
    }
    // Must come before the transfer check: both codes lie in the network range and would otherwise
    // be reported as a connection error.
    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        reply->error() == QNetworkReply::InsecureRedirectError) {
        throw HttpFailure(HttpFailure::Kind::Unknown, request, QStringLiteral("redirect refused"),
                          reply->errorString());
    }
    // Covers an answer cut short, whose status and partial body travel with the failure, and any
    // error that left no status at all.
    if (!response || isTransferError(reply->error())) {
        throw HttpFailure(HttpFailure::Kind::ConnectionError, request,
                          describe(HttpFailure::Kind::ConnectionError, timeouts), reply->errorString())
            .withResponse(std::move(response));
    }
    co_return *response;
}

}  // namespace tavirelo::network
