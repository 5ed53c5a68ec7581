// The stand-in's realtime service spoken to by a bare WebSocket: the handshake, subscriptions signed
// through POST /api/v1/pusher/auth, and the refusals: another user's channel, a forged signature, an
// unknown application key.

#include "devserver.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>
#include <QtWebSockets/QWebSocket>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

namespace {

const QString kKey = QStringLiteral("8f3c1a7d2e9b4c6f0a15");
const QString kOwnChannel = QStringLiteral("private-user-") + QLatin1String(DevServer::freeUserId);

// A socket that keeps every frame it got as a JSON object, its "data" text decoded.
struct Peer {
    QWebSocket socket;
    QList<QJsonObject> frames;

    explicit Peer(const QUrl& url) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            const QJsonValue data = frame.value("data");
            if (data.isString()) frame.insert("data", QJsonDocument::fromJson(data.toString().toUtf8()).object());
            frames.append(frame);
        });
        socket.open(url);
    }
    bool waitForEvent(const QString& event) {
        return QTest::qWaitFor([&] { return !frames.isEmpty() && frames.last().value("event").toString() == event; }, 10000);
    }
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
    HttpResult authorize(const QString& socketId, const QString& channel) {
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/pusher/auth"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization",
                             "Bearer " + server.mintTokens(DevServer::freeUserId).value("accessToken").toString().toLatin1());
        const QJsonObject body{{"socket_id", socketId}, {"channel_name", channel}};
        return sendAndWait(net, request, "POST", QJsonDocument(body).toJson());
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

    void anotherUsersChannelIsNotSigned() {
        const HttpResult auth = authorize("1234.5678", QStringLiteral("private-user-") + QLatin1String(DevServer::vipUserId));
        QCOMPARE(auth.status, 403);
        QCOMPARE(auth.errorCode(), "FORBIDDEN");
    }

    void aForgedSignatureIsRefused() {
        Peer peer(appUrl(kKey));
        QVERIFY(peer.waitForEvent("pusher:connection_established"));
        const QString signedForAnotherSocket = authorize("1.2", kOwnChannel).json().value("auth").toString();
        peer.send("pusher:subscribe", {{"auth", signedForAnotherSocket}, {"channel", kOwnChannel}});
        QVERIFY(peer.waitForEvent("pusher:subscription_error"));
        peer.send("pusher:subscribe", {{"auth", kKey + ":" + QString(64, '0')}, {"channel", kOwnChannel}});
        QTRY_COMPARE(peer.frames.size(), 3);
        QCOMPARE(peer.frames.last().value("event").toString(), "pusher:subscription_error");
    }

    void anUnknownKeyIsAnError() {
        Peer peer(appUrl("khoa-la"));
        QVERIFY(peer.waitForEvent("pusher:error"));
        QCOMPARE(peer.frames.last().value("data").toObject().value("code").toInt(), 4001);
        QTRY_COMPARE(peer.socket.state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_GUILESS_MAIN(TestDevserverRealtime)
#include "tst_devserver_realtime.moc"
