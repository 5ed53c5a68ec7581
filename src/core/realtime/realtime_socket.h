#pragma once

// The socket the realtime client speaks over: text frames in and out, an end, and an awaited close. The
// program's one is a WebSocket; tests may script one.

#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <memory>

class QWebSocket;

namespace tavirelo::realtime {

class RealtimeSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Frames (and the end) that came before this call are delivered now, later ones as they come: the
    // service speaks first, often in the same packet as the handshake, before the owner has connected.
    virtual void beginDelivery() {}
    virtual void sendText(const QString& frame) = 0;
    // Closes with the code; completes once the socket is closed, at the latest after a short wait.
    virtual QCoro::Task<> close(quint16 code) = 0;

signals:
    // One text frame of the peer; binary frames are not passed on. A frame over
    // WebSocketConnection::kMaxFrameBytes never arrives: the socket refuses it as it comes, and ends.
    void textReceived(const QString& frame);
    // The socket failed or the peer closed it; emitted once.
    void ended();
};

// Opens a socket to an address, or fails (with Exception) when it does not open.
using SocketConnector = std::function<QCoro::Task<std::unique_ptr<RealtimeSocket>>(QUrl)>;

// A socket over QWebSocket.
class WebSocketConnection final : public RealtimeSocket {
    Q_OBJECT
public:
    // The service never sends an event this large: a longer message is refused from its header on (closed
    // with 1009), never held whole.
    static constexpr quint64 kMaxFrameBytes = 64 * 1024;

    explicit WebSocketConnection(std::unique_ptr<QWebSocket> socket);
    ~WebSocketConnection() override;

    void beginDelivery() override;
    void sendText(const QString& frame) override;
    QCoro::Task<> close(quint16 code) override;

private:
    void receive(const QString& frame);
    void end();

    std::unique_ptr<QWebSocket> socket_;
    bool ended_ = false;
    bool delivering_ = false;
    QStringList held_;
};

// Plain WebSockets to "ws" addresses, and to "wss" ones over the TLS configuration that `tls` gives when asked
// (the API client's trust). Opening fails after 15 s on the factory's clock.
SocketConnector webSocketConnector(std::function<QSslConfiguration()> tls, TimerFactory& timers);

}  // namespace tavirelo::realtime
