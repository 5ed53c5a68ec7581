/*
 * Runs a WebSocket server that speaks version 7 of the Pusher protocol, together with the HTTP
 * routes around it. A client connects and is given a socket id, has authorize() sign that id with
 * its channel over HTTP, and sends the signature back in a subscribe frame; from then on deliver()
 * reaches it. connections_ holds the accepted sockets with their state and is what delivery, idle
 * checks and status work on. Silence is measured on the ServiceClock, so moving that clock can
 * cause pings and closes. The admin routes push frames and bring about refusals, missing pongs and
 * dropped connections.
 */
#include "realtime_server.h"

#include "router.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <chrono>

namespace tavirelo::devserver {

namespace {

// authorize(), publish() and userEvents() all build a user's channel from this prefix and the user
// id, so they have to keep sharing it.
const QString userChannelPrefix = QStringLiteral("private-user-");
// The protocol's keep-alive: a socket silent this long is pinged, and closed when its pong is this late.
constexpr int activityTimeoutSec = 120;
// Counted from the ping, not from the last frame: a silent socket is closed after about 120 + 30 =
// 150 seconds.
constexpr int pongWaitSec = 30;

// A frame as the service writes it: the data as a JSON text inside the JSON object.
QString frame(const QString& event, const QJsonValue& data, const QString& channel = {}) {
    QJsonObject object{{QStringLiteral("event"), event}};
    if (!channel.isEmpty())
        object.insert(QStringLiteral("channel"), channel);
    // A string goes out as it is, which lets a caller send data that is not valid JSON. An object
    // such as {"a":1} becomes the text "{\"a\":1}", and a missing value becomes "{}".
    const QString dataText = data.isString() ? data.toString()
                             : data.isObject()
                                 ? QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact))
                                 : QStringLiteral("{}");
    object.insert(QStringLiteral("data"), dataText);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString errorFrame(int code, const QString& message) {
    return frame(QStringLiteral("pusher:error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
}

}  // namespace

// The timer ticks in real time while checkIdle() reads the service's clock. The hook on the clock
// makes a jump take effect at once instead of at the next tick; it holds this object, so the clock
// must not be advanced after the server is gone.
RealtimeServer::RealtimeServer(const Accounts& accounts, ServiceClock& clock, QString appKey, QByteArray secret)
    : accounts_(accounts),
      clock_(clock),
      appKey_(std::move(appKey)),
      secret_(std::move(secret)),
      server_(new QWebSocketServer(QStringLiteral("tavirelo-devserver"), QWebSocketServer::NonSecureMode, this)) {
    connect(server_, &QWebSocketServer::newConnection, this, &RealtimeServer::accept);
    auto* idleCheck = new QTimer(this);
    connect(idleCheck, &QTimer::timeout, this, &RealtimeServer::checkIdle);
    idleCheck->start(1000);
    clock.onAdvanced([this] { checkIdle(); });
}

RealtimeServer::~RealtimeServer() = default;

// Port 0 lets the system choose a free port, which port() then reports. The error is written on
// failure alone and must not be null.
bool RealtimeServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (server_->listen(address, port))
        return true;
    *error = QStringLiteral("realtime: ") + server_->errorString();
    return false;
}

quint16 RealtimeServer::port() const { return server_->serverPort(); }

void RealtimeServer::accept() {
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Counts each socket that arrives, also those turned away below, so "connections" in
        // status() can exceed the number that were ever accepted.
        ++opened_;
        // Connected before the checks so that a refused socket is deleted too; removing one that
        // never got into connections_ does nothing.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        // A refused client learns the code twice, in an error frame and as the close code. It is
        // never put into connections_ and its frames are not read.
        if (url.path() != QStringLiteral("/app/") + appKey_) {
            socket->sendTextMessage(errorFrame(4001, QStringLiteral("App key not in this cluster")));
            socket->close(QWebSocketProtocol::CloseCode(4001));
            continue;
        }
        if (query.queryItemValue(QStringLiteral("protocol")) != QLatin1String("7")) {
            socket->sendTextMessage(errorFrame(4007, QStringLiteral("Unsupported protocol version")));
            socket->close(QWebSocketProtocol::CloseCode(4007));
            continue;
        }
        ++lastSocket_;
        // Two runs of digits joined by a dot, the form authorize() insists on. The first part
        // grows with each accepted socket, which keeps ids apart whatever the random part is: when
        // lastSocket_ is 1 it is 107919.
        const QString socketId = QStringLiteral("%1.%2").arg(lastSocket_ * 7919 + 100000).arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        // Has to be in place before frames are read, since onText() ignores sockets it does not
        // find here. The time of connecting counts as the first sign of life.
        connections_.insert(socket, {socketId, {}, 0, clock_.now(), {}});
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) { onText(socket, text); });
        socket->sendTextMessage(frame(QStringLiteral("pusher:connection_established"),
                                      QJsonObject{{QStringLiteral("socket_id"), socketId},
                                                  {QStringLiteral("activity_timeout"), activityTimeoutSec}}));
    }
}

