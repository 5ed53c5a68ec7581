/*
 * Runs one client connection as a state machine over a socket. Incoming bytes gather in a buffer,
 * one complete request is cut from it and given to the sink, and the answer comes back through
 * respond(). The head is then written at once, while the body goes out in chunks whenever the
 * socket has room or the pace allows it. When the body is done, the connection parses the next
 * buffered request, closes, or carries out the requested cut. The state decides which socket
 * signals have an effect, so it must change before any call that may re-enter.
 */
#include "http_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

namespace tavirelo::devserver {

namespace {

constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 32 * 1024 * 1024;
constexpr qint64 chunkBytes = 64 * 1024;
// Tested before each chunk, so the backlog can exceed it by up to one chunk. It keeps a large file
// from being read into memory for a slow client.
constexpr qint64 pendingWriteLimit = 256 * 1024;
constexpr int paceTickMs = 10;

// The C locale keeps day and month names English whatever the system language is.
QByteArray httpDate() {
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, bool secure, RequestSink sink, QObject* parent)
    : QObject(parent), socket_(socket), secure_(secure), sink_(std::move(sink)) {
    // The connection takes over the socket, which is then destroyed together with it.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::pump);
    // A TLS socket reports bytesWritten once it has encrypted them: what waits for the network is counted apart.
    if (auto* tls = qobject_cast<QSslSocket*>(socket_)) {
        encrypted_ = tls;
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::pump);
    }
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    paceTimer_.setInterval(paceTickMs);
    connect(&paceTimer_, &QTimer::timeout, this, &HttpConnection::pump);
    // Bytes may have arrived before readyRead was connected, and no further signal need follow for
    // them. The sink can therefore be called while the constructor is still running.
    readIncoming();
}

void HttpConnection::readIncoming() {
    input_ += socket_->readAll();
    parseNext();
}

void HttpConnection::parseNext() {
    // One request at a time: bytes that arrive during an answer stay in input_, which keeps
    // pipelined answers in order.
    if (state_ != State::ReadingRequest)
        return;
    const qsizetype headEnd = input_.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (input_.size() > maxHeadBytes)
            refuse(431);
        return;
    }
    const QList<QByteArray> lines = input_.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[1].startsWith('/') || !requestLine[2].startsWith("HTTP/1.")) {
        refuse(400);
        return;
    }
    HttpRequest request;
    request.method = requestLine[0];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
    }
    // Only Content-Length can mark the end of a body here, so a chunked request is refused.
    if (!request.header("transfer-encoding").isEmpty()) {
        refuse(411);
        return;
    }
    bool lengthOk = true;
    const QByteArray lengthText = request.header("content-length");
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0) {
        refuse(400);
        return;
    }
    if (length > maxBodyBytes) {
        refuse(413);
        return;
    }
    // Nothing is consumed until the body is complete; the head is parsed again when more bytes
    // arrive. A 100-byte head with a 20-byte body needs 100 + 4 + 20 = 124 bytes.
    if (input_.size() < headEnd + 4 + length)
        return;
    request.body = input_.mid(headEnd + 4, length);
    input_.remove(0, headEnd + 4 + length);

    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.rawPath = QString::fromLatin1(target.left(question < 0 ? target.size() : question));
    request.path = QUrl::fromPercentEncoding(request.rawPath.toLatin1());
    // Queries are form-encoded: a "+" stands for a blank (a plus itself arrives as %2B).
    if (question >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(question + 1).replace('+', "%20")));
    request.secure = secure_;
    request.localAddress = socket_->localAddress();
    request.localPort = socket_->localPort();

    const QByteArray connection = request.header("connection").toLower();
    // HTTP/1.1 stays open unless told to close; an older version closes unless it asks for
    // keep-alive.
    keepAlive_ = requestLine[2] == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");
    headRequest_ = request.method == "HEAD";
    // Set before the sink runs, since the sink may answer at once and move the state on; setting
    // it afterwards would undo that.
    state_ = State::Preparing;
    sink_(this, std::move(request));
}

void HttpConnection::refuse(int status) {
    // The rest of the input has no known request boundary, so the connection must close after the
    // error. headRequest_ may still hold the previous request's value and would suppress the
    // error's body.
    keepAlive_ = false;
    headRequest_ = false;
    deliver(apiError(status, QStringLiteral("BAD_REQUEST"), QStringLiteral("Yêu cầu không hợp lệ.")), {});
}

void HttpConnection::respond(const HttpResponse& response, const Delivery& delivery) {
    if (delivery.delayMs > 0) {
        // The timer is bound to this object, so a connection that goes away first cancels the
        // delayed answer.
        QTimer::singleShot(delivery.delayMs, this, [this, response, delivery] { deliver(response, delivery); });
    } else {
        deliver(response, delivery);
    }
}

