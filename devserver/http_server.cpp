/*
 * Opens one listening socket per host, first for HTTPS and then for plain HTTP, and turns each
 * accepted socket into an HttpConnection that reports to the shared sink. Servers and connections
 * are children of this object and go away with it.
 */
#include "http_server.h"

#include <QtNetwork/QSslServer>
#include <QtNetwork/QTcpSocket>

namespace tavirelo::devserver {

HttpServer::HttpServer(HttpConnection::RequestSink sink, QObject* parent) : QObject(parent), sink_(std::move(sink)) {}

bool HttpServer::listen(const QList<QHostAddress>& hosts, quint16 httpsPort, quint16 httpPort,
                        const QSslConfiguration& tls, QString* error) {
    return listenAll(hosts, httpsPort, &tls, &httpsPort_, error) &&
           listenAll(hosts, httpPort, nullptr, &httpPort_, error);
}

bool HttpServer::listenAll(const QList<QHostAddress>& hosts, quint16 requestedPort, const QSslConfiguration* tls,
                           quint16* port, QString* error) {
    // A free port of the first host may be taken on another one: try again with a new port.
    for (int attempt = 0; attempt < (requestedPort == 0 ? 20 : 1); ++attempt) {
        QList<QTcpServer*> servers;
        // With 0 the first host's socket picks the port and the others must take the same one: if
        // the first gets 49731, the second asks for 49731, and a failure there discards the whole
        // set.
        quint16 chosen = requestedPort;
        for (const QHostAddress& host : hosts) {
            QTcpServer* server = nullptr;
            if (tls) {
                auto* sslServer = new QSslServer(this);
                sslServer->setSslConfiguration(*tls);
                server = sslServer;
            } else {
                server = new QTcpServer(this);
            }
            servers.append(server);
            if (!server->listen(host, chosen)) {
                *error = QStringLiteral("%1:%2: %3").arg(host.toString()).arg(chosen).arg(server->errorString());
                break;
            }
            chosen = server->serverPort();
        }
        // A server joins the list before it listens, so a full list alone does not prove that the
        // last one succeeded.
        if (servers.size() == hosts.size() && servers.last()->isListening()) {
            // A TLS connection becomes pending only once its handshake is over, after newConnection().
            for (QTcpServer* server : servers) {
                connect(server, &QTcpServer::pendingConnectionAvailable, this,
                        [this, server, tls] { accept(server, tls != nullptr); });
            }
            *port = chosen;
            return true;
        }
        // Releases the ports already taken before the next attempt; *error keeps the latest
        // failure.
        qDeleteAll(servers);
    }
    return false;
}

void HttpServer::accept(QTcpServer* server, bool secure) {
    // Takes all waiting sockets, as several may be pending by the time of the call. Each
    // connection deletes itself once its socket disconnects.
    while (QTcpSocket* socket = server->nextPendingConnection())
        new HttpConnection(socket, secure, sink_, this);
}

}  // namespace tavirelo::devserver
