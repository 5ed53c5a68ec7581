/*
 * Keeps one realtime connection subscribed to a single channel and turns its frames into events. A
 * run goes from opening the socket through the service's socket id and the channel's authorisation
 * to the confirmed subscription, and handshake_ records how far it has come. Passing failures meet
 * in scheduleRetry, which drops the socket and reconnects after a growing wait, while fatal ones
 * end the run in endRun. Each attempt carries a token from life_, and callbacks and resumed
 * coroutines test it to learn whether their connection is still the current one.
 */
#include "core/realtime/pusher_client.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "toolkit/async/detached.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavirelo::realtime {

using namespace std::chrono_literals;

namespace {

constexpr quint16 kNormalClosure = 1000;

// The code of a "pusher:error" as a whole number; none without one, or when no int holds it (an unknown code).
std::optional<int> serviceErrorCode(const QJsonValue& data) {
    const QJsonValue code = data.toObject().value(QLatin1String("code"));
    if (!code.isDouble()) return std::nullopt;
    const double whole = std::trunc(code.toDouble());
    // Compared as a double before the cast, since converting a double that int cannot hold is
    // undefined.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return std::nullopt;
    return int(whole);
}

// Pusher uses this range for errors that reconnecting unchanged does not cure. A missing code is
// not fatal.
bool isFatalServiceError(std::optional<int> code) { return code && *code >= 4000 && *code <= 4099; }

// The frame's "channel" member, empty when it names none.
QString channelOf(const QJsonObject& frame) { return frame.value(QLatin1String("channel")).toString(); }

}  // namespace

// Doubles from one second: attempts 1 to 5 wait 1, 2, 4, 8 and 16 seconds, and from the sixth on
// 32 is cut to 30. The clamp also gives one second for an attempt of zero or less.
std::chrono::milliseconds defaultReconnectBackoff(int attempt) {
    const int exponent = std::clamp(attempt - 1, 0, 5);
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(1 << exponent), 30s);
}

QUrl defaultPusherEndpoint(const PusherSettings& settings) {
    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(QStringLiteral("ws-") + settings.cluster + QStringLiteral(".pusher.com"));
    url.setPath(QStringLiteral("/app/") + settings.key);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("protocol"), QStringLiteral("7"));
    query.addQueryItem(QStringLiteral("client"), QStringLiteral("tavirelo-qt"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("1.0"));
    url.setQuery(query);
    return url;
}

// Takes only scheme, host and port from the origin; path and query stay those of the default
// endpoint. An origin without a port gives -1, which leaves the URL without an explicit port.
QUrl pusherEndpointAt(const QString& origin, const PusherSettings& settings) {
    QUrl url = defaultPusherEndpoint(settings);
    if (origin.isEmpty()) return url;
    const QUrl base(origin);
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    return url;
}

PusherAuthorizer apiPusherAuthorizer(network::ApiClient& api, const PusherSettings& settings) {
    QString path = settings.authPath;
    if (path.startsWith(network::ApiClient::kPathPrefix)) path.remove(0, network::ApiClient::kPathPrefix.size());
    // The closure holds a plain pointer to the API client, which must therefore outlive the
    // authorizer and its requests.
    return [api = &api, path](QString socketId, QString channelName) -> QCoro::Task<QString> {
        const QJsonObject body{{QStringLiteral("socket_id"), socketId}, {QStringLiteral("channel_name"), channelName}};
        const QJsonObject answer = co_await api->post(path, body);
        const QJsonValue auth = answer.value(QLatin1String("auth"));
        // An answer without a usable signature becomes an exception; subscribe() does not count
        // this code as a refusal, so it retries.
        if (!auth.isString() || auth.toString().isEmpty())
            throw network::ApiException(QStringLiteral("BAD_RESPONSE"),
                                        QStringLiteral("Phản hồi xác thực kênh không hợp lệ."));
        co_return auth.toString();
    };
}

PusherClient::PusherClient(PusherSettings settings, QString userId, PusherAuthorizer authorizer,
                           PusherClientOptions options)
    : settings_(std::move(settings)),
      userId_(std::move(userId)),
      authorizer_(std::move(authorizer)),
      options_(std::move(options)) {
    TimerFactory& timers = *options_.timers;
    // Fires after a stretch without frames, probes the line with a ping and gives the service
    // pongWait to react. Any frame that arrives stops both timers through resetActivity.
    activityTimer_ = timers.createSingleShot(this, [this] {
        if (!timerGeneration_) return;
        send(QStringLiteral("pusher:ping"), {});
        pongTimer_->start(options_.pongWait);
    });
    // Nothing came after the ping, so the connection is taken for dead and replaced.
    pongTimer_ = timers.createSingleShot(this, [this] {
        if (timerGeneration_ && running_) scheduleRetry(timerGeneration_);
    });
    retryTimer_ = timers.createSingleShot(this, [this] {
        if (running_ && !disposed_) runDetached(connectSocket());
    });
    // The attempt count is cleared only after a subscription has held for kSteadyConnection.
    // Clearing it on connecting would keep the wait at its shortest against a service that accepts
    // and soon drops.
    steadyTimer_ = timers.createSingleShot(this, [this] { attempts_ = 0; });
}

