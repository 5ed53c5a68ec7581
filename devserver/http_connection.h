// One client connection: reads HTTP/1.1 requests one after another (keep-alive), hands each to the
// service and writes its answer, streaming file bodies and carrying out the injected faults.
#pragma once

#include "http_types.h"

#include <QtCore/QFile>
#include <QtCore/QObject>

#include <functional>
#include <memory>

class QTcpSocket;

namespace tavirelo::devserver {

// How an answer goes out: after a delay, whole, cut off, stalled or not at all, at full speed or throttled.
struct Delivery {
    enum class Cut { None, Truncate, Stall, Drop };
    int delayMs = 0;
    Cut cut = Cut::None;
    qint64 bodyBytes = 0;    // for Truncate and Stall: body bytes written before the cut
    qint64 bytesPerSec = 0;  // 0: as fast as the socket takes it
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

    enum class State { ReadingRequest, Answering, Stalled, Closing };

    QTcpSocket* socket_;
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
    qint64 bytesPerSec_ = 0;
    bool throttled_ = false;  // waiting for the next slice of a throttled body
};

}  // namespace tavirelo::devserver
