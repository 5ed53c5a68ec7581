#include "core/realtime/realtime_socket.h"

#include "toolkit/async/errors.h"

#include <QCoro/QCoroSignal>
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
    connect(socket_.get(), &QWebSocket::textMessageReceived, this, &RealtimeSocket::textReceived);
    connect(socket_.get(), &QWebSocket::disconnected, this, &WebSocketConnection::end);
    connect(socket_.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WebSocketConnection::end);
}

WebSocketConnection::~WebSocketConnection() {
    socket_->disconnect(this);
    socket_->abort();
}

void WebSocketConnection::end() {
    if (ended_) return;
    ended_ = true;
    emit ended();
}

void WebSocketConnection::sendText(const QString& frame) {
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->sendTextMessage(frame);
}

QCoro::Task<> WebSocketConnection::close(quint16 code) {
    if (socket_->state() == QAbstractSocket::UnconnectedState) co_return;
    QWebSocket* socket = socket_.get();
    socket->close(QWebSocketProtocol::CloseCode(code));
    if (socket->state() != QAbstractSocket::UnconnectedState)
        co_await qCoro(socket, &QWebSocket::disconnected, kCloseWait);
}

SocketConnector webSocketConnector(std::function<QSslConfiguration()> tls, TimerFactory& timers) {
    return [tls = std::move(tls), &timers](QUrl url) -> QCoro::Task<std::unique_ptr<RealtimeSocket>> {
        auto socket = std::make_unique<QWebSocket>();
        if (url.scheme() == QLatin1String("wss")) socket->setSslConfiguration(tls());
        OpenWatch watch;
        QObject::connect(socket.get(), &QWebSocket::connected, &watch, [&watch] { watch.finish(true); });
        QObject::connect(socket.get(), &QWebSocket::disconnected, &watch, [&watch] { watch.finish(false); });
        QObject::connect(socket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &watch, [&watch] { watch.finish(false); });
        Timer* timeout = timers.singleShot(kOpenTimeout, &watch, [&watch] { watch.finish(false); });
        socket->open(url);
        if (!watch.done()) co_await qCoro(&watch, &OpenWatch::finished);
        timeout->stop();
        if (!watch.opened()) {
            const QString reason = socket->errorString();
            socket->abort();
            throw Exception(QStringLiteral("Không mở được kết nối thời gian thực: ") + reason);
        }
        socket->disconnect(&watch);
        co_return std::make_unique<WebSocketConnection>(std::move(socket));
    };
}

}  // namespace tavirelo::realtime

#include "realtime_socket.moc"