void RealtimeServer::onText(QWebSocket* socket, const QString& text) {
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = message.value(QStringLiteral("event")).toString();
    const auto found = connections_.find(socket);
    if (found == connections_.end())
        return;  // closed by us while its frame was on the way
    Connection& connection = found.value();
    // Any text frame proves the client is alive and cancels an outstanding ping, even one that is
    // not understood. That is why "pusher:pong" needs no branch of its own.
    connection.lastHeard = clock_.now();
    connection.pingedAt = {};
    if (event == QLatin1String("pusher:ping")) {
        // Counted even while answers are switched off, so status() still shows that the client
        // tried.
        ++connection.pings;
        if (answerPings_)
            socket->sendTextMessage(frame(QStringLiteral("pusher:pong"), QJsonObject()));
    } else if (event == QLatin1String("pusher:subscribe")) {
        // Clients may send the data as an object or as JSON text inside a string; both end up as
        // the same object.
        const QJsonValue data = message.value(QStringLiteral("data"));
        subscribe(socket, data.isString() ? QJsonDocument::fromJson(data.toString().toUtf8()).object() : data.toObject());
    }
}

// Expects a socket that is in connections_, which onText() has checked; the [] lookup would
// otherwise create an empty entry.
void RealtimeServer::subscribe(QWebSocket* socket, const QJsonObject& data) {
    Connection& connection = connections_[socket];
    const QString channel = data.value(QStringLiteral("channel")).toString();
    const QByteArray auth = data.value(QStringLiteral("auth")).toString().toUtf8();
    // The signature is computed again from the id this socket was given, so one issued for another
    // socket or channel does not match. After a reconnect the client needs a new one.
    const bool signedRight =
        channel.startsWith(QLatin1String("private-")) && sameSecret(auth, signature(connection.socketId, channel).toUtf8());
    // An injected refusal is used up by a correctly signed request alone. With refusals_ at 1, a
    // badly signed attempt leaves it at 1, the next good one is refused and the one after that
    // succeeds.
    const bool refused = signedRight && refusals_ > 0;
    if (refused)
        --refusals_;
    if (!signedRight || refused) {
        socket->sendTextMessage(frame(QStringLiteral("pusher:subscription_error"),
                                      QJsonObject{{QStringLiteral("type"), QStringLiteral("AuthError")},
                                                  {QStringLiteral("error"), QStringLiteral("Invalid signature")},
                                                  {QStringLiteral("status"), 401}},
                                      channel));
        return;
    }
    connection.channels.insert(channel);
    // Counts successful requests over the server's whole life, including a repeated one for the
    // same channel.
    ++subscriptions_;
    socket->sendTextMessage(frame(QStringLiteral("pusher_internal:subscription_succeeded"), QJsonObject(), channel));
}

