/*
 * Opens a WebSocket and adapts it to the text-frame interface of the realtime client. The
 * connector wraps the socket before opening it, waits for the first outcome (connected, failed,
 * closed or timed out), and then returns the wrapper or throws. Until the owner calls
 * beginDelivery, the wrapper holds frames and remembers an end; afterwards it passes them on as
 * they come. The owner must therefore connect its slots first and call beginDelivery next.
 */
#include "core/realtime/realtime_socket.h"

#include "toolkit/async/errors.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWebSockets/QWebSocket>

#include <chrono>

namespace tavirelo::realtime {

using namespace std::chrono_literals;

namespace {

constexpr auto kOpenTimeout = 15s;
constexpr auto kCloseWait = 2s;

// Says once whether a socket opened: connected, or failed, closed or timed out first.
class OpenWatch : public QObject {
    Q_OBJECT
public:
    void finish(bool opened) {
        // The first outcome stands: a socket error followed by a disconnect, or a late timeout,
        // changes nothing.
        if (done_) return;
        done_ = true;
        opened_ = opened;
        emit finished();
    }
    bool done() const { return done_; }
    bool opened() const { return opened_; }

signals:
    void finished();

private:
    bool done_ = false;
    bool opened_ = false;
};

}  // namespace

WebSocketConnection::WebSocketConnection(std::unique_ptr<QWebSocket> socket) : socket_(std::move(socket)) {
    socket_->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket_->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    connect(socket_.get(), &QWebSocket::textMessageReceived, this, &WebSocketConnection::receive);
    connect(socket_.get(), &QWebSocket::disconnected, this, &WebSocketConnection::end);
    // A failing socket can report both an error and a disconnect; both lead to end(), whose flag
    // lets just the first through.
    connect(socket_.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WebSocketConnection::end);
}

WebSocketConnection::~WebSocketConnection() {
    // Cut off before the abort, which can emit disconnected and would otherwise call end() on an
    // object being destroyed.
    socket_->disconnect(this);
    if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
    // This may run inside one of the socket's own signals (its end, a frame): it goes at the next turn.
    socket_.release()->deleteLater();
}

void WebSocketConnection::receive(const QString& frame) {
    if (delivering_)
        emit textReceived(frame);
    else
        held_.append(frame);
}

void WebSocketConnection::end() {
    if (ended_) return;
    ended_ = true;
    // An end before delivery is only recorded; beginDelivery announces it after the held frames,
    // so the owner still gets the last words of the peer.
    if (delivering_) emit ended();
}

void WebSocketConnection::beginDelivery() {
    delivering_ = true;
    const QPointer<WebSocketConnection> self(this);  // a frame may make the owner drop this socket
    // The frames are moved out of the member first, so the list being walked survives if a handler
    // deletes this object.
    for (const QString& frame : std::exchange(held_, {})) {
        emit textReceived(frame);
        if (!self) return;
    }
    if (ended_) emit ended();
}

void WebSocketConnection::sendText(const QString& frame) {
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->sendTextMessage(frame);
}

QCoro::Task<> WebSocketConnection::close(quint16 code) {
    if (socket_->state() == QAbstractSocket::UnconnectedState) co_return;
    QWebSocket* socket = socket_.get();
    socket->close(QWebSocketProtocol::CloseCode(code));
    // The state is checked again because the close may already have finished; waiting for a signal
    // that has passed would cost the full 2 s.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        co_await qCoro(socket, &QWebSocket::disconnected, kCloseWait);
}

SocketConnector webSocketConnector(std::function<QSslConfiguration()> tls, TimerFactory& timers) {
    // The captures are read only before the co_await, so the coroutine does not depend on the
    // closure while the socket is opening.
    return [tls = std::move(tls), &timers](QUrl url) -> QCoro::Task<std::unique_ptr<RealtimeSocket>> {
        auto owned = std::make_unique<QWebSocket>();
        QWebSocket* socket = owned.get();
        if (url.scheme() == QLatin1String("wss")) socket->setSslConfiguration(tls());
        // Listening before the socket opens, so the frames that come with the handshake are held.
        auto connection = std::make_unique<WebSocketConnection>(std::move(owned));
        OpenWatch watch;
        QObject::connect(socket, &QWebSocket::connected, &watch, [&watch] { watch.finish(true); });
        QObject::connect(socket, &QWebSocket::disconnected, &watch, [&watch] { watch.finish(false); });
        QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &watch, [&watch] { watch.finish(false); });
        Timer* timeout = timers.singleShot(kOpenTimeout, &watch, [&watch] { watch.finish(false); });
        socket->open(url);
        // open() may fail before it returns. finished has then already been emitted, and waiting
        // for it would never end, as the late timeout is ignored.
        if (!watch.done()) co_await qCoro(&watch, &OpenWatch::finished);
        timeout->stop();
        // On this path the wrapper is destroyed with the coroutine's frame, which aborts a socket
        // still trying to connect.
        if (!watch.opened())
            throw Exception(QStringLiteral("Không mở được kết nối thời gian thực: ") + socket->errorString());
        socket->disconnect(&watch);
        co_return connection;
    };
}

}  // namespace tavirelo::realtime

#include "realtime_socket.moc"
