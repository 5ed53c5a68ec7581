// The stand-in's realtime service spoken to by a bare WebSocket: the handshake, subscriptions signed
// through POST /api/v1/pusher/auth (JSON or a form), the refusals (another user's channel, a forged
// signature, an unknown application key), the keep-alive on the service's clock, and what the service pushes
// when something happens to the user: a stream taken over, a notification added.

#include "devserver.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>
#include <QtWebSockets/QWebSocket>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

namespace {

// appUrl puts this key in the socket's path, and aForgedSignatureIsRefused puts it before the
// colon of a made-up signature. It has to be the key the service knows: another one is answered
// with pusher:error and a closed socket.
const QString kKey = QStringLiteral("8f3c1a7d2e9b4c6f0a15");
// The name ends in the id of the user that authorize signs in as, which is why the service signs
// it; the same prefix with vipUserId gets 403.
const QString kOwnChannel = QStringLiteral("private-user-") + QLatin1String(DevServer::freeUserId);

// A socket that keeps every frame it got as a JSON object, its "data" text decoded.
struct Peer {
    QWebSocket socket;
    QList<QJsonObject> frames;

    // The handler holds this object's address, so a Peer has to stay where it was built;
    // subscribedPeer therefore hands out a unique_ptr. The handler is connected before open, which
    // returns at once, so the first frame isn't missed.
    explicit Peer(const QUrl& url) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            const QJsonValue data = frame.value("data");
            // The service sends data as JSON text inside the JSON frame, so it is parsed a second
            // time and the tests can read its fields directly. Text that isn't a JSON object
            // becomes an empty object.
            if (data.isString()) frame.insert("data", QJsonDocument::fromJson(data.toString().toUtf8()).object());
            frames.append(frame);
        });
        socket.open(url);
    }
    // Looks at the newest frame and nothing else, running the event loop for up to ten seconds. If
    // the newest frame already has this name it returns true at once, so to wait for a second
    // event of the same name in a row the tests count events or frames instead.
    bool waitForEvent(const QString& event) {
        return QTest::qWaitFor([&] { return !frames.isEmpty() && frames.last().value("event").toString() == event; }, 10000);
    }
    // The whole history in order of arrival, for checks that an event came a certain number of
    // times or not at all, which waitForEvent can't tell.
    QStringList events() const {
        QStringList names;
        for (const QJsonObject& frame : frames) names.append(frame.value("event").toString());
        return names;
    }
    // Call it once pusher:connection_established has arrived, since that first frame carries the
    // id; first() must not be called on an empty list.
    QString socketId() const { return frames.first().value("data").toObject().value("socket_id").toString(); }
    void send(const QString& event, const QJsonObject& data) {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"event", event}, {"data", data}}).toJson()));
    }
};

}  // namespace

