// The realtime service: a WebSocket server on 127.0.0.1 speaking the Pusher Channels protocol 7
// ("/app/<key>?protocol=7&client=...&version=1.0"): "pusher:connection_established" with a socket id, private
// subscriptions checked against the HMAC-SHA256 signature that POST /api/v1/pusher/auth gives (only for the
// caller's own channel "private-user-<id>"; the body as JSON or form-encoded, as the protocol's clients send
// it), pings and pongs. A socket silent for the activity timeout (120 s) is pinged, and closed with 4201 when
// it has not answered 30 s later; both on the service's clock, checked every second and whenever the clock is
// moved on. What happens to a user elsewhere (userEvents()) is pushed to their channel. The secret never
// leaves the stand-in.
// Admin: POST /__admin/realtime/publish {"userId" or "channel", "event", "data", "count", "stamp"} to the
// channel's sockets (`count` times; `stamp` puts the send time in microseconds into the data's "message"),
// /frame {"text", "binary"} and /error {"code", "message"} to every socket, /refuse {"times"} refuses the
// next subscriptions, /drop {"code"} closes every socket (aborts without a code), /pongs {"answer"} stops
// (false) or resumes answering the clients' pings; GET /__admin/realtime gives the sockets with their channels
// and pings, and the counts of connections and subscriptions.
#pragma once

#include "accounts.h"
#include "service_clock.h"
#include "user_events.h"

#include <QtCore/QDateTime>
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
    RealtimeServer(const Accounts& accounts, ServiceClock& clock, QString appKey, QByteArray secret);
    ~RealtimeServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    void registerRoutes(Router& api, Router& admin);
    // Pushes an event to every socket subscribed to the user's private channel.
    UserEvents userEvents();

private:
    struct Connection {
        QString socketId;
        QSet<QString> channels;
        int pings = 0;
        QDateTime lastHeard;  // on the service's clock
        QDateTime pingedAt;   // invalid while no ping of ours waits for its pong
    };

    void accept();
    void onText(QWebSocket* socket, const QString& text);
    void subscribe(QWebSocket* socket, const QJsonObject& data);
    QString signature(const QString& socketId, const QString& channel) const;
    HttpResponse authorize(const HttpRequest& request, const Accounts::Caller& caller) const;
    HttpResponse publish(const HttpRequest& request);
    int deliver(const QString& channel, const QString& text);
    // Pings the sockets silent for the activity timeout, closes those that did not answer a ping in time.
    void checkIdle();
    int sendToAll(const QString& text);
    QJsonObject status() const;

    const Accounts& accounts_;
    const ServiceClock& clock_;
    const QString appKey_;
    const QByteArray secret_;
    QWebSocketServer* server_;
    QHash<QWebSocket*, Connection> connections_;
    int opened_ = 0;
    int subscriptions_ = 0;
    int refusals_ = 0;
    quint64 lastSocket_ = 0;
    bool answerPings_ = true;
};

}  // namespace tavirelo::devserver
