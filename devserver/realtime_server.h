// The realtime service: a WebSocket server on 127.0.0.1 speaking the Pusher Channels protocol 7
// ("/app/<key>?protocol=7&client=...&version=1.0"): "pusher:connection_established" with a socket id, private
// subscriptions checked against the HMAC-SHA256 signature that POST /api/v1/pusher/auth gives (only for the
// caller's own channel "private-user-<id>"), pings and pongs. The secret never leaves the stand-in.
// Admin: POST /__admin/realtime/publish {"userId" or "channel", "event", "data", "count", "stamp"} to the
// channel's sockets (`count` times; `stamp` puts the send time in microseconds into the data's "message"),
// /frame {"text", "binary"} and /error {"code", "message"} to every socket, /refuse {"times"} refuses the
// next subscriptions, /drop {"code"} closes every socket (aborts without a code); GET /__admin/realtime gives
// the sockets with their channels and pings, and the counts of connections and subscriptions.
#pragma once

#include "accounts.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtNetwork/QHostAddress>

class QWebSocket;
class QWebSocketServer;

namespace tavirelo::devserver {

class RealtimeServer : public QObject {
    Q_OBJECT
public:
    // `appKey` is the key of the configuration's pusher section.
    RealtimeServer(const Accounts& accounts, QString appKey, QByteArray secret);
    ~RealtimeServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    void registerRoutes(Router& api, Router& admin);

private:
    struct Connection {
        QString socketId;
        QSet<QString> channels;
        int pings = 0;
    };

    void accept();
    void onText(QWebSocket* socket, const QString& text);
    void subscribe(QWebSocket* socket, const QJsonObject& data);
    QString signature(const QString& socketId, const QString& channel) const;
    HttpResponse authorize(const HttpRequest& request, const Accounts::Caller& caller) const;
    HttpResponse publish(const HttpRequest& request);
    int sendToAll(const QString& text);
    QJsonObject status() const;

    const Accounts& accounts_;
    const QString appKey_;
    const QByteArray secret_;
    QWebSocketServer* server_;
    QHash<QWebSocket*, Connection> connections_;
    int opened_ = 0;
    int subscriptions_ = 0;
    int refusals_ = 0;
    quint64 lastSocket_ = 0;
};

}  // namespace tavirelo::devserver
