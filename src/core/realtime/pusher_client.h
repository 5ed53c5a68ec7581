#pragma once

// The realtime connection of the signed-in viewer: one WebSocket speaking the Pusher Channels protocol 7,
// the viewer's private channel authorised by the service, pings while the line is quiet, reconnects with a
// back-off, and the channel's application events decoded and announced.
//
//     PusherClient client(settings, userId, apiPusherAuthorizer(api, settings), {.connector = ...});
//     connect(&client, &PusherClient::eventReceived, this, [](const RealtimeEvent& event) { ... });
//     client.start();

#include "core/realtime/realtime_event.h"
#include "core/realtime/realtime_socket.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::network {
class ApiClient;
}

namespace tavirelo::realtime {

// The realtime settings of the configuration. No equality on purpose: every configuration the scope loads
// makes a new value, which replaces the client (and so its connection).
struct PusherSettings {
    QString key;
    QString cluster;
    QString channelPrefix;
    QString authPath;
};

enum class PusherConnectionState { disconnected, connecting, connected, subscribed, failed };

// Asks the service for the signature that lets socket `socketId` subscribe to `channelName`.
using PusherAuthorizer = std::function<QCoro::Task<QString>(QString socketId, QString channelName)>;

// The authoriser over the API: POST of {"socket_id", "channel_name"} to the settings' authPath (without its
// "/api/v1", which the client adds), with the viewer's token; gives the answer's "auth", and fails with
// BAD_RESPONSE "Phản hồi xác thực kênh không hợp lệ." when that is not a non-empty text.
PusherAuthorizer apiPusherAuthorizer(network::ApiClient& api, const PusherSettings& settings);

// The delay before reconnect number `attempt` (from 1): 1, 2, 4, 8, 16 s, then 30 s.
std::chrono::milliseconds defaultReconnectBackoff(int attempt);

// wss://ws-<cluster>.pusher.com/app/<key>?protocol=7&client=tavirelo-qt&version=1.0
QUrl defaultPusherEndpoint(const PusherSettings& settings);
// The same path and query on another origin ("ws://127.0.0.1:47081": a stand-in); the default for an empty one.
QUrl pusherEndpointAt(const QString& origin, const PusherSettings& settings);

using PusherEndpointBuilder = std::function<QUrl(const PusherSettings&)>;

struct PusherClientOptions {
    SocketConnector connector;  // required
    PusherEndpointBuilder endpoint = defaultPusherEndpoint;
    std::function<std::chrono::milliseconds(int)> backoff = defaultReconnectBackoff;
    TimerFactory* timers = &SystemTimerFactory::instance();
    std::chrono::milliseconds pongWait = std::chrono::seconds(30);
};

class PusherClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultActivityTimeout{120};
    static constexpr std::chrono::seconds kMaxActivityTimeout{3600};
    // How long a subscribed connection stays up before the back-off starts over: a service that accepts and
    // then closes at once is not asked again every second.
    static constexpr std::chrono::seconds kSteadyConnection{60};

    PusherClient(PusherSettings settings, QString userId, PusherAuthorizer authorizer, PusherClientOptions options);
    ~PusherClient() override;

    // Begins connecting unless running or disposed.
    void start();
    // Ends the run: no retry, the socket closed with 1000, `disconnected`.
    QCoro::Task<> stop();
    // stop(), then nothing is announced any more and start() does nothing.
    QCoro::Task<> dispose();

    PusherConnectionState state() const { return state_; }
    QString channelName() const { return settings_.channelPrefix + userId_; }
    std::chrono::milliseconds activityTimeout() const { return activityTimeout_; }

signals:
    // An application event of the viewer's channel, on a socket whose subscription succeeded.
    void eventReceived(const tavirelo::realtime::RealtimeEvent& event);
    void stateChanged(tavirelo::realtime::PusherConnectionState state);

private:
    QCoro::Task<> connectSocket();
    QCoro::Task<> subscribe(AliveToken generation, QString socketId);
    // No more running, no retry, the socket closed; then `last` (disconnected, or failed for good).
    QCoro::Task<> endRun(PusherConnectionState last);
    QCoro::Task<> teardown();
    void onFrame(const QString& frame, const AliveToken& generation);
    void onConnectionEstablished(const QJsonObject& data, const AliveToken& generation);
    void onServiceError(const QJsonValue& data, const AliveToken& generation);
    // Every way a connection is lost: a new socket after the back-off (never at once: a service that keeps
    // refusing must not be hammered).
    void scheduleRetry(const AliveToken& generation);
    void resetActivity(const AliveToken& generation);
    void send(const QString& event, const QJsonObject& data);
    void setState(PusherConnectionState next);

    const PusherSettings settings_;
    const QString userId_;
    const PusherAuthorizer authorizer_;
    const PusherClientOptions options_;
    LifeGuard life_;  // its generation: each attempt, retry, stop and fatal error starts a new one
    PusherConnectionState state_ = PusherConnectionState::disconnected;
    // Where the socket's handshake stands: each step is taken once, in order, so a repeated
    // "connection_established" is not authorised again and a "subscription_succeeded" that answers no
    // subscription of this socket counts for nothing.
    enum class Handshake { awaitingSocketId, authorising, subscribing, subscribed };

    std::unique_ptr<RealtimeSocket> socket_;
    Handshake handshake_ = Handshake::awaitingSocketId;
    Timer* activityTimer_;
    Timer* pongTimer_;
    Timer* retryTimer_;
    Timer* steadyTimer_;  // from a subscription on; at its end the attempt count starts over
    AliveToken timerGeneration_;  // the connection the activity and pong timers belong to
    std::chrono::milliseconds activityTimeout_ = kDefaultActivityTimeout;
    int attempts_ = 0;
    bool running_ = false;
    bool disposed_ = false;
};

}  // namespace tavirelo::realtime

Q_DECLARE_METATYPE(tavirelo::realtime::RealtimeEvent)