// Takes one step per socket and call: ping first, close in a later call. If the clock jumps by 200
// seconds, a silent socket is just pinged, and is closed once another 30 seconds have passed on
// that clock without a text frame from it.
void RealtimeServer::checkIdle() {
    const QDateTime now = clock_.now();
    QList<QWebSocket*> unanswered;
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        Connection& connection = it.value();
        if (connection.pingedAt.isValid()) {
            if (connection.pingedAt.secsTo(now) >= pongWaitSec)
                unanswered.append(it.key());
        } else if (connection.lastHeard.secsTo(now) >= activityTimeoutSec) {
            connection.pingedAt = now;
            it.key()->sendTextMessage(frame(QStringLiteral("pusher:ping"), QJsonObject()));
        }
    }
    // Closed after the loop because closing can lead to the disconnected handler, which removes
    // from connections_ and would upset the iteration.
    for (QWebSocket* socket : unanswered) {
        connections_.remove(socket);
        socket->close(QWebSocketProtocol::CloseCode(4201), QStringLiteral("Pong reply not received"));
    }
}

// Used both to issue a signature and to check it, so the two cannot differ. The result is the app
// key, a colon and the hex HMAC-SHA256 of "socketId:channel" under the secret.
QString RealtimeServer::signature(const QString& socketId, const QString& channel) const {
    const QByteArray mac = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(), secret_,
                                                            QCryptographicHash::Sha256);
    return appKey_ + QLatin1Char(':') + QString::fromLatin1(mac.toHex());
}

