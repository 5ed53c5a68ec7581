// One client connection: reads HTTP/1.1 requests one after another (keep-alive), hands each to the
// service and writes its answer, streaming file bodies and carrying out the injected faults.
#pragma once

#include "http_types.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QObject>

#include <functional>
#include <memory>

class QSslSocket;
class QTcpSocket;

namespace tavirelo::devserver {

// How an answer goes out: after a delay, whole, cut off, stalled or not at all, at full speed or paced.
struct Delivery {
    enum class Cut { None, Truncate, Stall, Drop, Abort };
    int delayMs = 0;
    Cut cut = Cut::None;
    qint64 bodyBytes = 0;  // for Truncate, Stall and Abort: body bytes written before the cut
    qint64 bytesPerSec = 0;  // above 0: the body goes out at this pace
};

class HttpConnection : public QObject {
    Q_OBJECT
public:
    using RequestSink = std::function<void(HttpConnection*, HttpRequest)>;

    HttpConnection(QTcpSocket* socket, bool secure, RequestSink sink, QObject* parent);

    // Answers the request last handed to the sink; call exactly once per request.
    void respond(const HttpResponse& response, const Delivery& delivery);

private:
    void readIncoming();
    void parseNext();
    void refuse(int status);
    void deliver(const HttpResponse& response, const Delivery& delivery);
    void pump();
    void finishAnswer();
    // Body bytes written to the socket that have not reached the network yet.
    qint64 unsent() const;

    // Preparing: a request was read and its answer is not written yet (a delayed answer waits here), so the
    // socket's reports of earlier bytes sent do not end it.
    enum class State { ReadingRequest, Preparing, Answering, Stalled, Closing };

    QTcpSocket* socket_;
    QSslSocket* encrypted_ = nullptr;  // socket_ when the connection is TLS
    bool secure_;
    RequestSink sink_;
    QByteArray input_;
    State state_ = State::ReadingRequest;
    bool keepAlive_ = true;
    bool headRequest_ = false;

    // The body being written.
    QByteArray body_;
    std::unique_ptr<QFile> file_;
    qint64 remaining_ = 0;
    Delivery::Cut cut_ = Delivery::Cut::None;
    // A paced body: what may have gone out by now; the timer wakes the pump between writes.
    qint64 bytesPerSec_ = 0;
    qint64 pacedBytes_ = 0;
    QElapsedTimer paceClock_;
    QTimer paceTimer_;
};

}  // namespace tavirelo::devserver