PusherClient::~PusherClient() {
    running_ = false;
    disposed_ = true;
    life_.dispose();
    if (socket_) {
        socket_->disconnect(this);
        // The close runs on after this client: the task owns the socket.
        runDetached([](std::unique_ptr<RealtimeSocket> socket) -> QCoro::Task<> {
            // The socket comes in as a parameter, which moves into the coroutine's frame; a
            // capture would be gone with the temporary lambda once the coroutine suspends.
            co_await socket->close(kNormalClosure);
        }(std::move(socket_)));
    }
}

// Does nothing while a run is on, so there are never two connect loops; after stop() it begins a
// new run with a fresh attempt count.
void PusherClient::start() {
    if (disposed_ || running_) return;
    running_ = true;
    attempts_ = 0;
    runDetached(connectSocket());
}

QCoro::Task<> PusherClient::stop() { return endRun(PusherConnectionState::disconnected); }

QCoro::Task<> PusherClient::dispose() {
    if (disposed_) co_return;
    const AliveToken alive = life_.alive();
    // disposed_ is set only after the stop, because setState is silent once it is set and the
    // final change to disconnected would be lost. The token covers a client destroyed during the
    // wait.
    co_await stop();
    if (alive) disposed_ = true;
}

QCoro::Task<> PusherClient::connectSocket() {
    // Taking a new token makes any earlier attempt stale, even one still waiting for its
    // connector.
    const AliveToken generation = life_.next();
    setState(PusherConnectionState::connecting);
    std::unique_ptr<RealtimeSocket> socket;
    try {
        socket = co_await options_.connector(options_.endpoint(settings_));
    } catch (...) {
        if (generation) scheduleRetry(generation);
        co_return;
    }
    // The token is tested before running_, since the client may have been destroyed during the
    // wait and its members must not be read then.
    if (!generation || !running_) {
        // Opened after a stop or by an attempt that was replaced meanwhile.
        co_await socket->close(kNormalClosure);
        co_return;
    }
    socket_ = std::move(socket);
    handshake_ = Handshake::awaitingSocketId;
    connect(socket_.get(), &RealtimeSocket::textReceived, this, [this, generation](const QString& frame) {
        if (generation) onFrame(frame, generation);
    });
    connect(socket_.get(), &RealtimeSocket::ended, this, [this, generation] { scheduleRetry(generation); });
    resetActivity(generation);
    // Delivery starts last, when the handlers and the activity timer are in place to meet the
    // first frame.
    socket_->beginDelivery();
}

void PusherClient::onFrame(const QString& frame, const AliveToken& generation) {
    // Any frame shows that the line is alive, even one that does not parse, so the timers restart
    // before its content is looked at.
    resetActivity(generation);
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8());
    if (!document.isObject()) return;
    const QJsonObject message = document.object();
    const QJsonValue eventValue = message.value(QLatin1String("event"));
    if (!eventValue.isString()) return;
    const QString event = eventValue.toString();
    QJsonValue data = message.value(QLatin1String("data"));
    // Data may be JSON text within the JSON frame and is unwrapped once. Text that holds neither
    // an object nor an array becomes undefined, and the branches that need an object then ignore
    // the frame.
    if (data.isString()) {
        const QJsonDocument parsed = QJsonDocument::fromJson(data.toString().toUtf8());
        data = parsed.isObject() ? QJsonValue(parsed.object()) : parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(QJsonValue::Undefined);
    }

    if (event == QLatin1String("pusher:connection_established")) {
        // Only the first of a connection counts: its socket id is authorised once.
        if (data.isObject() && handshake_ == Handshake::awaitingSocketId) onConnectionEstablished(data.toObject(), generation);
    } else if (event == QLatin1String("pusher:ping")) {
        send(QStringLiteral("pusher:pong"), {});
    } else if (event == QLatin1String("pusher:pong")) {
        pongTimer_->stop();
    } else if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
        // Only the answer to the subscription this socket sent.
        if (handshake_ != Handshake::subscribing || channelOf(message) != channelName()) return;
        handshake_ = Handshake::subscribed;
        steadyTimer_->start(kSteadyConnection);
        setState(PusherConnectionState::subscribed);
    } else if (event == QLatin1String("pusher:subscription_error")) {
        // A refused subscription is retried with a new connection, socket id and authorisation; it
        // does not end the run.
        if (handshake_ == Handshake::subscribing && channelOf(message) == channelName()) scheduleRetry(generation);
    } else if (event == QLatin1String("pusher:error")) {
        onServiceError(data, generation);
    } else if (handshake_ == Handshake::subscribed && channelOf(message) == channelName() && data.isObject()) {
        // Only the viewer's own channel, once the service confirmed it on this socket: anything else could
        // stop playback or poll at will.
        if (std::optional<RealtimeEvent> decoded = decodeRealtimeEvent(event, data.toObject()); decoded && !disposed_)
            emit eventReceived(*decoded);
    }
}