HttpResponse RealtimeServer::authorize(const HttpRequest& request, const Accounts::Caller& caller) const {
    static const QRegularExpression socketIdPattern(QStringLiteral("^\\d+\\.\\d+$"));
    // The protocol's clients post a form by default; the app posts JSON.
    QString socketId;
    QString channel;
    if (request.header("content-type").startsWith("application/x-www-form-urlencoded")) {
        // In a form a plus stands for a space, which QUrlQuery does not translate. It has to be
        // replaced before decoding, as a real plus arrives as %2B and would be lost afterwards.
        const QUrlQuery form(QString::fromUtf8(request.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
        channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
    } else {
        const QJsonObject body = request.jsonBody();
        socketId = body.value(QStringLiteral("socket_id")).toString();
        channel = body.value(QStringLiteral("channel_name")).toString();
    }
    // The pattern lets no colon into the socket id, so the signed text "socketId:channel" can be
    // split in one way only.
    if (!socketIdPattern.match(socketId).hasMatch() || channel.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã kết nối hoặc tên kênh."));
    // Compared as a whole: a user gets a signature for the channel of their own id and for no
    // other, whatever its prefix.
    if (channel != userChannelPrefix + caller.user->id())
        return apiError(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Bạn không có quyền nghe kênh này."));
    return HttpResponse::json({{QStringLiteral("auth"), signature(socketId, channel)}});
}

// Sends to the named channel, or to the channel of "userId" when none is given. "delivered" adds
// up all rounds: a count of 3 with two subscribed sockets gives 6, and 0 means nobody was
// listening.
HttpResponse RealtimeServer::publish(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const QString channel = body.contains(QStringLiteral("channel"))
                                ? body.value(QStringLiteral("channel")).toString()
                                : userChannelPrefix + body.value(QStringLiteral("userId")).toString();
    const QString event = body.value(QStringLiteral("event")).toString();
    const int count = std::max(1, body.value(QStringLiteral("count")).toInt(1));
    const bool stamp = body.value(QStringLiteral("stamp")).toBool();
    int delivered = 0;
    for (int i = 0; i < count; ++i) {
        QJsonValue data = body.value(QStringLiteral("data"));
        if (stamp) {
            // The send time in microseconds as the message, for measuring the way to the client.
            QJsonObject stamped = data.toObject();
            // Read anew in each round and from the system clock, not the service's clock, which
            // can be moved. It replaces a "message" already in the data.
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            stamped.insert(QStringLiteral("message"), QString::number(now.count()));
            data = stamped;
        }
        delivered += deliver(channel, frame(event, data, channel));
    }
    return HttpResponse::json({{QStringLiteral("delivered"), delivered}});
}

// Returns the number of sockets the text was sent to, not of those that received it. Nothing is
// kept for a user who subscribes later.
int RealtimeServer::deliver(const QString& channel, const QString& text) {
    int delivered = 0;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        if (it.value().channels.contains(channel)) {
            it.key()->sendTextMessage(text);
            ++delivered;
        }
    }
    return delivered;
}

// The returned function holds this object and must not be called once the server is gone. An event
// for a user with no subscribed socket is dropped without notice.
UserEvents RealtimeServer::userEvents() {
    return [this](const QString& userId, const QString& event, const QJsonObject& data) {
        const QString channel = userChannelPrefix + userId;
        deliver(channel, frame(event, data, channel));
    };
}

// Reaches every accepted socket, whether or not it has subscribed to anything, and sends the text
// without wrapping it in a frame.
int RealtimeServer::sendToAll(const QString& text) {
    for (QWebSocket* socket : connections_.keys())
        socket->sendTextMessage(text);
    return int(connections_.size());
}

QJsonObject RealtimeServer::status() const {
    QJsonArray sockets;
    for (const Connection& connection : connections_) {
        QJsonArray channels;
        for (const QString& channel : connection.channels)
            channels.append(channel);
        sockets.append(QJsonObject{{QStringLiteral("socketId"), connection.socketId},
                                   {QStringLiteral("channels"), channels},
                                   {QStringLiteral("pings"), connection.pings}});
    }
    // The list shows the sockets open now, while the two counters cover the whole run and never go
    // down.
    return {{QStringLiteral("sockets"), sockets},
            {QStringLiteral("connections"), opened_},
            {QStringLiteral("subscriptions"), subscriptions_}};
}

void RealtimeServer::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/pusher/auth"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return authorize(request, caller);
             }));
    admin.get(QStringLiteral("/__admin/realtime"), [this](const HttpRequest&) { return HttpResponse::json(status()); });
    admin.post(QStringLiteral("/__admin/realtime/publish"), [this](const HttpRequest& request) { return publish(request); });
    // Sends the text exactly as given, so malformed frames can be tried on a client; "binary"
    // sends its UTF-8 bytes as a binary message instead.
    admin.post(QStringLiteral("/__admin/realtime/frame"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        const QString text = body.value(QStringLiteral("text")).toString();
        int delivered = 0;
        if (body.value(QStringLiteral("binary")).toBool()) {
            for (QWebSocket* socket : connections_.keys()) {
                socket->sendBinaryMessage(text.toUtf8());
                ++delivered;
            }
        } else {
            delivered = sendToAll(text);
        }
        return HttpResponse::json({{QStringLiteral("delivered"), delivered}});
    });
    admin.post(QStringLiteral("/__admin/realtime/error"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        const QJsonValue code = body.value(QStringLiteral("code"));
        QJsonObject data{{QStringLiteral("message"), body.value(QStringLiteral("message")).toString()}};
        // An error without a code is a case of its own for the client, so the field is left out
        // rather than sent as null.
        if (!code.isUndefined())
            data.insert(QStringLiteral("code"), code);
        return HttpResponse::json({{QStringLiteral("delivered"), sendToAll(frame(QStringLiteral("pusher:error"), data))}});
    });
    admin.post(QStringLiteral("/__admin/realtime/refuse"), [this](const HttpRequest& request) {
        // Replaces what is left of an earlier setting instead of adding to it: 0 ends the
        // refusals, and a body without "times" refuses one.
        refusals_ = request.jsonBody().value(QStringLiteral("times")).toInt(1);
        return HttpResponse::json({});
    });
    admin.post(QStringLiteral("/__admin/realtime/pongs"), [this](const HttpRequest& request) {
        // A body without "answer" switches the pongs back on.
        answerPings_ = request.jsonBody().value(QStringLiteral("answer")).toBool(true);
        return HttpResponse::json({});
    });
    admin.post(QStringLiteral("/__admin/realtime/drop"), [this](const HttpRequest& request) {
        const QJsonValue code = request.jsonBody().value(QStringLiteral("code"));
        // A copy, because abort() can run the disconnected handler at once and take the socket out
        // of connections_. The answer counts this list for the same reason.
        const QList<QWebSocket*> sockets = connections_.keys();
        for (QWebSocket* socket : sockets) {
            // With a code the client sees an orderly close carrying it; without one the connection
            // is cut with no closing handshake, as when a network fails.
            if (code.isDouble())
                socket->close(QWebSocketProtocol::CloseCode(code.toInt()));
            else
                socket->abort();
        }
        return HttpResponse::json({{QStringLiteral("dropped"), int(sockets.size())}});
    });
}

}  // namespace tavirelo::devserver