void HttpConnection::deliver(const HttpResponse& response, const Delivery& delivery) {
    if (delivery.cut == Delivery::Cut::Drop) {
        state_ = State::Closing;
        socket_->abort();
        deleteLater();
        return;
    }
    state_ = State::Answering;
    const bool noBody = response.status == 204 || response.status == 304;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Date: " + httpDate() + "\r\nServer: tavirelo-devserver\r\n";
    // With no length sent, the closing of the connection is what ends the body.
    if (response.lengthless)
        keepAlive_ = false;
    else if (!noBody)
        head += "Content-Length: " + QByteArray::number(response.bodyLength()) + "\r\n";
    head += keepAlive_ ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket_->write(head);

    cut_ = delivery.cut;
    bytesPerSec_ = delivery.bytesPerSec;
    pacedBytes_ = 0;
    paceClock_.start();
    // A HEAD answer still declares the full length above but writes no body.
    remaining_ = (headRequest_ || noBody) ? 0 : response.bodyLength();
    // The declared length is not reduced, so the client sees that bytes are missing. Asking for
    // 1,000 bytes of a 400-byte body writes all 400 before the cut.
    if (cut_ != Delivery::Cut::None)
        remaining_ = qBound<qint64>(0, delivery.bodyBytes, remaining_);
    body_.clear();
    file_.reset();
    if (!response.filePath.isEmpty() && remaining_ > 0) {
        file_ = std::make_unique<QFile>(response.filePath);
        // The head is already queued, so a file that can't be opened can no longer become an error
        // answer.
        if (!file_->open(QIODevice::ReadOnly) || !file_->seek(response.fileOffset)) {
            socket_->abort();
            deleteLater();
            return;
        }
    } else {
        // Trimmed to remaining_, because pump() finds its place as body_.size() - remaining_: of
        // 200,000 bytes, 134,464 remain after the first chunk, so the next one starts at 65,536.
        body_ = response.body.left(remaining_);
    }
    pump();
}

void HttpConnection::pump() {
    // Write signals also arrive between answers and after a stall, when there is nothing to send.
    if (state_ != State::Answering)
        return;
    while (remaining_ > 0 && unsent() < pendingWriteLimit) {
        qint64 size = qMin(chunkBytes, remaining_);
        if (bytesPerSec_ > 0) {
            // The allowance counts from the start of the body: at 100,000 bytes per second, 500 ms
            // allow 50,000 bytes, so after 48,000 at most 2,000 may follow.
            size = qMin(size, bytesPerSec_ * paceClock_.elapsed() / 1000 - pacedBytes_);
            if (size <= 0) {
                paceTimer_.start();
                return;
            }
            pacedBytes_ += size;
        }
        const QByteArray chunk = file_ ? file_->read(size) : body_.mid(body_.size() - remaining_, size);
        if (chunk.isEmpty()) {  // the file shrank under us
            socket_->abort();
            deleteLater();
            return;
        }
        socket_->write(chunk);
        remaining_ -= chunk.size();
    }
    // Reached at once for an empty body. Otherwise a full backlog ends the loop early, and the
    // next write signal resumes it.
    if (remaining_ == 0)
        finishAnswer();
}

qint64 HttpConnection::unsent() const {
    // On a TLS socket the first count covers only data not yet encrypted; without the second, the
    // backlog would look empty too soon.
    return socket_->bytesToWrite() + (encrypted_ ? encrypted_->encryptedBytesToWrite() : 0);
}

void HttpConnection::finishAnswer() {
    paceTimer_.stop();
    file_.reset();
    body_.clear();
    switch (cut_) {
        case Delivery::Cut::Stall:
            state_ = State::Stalled;  // keep the connection open and silent until the client gives up
            return;
        case Delivery::Cut::Truncate:
            state_ = State::Closing;
            // Closes in an orderly way once the queued bytes are sent, unlike abort(), which
            // discards them.
            socket_->disconnectFromHost();
            return;
        case Delivery::Cut::Abort:  // what was written goes out first, then the connection is reset
            state_ = State::Closing;
            QTimer::singleShot(100, this, [this] {
                socket_->abort();
                deleteLater();
            });
            return;
        case Delivery::Cut::None:
        case Delivery::Cut::Drop: break;
    }
    if (!keepAlive_) {
        state_ = State::Closing;
        socket_->disconnectFromHost();
        return;
    }
    state_ = State::ReadingRequest;
    // The next request may already be buffered, with no new readyRead to announce it. Queuing the
    // call lets the stack unwind, so a run of pipelined requests does not recurse.
    QMetaObject::invokeMethod(this, &HttpConnection::parseNext, Qt::QueuedConnection);
}

}  // namespace tavirelo::devserver