void PusherClient::onConnectionEstablished(const QJsonObject& data, const AliveToken& generation) {
    const QJsonValue timeout = data.value(QLatin1String("activity_timeout"));
    if (timeout.isDouble() && std::isfinite(timeout.toDouble())) {
        // Whole seconds; under one second would ping without pause, over an hour would never notice a dead line.
        const double seconds = std::trunc(timeout.toDouble());
        // 120.7 becomes 120 seconds, while 0.9 becomes 0 and leaves the earlier timeout in force.
        // The upper bound is applied before the conversion, so a huge number cannot overflow it.
        if (seconds >= 1) activityTimeout_ = std::chrono::seconds(qint64(std::min<double>(seconds, kMaxActivityTimeout.count())));
    }
    const QJsonValue socketId = data.value(QLatin1String("socket_id"));
    if (!socketId.isString()) return;
    // Set before the authorisation starts, so a repeated established frame no longer finds the
    // awaiting state and cannot start a second one.
    handshake_ = Handshake::authorising;
    // Restarts the timer so that the timeout just read applies now and not only from the next
    // frame.
    resetActivity(generation);
    runDetached(subscribe(generation, socketId.toString()));
}

void PusherClient::onServiceError(const QJsonValue& data, const AliveToken& generation) {
    // An error without a readable code takes the retry path below.
    if (isFatalServiceError(serviceErrorCode(data))) {
        runDetached(endRun(PusherConnectionState::failed));
        return;
    }
    scheduleRetry(generation);
}

QCoro::Task<> PusherClient::subscribe(AliveToken generation, QString socketId) {
    QString auth;
    // The failure is kept and handled after the catch block, because co_await is not allowed
    // inside a handler and endRun has to be awaited.
    std::exception_ptr failure;
    try {
        auth = co_await authorizer_(socketId, channelName());
    } catch (...) {
        failure = std::current_exception();
    }
    // The socket may have been replaced or the run stopped during the authorisation; its signature
    // belongs to the old socket id and is dropped, as is any failure.
    if (!generation || !running_) co_return;
    if (failure) {
        // These two codes are a refusal that ends the run; any other failure is retried.
        const std::optional<network::ApiException> refused = network::ApiException::of(failure);
        if (refused && (refused->code() == QLatin1String("PUSH_DISABLED") || refused->code() == QLatin1String("FORBIDDEN")))
            co_await endRun(PusherConnectionState::failed);
        else
            scheduleRetry(generation);
        co_return;
    }
    // Set before the request goes out, since onFrame accepts the confirmation only in this state.
    handshake_ = Handshake::subscribing;
    setState(PusherConnectionState::connected);
    send(QStringLiteral("pusher:subscribe"), {{QStringLiteral("auth"), auth}, {QStringLiteral("channel"), channelName()}});
}

QCoro::Task<> PusherClient::endRun(PusherConnectionState last) {
    // The flag, the token and the retry timer are dealt with before the first suspension, so
    // nothing still in flight can start another connection during the close.
    running_ = false;
    life_.next();
    retryTimer_->stop();
    const AliveToken alive = life_.alive();
    co_await teardown();
    if (alive) setState(last);
}

QCoro::Task<> PusherClient::teardown() {
    activityTimer_->stop();
    pongTimer_->stop();
    steadyTimer_->stop();
    handshake_ = Handshake::awaitingSocketId;
    // Moved out before the wait, so socket_ is empty at once: send() does nothing, and a new
    // connection can take its place while the old one closes.
    std::unique_ptr<RealtimeSocket> socket = std::move(socket_);
    if (!socket) co_return;
    // Without this, the close could report its end back to this client.
    socket->disconnect(this);
    co_await socket->close(kNormalClosure);
}

void PusherClient::scheduleRetry(const AliveToken& generation) {
    // The first failure of a connection makes its token stale, so later ones from the same
    // connection return here and count as no further attempt.
    if (!generation || !running_) return;
    life_.next();  // what the old socket still delivers is stale from here on
    // QCoro tasks run at once up to their first suspension, so the timers are stopped and socket_
    // is empty before the next line; only the close goes on in the background.
    runDetached(teardown());
    setState(PusherConnectionState::disconnected);
    ++attempts_;
    retryTimer_->stop();
    // The count has already been raised, so the first failure asks for backoff(1), one second by
    // default.
    retryTimer_->start(options_.backoff(attempts_));
}

void PusherClient::resetActivity(const AliveToken& generation) {
    activityTimer_->stop();
    pongTimer_->stop();
    // Ties both timers to this connection; their callbacks test the token and do nothing once it
    // is stale.
    timerGeneration_ = generation;
    activityTimer_->start(activityTimeout_);
}

void PusherClient::send(const QString& event, const QJsonObject& data) {
    // Without a socket the message is dropped, not queued.
    if (!socket_) return;
    socket_->sendText(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact)));
}

void PusherClient::setState(PusherConnectionState next) {
    // Repeated states are not announced, and nothing is after disposal. The new state is stored
    // before the signal, so handlers that read it see the current one.
    if (next == state_ || disposed_) return;
    state_ = next;
    emit stateChanged(next);
}

}  // namespace tavirelo::realtime
