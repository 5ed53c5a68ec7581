// A tiny HTTP/1.1 server on 127.0.0.1 for transport tests: it records every request and answers through a
// handler (or not at all, to exercise time-outs).
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <optional>

namespace tavirelo::test {

// One request as the server parsed it. Header names and values are trimmed, their order and
// repeats are kept, and the body holds exactly Content-Length bytes.
struct ReceivedRequest {
    QByteArray method;
    QByteArray target;  // the request target as sent, e.g. "/a/b?x=%2B"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Names are compared without regard to case, as HTTP asks. The first match wins when a name
    // repeats, and a missing header gives the same empty array as an empty one.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        }
        return {};
    }
};

struct CannedAnswer {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body = "{}";
    QList<QPair<QByteArray, QByteArray>> headers;
};

class LocalHttpServer : public QObject {
public:
    // Gives the answer to a request, or nothing to keep the connection silent.
    using Handler = std::function<std::optional<CannedAnswer>(const ReceivedRequest&)>;

    // No port is given to listen(), so the system picks a free one and test programs can run side
    // by side; origin() and port() tell which it is.
    explicit LocalHttpServer(Handler handler = [](const ReceivedRequest&) { return CannedAnswer{}; })
        : handler_(std::move(handler)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    quint16 port() const { return server_.serverPort(); }
    const QList<ReceivedRequest>& requests() const { return requests_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    // TCP may cut a request anywhere or deliver two at once, so bytes gather per socket and each
    // pass of the loop takes one complete request off the front, until what is left is incomplete.
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            ReceivedRequest request;
            // Splitting at the line feed leaves a carriage return on each line but the last; the
            // trimming below takes it off.
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon < 0) continue;
                const QByteArray name = lines[i].left(colon).trimmed();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
            }
            // A head of 40 bytes with Content-Length 5 needs 40 + 4 + 5 = 49 bytes. With 47 the
            // function returns, the buffer stays whole and the head is parsed again at the next
            // readyRead.
            if (buffer.size() < headEnd + 4 + length) return;
            request.body = buffer.mid(headEnd + 4, length);
            buffer.remove(0, headEnd + 4 + length);
            requests_.append(request);
            // The request is already recorded here, so a test can see it even when the handler
            // gives nothing and the connection stays open without an answer.
            if (const auto answer = handler_(request)) reply(socket, *answer);
        }
    }

    static void reply(QTcpSocket* socket, const CannedAnswer& answer) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        if (!answer.contentType.isEmpty()) out += "Content-Type: " + answer.contentType + "\r\n";
        for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
        socket->write(out);
    }

    QTcpServer server_;
    Handler handler_;
    QList<ReceivedRequest> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace tavirelo::test