class TestDevserverRealtime : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;

    QUrl appUrl(const QString& key) const {
        QUrl url = server.realtimeBase();
        url.setPath(QStringLiteral("/app/") + key);
        url.setQuery(QStringLiteral("protocol=7&client=tavirelo-qt&version=1.0"));
        return url;
    }
    // Signs in as the free user with newly minted tokens on each call, so the channel decides
    // between 200 and 403. The socket id is passed on as given, so a test can name a socket other
    // than its own.
    HttpResult authorize(const QString& socketId, const QString& channel, bool asForm = false) {
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/pusher/auth"));
        request.setRawHeader("Authorization",
                             "Bearer " + server.mintTokens(DevServer::freeUserId).value("accessToken").toString().toLatin1());
        if (asForm) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QUrlQuery form;
            form.addQueryItem("socket_id", socketId);
            form.addQueryItem("channel_name", channel);
            return sendAndWait(net, request, "POST", form.toString(QUrl::FullyEncoded).toLatin1());
        }
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body{{"socket_id", socketId}, {"channel_name", channel}};
        return sendAndWait(net, request, "POST", QJsonDocument(body).toJson());
    }
    // A peer subscribed to the free user's channel.
    std::unique_ptr<Peer> subscribedPeer() {
        auto peer = std::make_unique<Peer>(appUrl(kKey));
        // A null result means the connection or the subscription didn't come about in time, so
        // callers check the pointer before using it.
        if (!peer->waitForEvent("pusher:connection_established")) return nullptr;
        const HttpResult auth = authorize(peer->socketId(), kOwnChannel);
        peer->send("pusher:subscribe", {{"auth", auth.json().value("auth")}, {"channel", kOwnChannel}});
        // The move is needed: the conditional builds a new unique_ptr from its operands, and a
        // named one can't be copied.
        return peer->waitForEvent("pusher_internal:subscription_succeeded") ? std::move(peer) : nullptr;
    }
    HttpResult api(const QString& token, const QString& path, const QJsonObject& body) {
        QNetworkRequest request = server.request(path);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return sendAndWait(net, request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // Moves the service's clock, not this process's, so its time-outs are reached without waiting.
    // A failed QCOMPARE here marks the test failed but returns from this helper only; the caller
    // goes on.
    void advanceClock(int seconds) {
        QCOMPARE(server.admin("POST", "/__admin/clock", {{"advanceSec", seconds}}).status, 200);
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }

    void aSignedSubscriptionSucceedsAndAPublishedEventArrives() {
        Peer peer(appUrl(kKey));
        QVERIFY(peer.waitForEvent("pusher:connection_established"));
        QCOMPARE(peer.frames.first().value("data").toObject().value("activity_timeout").toInt(), 120);
        const HttpResult auth = authorize(peer.socketId(), kOwnChannel);
        QCOMPARE(auth.status, 200);
        peer.send("pusher:subscribe", {{"auth", auth.json().value("auth")}, {"channel", kOwnChannel}});
        QVERIFY(peer.waitForEvent("pusher_internal:subscription_succeeded"));
        QCOMPARE(peer.frames.last().value("channel").toString(), kOwnChannel);

        const QJsonObject published = server.realtimeAdmin("publish", {{"userId", DevServer::freeUserId},
                                                                        {"event", "movie-updated"},
                                                                        {"data", QJsonObject{{"movieId", "m1"}}}});
        QCOMPARE(published.value("delivered").toInt(), 1);
        QVERIFY(peer.waitForEvent("movie-updated"));
        QCOMPARE(peer.frames.last().value("data").toObject().value("movieId").toString(), "m1");

        peer.send("pusher:ping", {});
        QVERIFY(peer.waitForEvent("pusher:pong"));
    }

    void theAuthorisationTakesJsonAndForms_data() {
        QTest::addColumn<bool>("asForm");
        QTest::newRow("json") << false;
        QTest::newRow("form") << true;
    }
    void theAuthorisationTakesJsonAndForms() {
        QFETCH(bool, asForm);
        Peer peer(appUrl(kKey));
        QVERIFY(peer.waitForEvent("pusher:connection_established"));
        const HttpResult auth = authorize(peer.socketId(), kOwnChannel, asForm);
        QCOMPARE(auth.status, 200);
        peer.send("pusher:subscribe", {{"auth", auth.json().value("auth")}, {"channel", kOwnChannel}});
        QVERIFY(peer.waitForEvent("pusher_internal:subscription_succeeded"));
        // Asked for in the same encoding: the 403 shows that the channel name is read from a form
        // as well as from JSON.
        const QString otherChannel = QStringLiteral("private-user-") + QLatin1String(DevServer::vipUserId);
        QCOMPARE(authorize(peer.socketId(), otherChannel, asForm).status, 403);
    }

    // A silent socket is pinged after the activity timeout; a pong keeps it, silence past the pong wait ends it.
    void aSilentSocketIsPingedAndThenClosed() {
        Peer peer(appUrl(kKey));
        QVERIFY(peer.waitForEvent("pusher:connection_established"));
        advanceClock(119);
        // The signature is refused on purpose: even a refused message counts as activity and
        // starts the silence anew. Waiting for the answer makes sure the service has handled it
        // before the clock moves again.
        peer.send("pusher:subscribe", {{"auth", "khong-hop-le"}, {"channel", kOwnChannel}});  // activity
        QVERIFY(peer.waitForEvent("pusher:subscription_error"));
        advanceClock(119);
        // By now 238 seconds have passed since connecting, yet 119 since the last message, so no
        // ping is due before 120. A step of zero moves nothing; its round trip runs the event loop
        // once more and gives an early ping a chance to show.
        advanceClock(0);
        QVERIFY(!peer.events().contains("pusher:ping"));
        advanceClock(1);
        QVERIFY(peer.waitForEvent("pusher:ping"));
        peer.send("pusher:pong", {});
        QTRY_COMPARE(server.realtimeStatus().value("sockets").toArray().size(), 1);
        // The same 30 seconds that close the socket further down change nothing here, because the
        // pong was received.
        advanceClock(30);
        QCOMPARE(peer.socket.state(), QAbstractSocket::ConnectedState);

        // Counted against the number so far, because the newest frame may still be the earlier
        // ping, which waitForEvent would accept.
        const qsizetype pings = peer.events().count("pusher:ping");
        advanceClock(120);
        QTRY_COMPARE(peer.events().count("pusher:ping"), pings + 1);
        advanceClock(30);
        QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(int(peer.socket.closeCode()), 4201);
    }

    void pingsGoUnansweredWhileTheServiceIsMuted() {
        auto peer = subscribedPeer();
        QVERIFY(peer);
        server.realtimeAdmin("pongs", {{"answer", false}});
        peer->send("pusher:ping", {});
        // The published event serves as a marker: frames arrive in the order they were sent, so a
        // pong to the ping above would be in the list before it.
        server.realtimeAdmin("publish", {{"userId", DevServer::freeUserId}, {"event", "movie-updated"},
                                         {"data", QJsonObject{{"movieId", "dau"}}}});
        QVERIFY(peer->waitForEvent("movie-updated"));
        // The switch belongs to the shared service, so it has to be turned back on for later tests
        // too.
        server.realtimeAdmin("pongs", {{"answer", true}});
        peer->send("pusher:ping", {});
        QVERIFY(peer->waitForEvent("pusher:pong"));
        QCOMPARE(peer->events().count("pusher:pong"), 1);
    }

    // A second device of the account takes the stream over: the first is told, by name, on the channel.
    void aTakeOverIsPushedNamingTheStoppedDevice() {
        auto peer = subscribedPeer();
        QVERIFY(peer);
        // Two devices of one account; mintTokens gives each a deviceRowId, the id that the pushed
        // event uses instead of the deviceId sent here.
        const QJsonObject first = server.mintTokens(DevServer::freeUserId, {{"deviceId", "may-tinh"}});
        const QJsonObject second = server.mintTokens(DevServer::freeUserId, {{"deviceId", "tivi"}, {"deviceType", "tv"}});
        const QString alias = sendAndWait(net, server.request("/api/v1/home")).json()["popular"][0]["alias"].toString();
        const QString episodeId = sendAndWait(net, server.request("/api/v1/movies/" + alias)).json()["episodes"][0]["id"].toString();
        const QJsonObject play{{"episodeId", episodeId}, {"caps", QJsonObject{{"hdr", false}}}};
        QCOMPARE(api(first["accessToken"].toString(), "/api/v1/play", play).status, 200);
        // The first device holds the stream, so the second is refused. The refusal by itself
        // pushes nothing; the take-over call does.
        QCOMPARE(api(second["accessToken"].toString(), "/api/v1/play", play).errorCode(), "TOO_MANY_STREAMS");
        QVERIFY(!peer->events().contains("play-taken-over"));

        QCOMPARE(api(second["accessToken"].toString(), "/api/v1/play/take-over", {{"episodeId", episodeId}}).status, 200);
        QVERIFY(peer->waitForEvent("play-taken-over"));
        const QJsonObject data = peer->frames.last().value("data").toObject();
        QCOMPARE(data.value("stoppedDeviceRowId").toString(), first["deviceRowId"].toString());
        QCOMPARE(data.value("byDeviceRowId").toString(), second["deviceRowId"].toString());
        QVERIFY(QDateTime::fromString(data.value("timestamp").toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(peer->frames.last().value("channel").toString(), kOwnChannel);
    }

    // A notification added for the user (a reply to their comment, their order paid) is pushed as a notice
    // that names what the poll then gives.
    void anAddedNotificationIsPushedAsANotice() {
        auto peer = subscribedPeer();
        QVERIFY(peer);
        const QString mine = server.mintTokens(DevServer::freeUserId).value("accessToken").toString();
        const QString alias = sendAndWait(net, server.request("/api/v1/home")).json()["popular"][0]["alias"].toString();
        const QString titleId = sendAndWait(net, server.request("/api/v1/movies/" + alias)).json()["id"].toString();
        const QString root = api(mine, "/api/v1/comments", {{"movieId", titleId}, {"content", "Tập này hay quá"}}).json()["id"].toString();
        QVERIFY(!root.isEmpty());
        // The reply has to come from another user: the peer listens on the channel of the root
        // comment's author, who is the one to be told.
        const QString theirs = server.mintTokens(DevServer::vipUserId).value("accessToken").toString();
        const QString reply =
            api(theirs, "/api/v1/comments", {{"movieId", titleId}, {"parentId", root}, {"content", "Đồng ý!"}}).json()["id"].toString();
        QVERIFY(peer->waitForEvent("account-notice"));
        QJsonObject data = peer->frames.last().value("data").toObject();
        QCOMPARE(data.value("kind").toString(), "comment_reply");
        QCOMPARE(data.value("movieId").toString(), titleId);
        QCOMPARE(data.value("commentId").toString(), reply);
        QCOMPARE(data.value("parentId").toString(), root);
        QNetworkRequest list = server.request("/api/v1/notifications");
        list.setRawHeader("Authorization", "Bearer " + mine.toUtf8());
        // The list has the newest notification first, and its id equals that of the notice.
        QCOMPARE(sendAndWait(net, list).json()["items"][0]["id"].toString(), data.value("id").toString());

        const QString order = api(mine, "/api/v1/payments/create", {{"months", 1}}).json()["orderCode"].toString();
        QCOMPARE(server.admin("POST", "/__admin/orders", {{"orderCode", order}, {"status", "PAID"}}).status, 200);
        // The newest frame is already an account-notice, from the reply, so the test waits for the
        // count to reach two.
        QTRY_COMPARE(peer->events().count("account-notice"), 2);
        data = peer->frames.last().value("data").toObject();
        QCOMPARE(data.value("kind").toString(), "order_approved");
        QVERIFY(!data.value("message").toString().isEmpty());
    }

    void anotherUsersChannelIsNotSigned() {
        const HttpResult auth = authorize("1234.5678", QStringLiteral("private-user-") + QLatin1String(DevServer::vipUserId));
        QCOMPARE(auth.status, 403);
        QCOMPARE(auth.errorCode(), "FORBIDDEN");
    }

    void aForgedSignatureIsRefused() {
        Peer peer(appUrl(kKey));
        QVERIFY(peer.waitForEvent("pusher:connection_established"));
        // A genuine signature for the right channel, but made for socket id 1.2 instead of this
        // peer's: a signature is bound to its socket.
        const QString signedForAnotherSocket = authorize("1.2", kOwnChannel).json().value("auth").toString();
        peer.send("pusher:subscribe", {{"auth", signedForAnotherSocket}, {"channel", kOwnChannel}});
        QVERIFY(peer.waitForEvent("pusher:subscription_error"));
        // This one has the right shape, the known key, a colon and 64 digits, so it is the digits
        // themselves that are refused.
        peer.send("pusher:subscribe", {{"auth", kKey + ":" + QString(64, '0')}, {"channel", kOwnChannel}});
        // The connection frame and two errors make three; waitForEvent would be content with the
        // first error.
        QTRY_COMPARE(peer.frames.size(), 3);
        QCOMPARE(peer.frames.last().value("event").toString(), "pusher:subscription_error");
    }

    void anUnknownKeyIsAnError() {
        Peer peer(appUrl("khoa-la"));
        QVERIFY(peer.waitForEvent("pusher:error"));
        QCOMPARE(peer.frames.last().value("data").toObject().value("code").toInt(), 4001);
        // The error frame comes first and the close follows, so a client can read the reason
        // before it loses the socket.
        QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_GUILESS_MAIN(TestDevserverRealtime)
#include "tst_devserver_realtime.moc"
