// The stand-in's listening sockets: HTTPS and plain HTTP, each on 127.0.0.1 and on the mirror host
// 127.0.0.2 with the same port, so that both hosts of a pair answer alike.
#pragma once

#include "http_connection.h"

#include <QtCore/QObject>
#include <QtNetwork/QSslConfiguration>

class QTcpServer;

namespace tavirelo::devserver {

class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer(HttpConnection::RequestSink sink, QObject* parent = nullptr);

    // Port 0 picks a free port that both hosts can share. Fails with a message in *error.
    bool listen(const QList<QHostAddress>& hosts, quint16 httpsPort, quint16 httpPort, const QSslConfiguration& tls,
                QString* error);
    quint16 httpsPort() const { return httpsPort_; }
    quint16 httpPort() const { return httpPort_; }

private:
    bool listenAll(const QList<QHostAddress>& hosts, quint16 requestedPort, const QSslConfiguration* tls, quint16* port,
                   QString* error);
    void accept(QTcpServer* server, bool secure);

    HttpConnection::RequestSink sink_;
    quint16 httpsPort_ = 0;
    quint16 httpPort_ = 0;
};

}  // namespace tavirelo::devserver
