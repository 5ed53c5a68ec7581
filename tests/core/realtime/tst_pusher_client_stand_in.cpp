// The realtime client against the stand-in's realtime service over real sockets: the handshake and the
// channel authorisation through the API, published events, frames that must not count, refused
// authorisations, and a dropped socket. Timers run on a virtual clock, so nothing waits for a ping.

#include "core/network/api_exception.h"
#include "core/realtime/pusher_client.h"
#include "stand_in_api.h"
#include "stand_in_realtime.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::realtime;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;

// Drives the client through its states against a local server that each test steers with admin
// commands and faults. A `Rig` signs a viewer in, builds the client and records the events and
// states it reports; a test then starts the client, waits for a state and sends frames. To show
// that a frame had no effect, a test publishes a marker after it and waits for that, since frames
// on one connection arrive in order. Sockets and HTTP run in real time, while reconnect timers
// fire only when a test advances the virtual clock.
Q_DECLARE_METATYPE(tavirelo::realtime::PusherConnectionState)

namespace {

// The full path as the server sees it; request counts and faults are looked up by it, so it has to
// match what the API client finally sends.
const QString kAuthPath = u"/api/v1/pusher/auth"_s;

// The client is built from `stand`, `settings` and `clock`, so it is declared after them and
// destroyed before them. The slots capture `this`, so a rig must stay where it was built.
struct Rig {
    test::StandInApi stand;
    VirtualClock clock;
    PusherSettings settings = test::standInPusherSettings();
    std::unique_ptr<PusherClient> client;
    QList<RealtimeEvent> events;
    QList<PusherConnectionState> states;

    // Signs in first, so the authorisation request goes out as a known user. The client is
    // connected but not started: a test can still add faults, and `states` holds the very first
    // change after `start()`.
    Rig() {
        stand.signIn(DevServer::freeUserId);
        client = std::make_unique<PusherClient>(settings, QString::fromLatin1(DevServer::freeUserId),
                                                apiPusherAuthorizer(stand.api, settings),
                                                test::standInPusherOptions(stand.server, clock));
        QObject::connect(client.get(), &PusherClient::eventReceived, [this](const RealtimeEvent& e) { events.append(e); });
        QObject::connect(client.get(), &PusherClient::stateChanged, [this](PusherConnectionState s) { states.append(s); });
    }
    void publish(const QString& event, const QJsonObject& data) {
        stand.server.realtimeAdmin(u"publish"_s, {{"userId", DevServer::freeUserId}, {"event", event}, {"data", data}});
    }
    // Publishes a title update as a marker and waits for it: whatever was sent before has been read.
    bool heardMarker(const QString& id) {
        // Only the last event is compared, so the marker must be the newest one and its id must
        // differ from that of an event already there, or the wait would end at once.
        publish(u"movie-updated"_s, {{"movieId", id}});
        return QTest::qWaitFor([&] {
            return !events.isEmpty() && std::holds_alternative<MovieUpdatedEvent>(events.last()) &&
                   std::get<MovieUpdatedEvent>(events.last()).movieId == id;
        }, 10000);
    }
};

// A title update on a channel as the service frames it.
QString frameText(const QString& channel, const QJsonValue& data) {
    // `data` goes in as the JSON value given, not as text, which lets a test put a list where the
    // client expects an object.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"event", "movie-updated"}, {"channel", channel}, {"data", data}}).toJson(QJsonDocument::Compact));
}

}  // namespace

// Each test, and each data row, builds its own server and client, so request counts, connection
// counts and faults start from nothing.
class TestPusherClientStandIn : public QObject {
    Q_OBJECT

private slots:
    void subscribesThroughTheApiAndHearsEachEventOnce() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // Comparing the whole list also catches a state that is reported twice or skipped, which
        // the wait for the final state would miss.
        QCOMPARE(rig.states, (QList<PusherConnectionState>{PusherConnectionState::connecting, PusherConnectionState::connected,
                                                           PusherConnectionState::subscribed}));
        QCOMPARE(rig.stand.server.requestCount(kAuthPath, "POST"), 1);  // "/api/v1" added once by the API client
        QCOMPARE(rig.stand.server.lastRequestBody(kAuthPath, "POST").value("channel_name").toString(),
                 u"private-user-"_s + QString::fromLatin1(DevServer::freeUserId));

        rig.publish(u"play-taken-over"_s, {{"stoppedDeviceRowId", "row-1"}});
        QVERIFY(rig.heardMarker(u"m1"_s));
        // The take-over and the marker make two; a take-over delivered twice would make three.
        QCOMPARE(rig.events.size(), 2);
        QCOMPARE(std::get<PlayTakenOverEvent>(rig.events.first()).stoppedDeviceRowId, std::optional<QString>(u"row-1"_s));
    }

    // The binary row and the list row carry the viewer's own channel, and the first row a valid
    // update, so each of these frames is wrong in one respect only and a failure points at one
    // check.
    void framesThatAreNotTheChannelsEventsAreIgnored_data() {
        QTest::addColumn<QJsonObject>("frame");
        const QString own = u"private-user-"_s + QString::fromLatin1(DevServer::freeUserId);
        const QString other = u"private-user-"_s + QString::fromLatin1(DevServer::vipUserId);
        const QJsonObject update{{"movieId", "x"}};
        QTest::newRow("another channel") << QJsonObject{{"text", frameText(other, update)}};
        QTest::newRow("not JSON") << QJsonObject{{"text", "movie-updated"}};
        QTest::newRow("binary") << QJsonObject{{"binary", true}, {"text", frameText(own, update)}};
        QTest::newRow("data a list") << QJsonObject{{"text", frameText(own, QJsonArray{1})}};
    }
    void framesThatAreNotTheChannelsEventsAreIgnored() {
        QFETCH(QJsonObject, frame);
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // One delivery shows that the frame really went out to the client's socket; without this,
        // a frame that was never sent would pass as one that was ignored.
        QCOMPARE(rig.stand.server.realtimeAdmin(u"frame"_s, frame).value("delivered").toInt(), 1);
        QVERIFY(rig.heardMarker(u"m1"_s));
        // The single event is the marker, so the frame before it added none.
        QCOMPARE(rig.events.size(), 1);
        QCOMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // The count covers connections made so far, not those open now (the drop test reads 2
        // after one reconnect), so 1 means the client never left its first socket.
        QCOMPARE(rig.stand.server.realtimeStatus().value("connections").toInt(), 1);
    }

    // The two rows separate a refusal that may pass from a final one: an unusable answer ends in
    // `disconnected`, from where the client tries again, while the service's own `PUSH_DISABLED`
    // ends in `failed`.
    void refusedAuthorisations_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<PusherConnectionState>("state");
        QTest::newRow("empty auth retries") << QJsonObject{{"status", 200}, {"body", QJsonObject{{"auth", ""}}}}
                                            << PusherConnectionState::disconnected;
        QTest::newRow("push disabled fails")
            << QJsonObject{{"status", 403}, {"body", QJsonObject{{"error", QJsonObject{{"code", "PUSH_DISABLED"}, {"message", "Tắt"}}}}}}
            << PusherConnectionState::failed;
    }
    void refusedAuthorisations() {
        QFETCH(QJsonObject, fault);
        QFETCH(PusherConnectionState, state);
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        // The row gives only the answer; the path and the kind are the same for both rows. The
        // fault has to be in place before `start()`, because the authorisation follows the
        // handshake without further action by the test.
        fault.insert("path", kAuthPath);
        fault.insert("kind", "status");
        rig.stand.server.addFault(fault);
        rig.client->start();
        // The virtual clock stands still here, so no reconnect timer can fire and move the client
        // on while the state is compared.
        QTRY_COMPARE(rig.client->state(), state);
        QTRY_VERIFY(rig.stand.server.realtimeStatus().value("sockets").toArray().isEmpty());  // closed
        // `connected` is reported only once the authorisation has been granted, so a refused one
        // must leave no trace of it, even though the socket itself was open.
        QVERIFY(!rig.states.contains(PusherConnectionState::connected));
    }

    // Calls the authoriser directly, without a client or a socket, so the exception itself can be
    // examined.
    void anEmptyAuthIsABadResponse() {
        test::StandInApi stand;
        QVERIFY2(stand.server.isRunning(), qPrintable(stand.server.errorString()));
        stand.signIn(DevServer::freeUserId);
        stand.server.addFault({{"path", kAuthPath}, {"kind", "status"}, {"status", 200}, {"body", QJsonObject{{"auth", ""}}}});
        const PusherAuthorizer authorize = apiPusherAuthorizer(stand.api, test::standInPusherSettings());
        const auto error = test::failureOf<network::ApiException>(authorize(u"1.2"_s, u"private-user-x"_s));
        QCOMPARE(error.code(), u"BAD_RESPONSE"_s);
        QCOMPARE(error.message(), u"Phản hồi xác thực kênh không hợp lệ."_s);
        // The HTTP answer was a 200, so the error carries no status code: the body was at fault,
        // not the request.
        QCOMPARE(error.statusCode(), std::nullopt);

        PusherSettings elsewhere = test::standInPusherSettings();
        elsewhere.authPath = u"/pusher/auth"_s;  // without "/api/v1": used as it is
        // The faulty answer is removed first, so that the second request gets the service's own
        // one. It names the signed-in viewer's channel, unlike the made-up one above.
        stand.server.clearFaults();
        QVERIFY(!test::waitForTask(apiPusherAuthorizer(stand.api, elsewhere)(u"1.2"_s, u"private-user-"_s + DevServer::freeUserId)).isEmpty());
    }

    // A service that confirms and drops again at once is asked again after a growing wait, not every second.
    void aDroppedSocketAndAServiceErrorAreHandled() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        rig.stand.server.realtimeAdmin(u"drop"_s);
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::disconnected);
        // The reconnect is waiting on the virtual clock, so its delay can be read exactly instead
        // of being measured.
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(std::chrono::seconds(1)));
        rig.clock.advance(std::chrono::seconds(1));
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        QCOMPARE(rig.stand.server.realtimeStatus().value("connections").toInt(), 2);
        rig.stand.server.realtimeAdmin(u"drop"_s);
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::disconnected);
        // Being subscribed in between did not reset the wait, because no virtual time passed on
        // that connection: the first drop gives 1 s, the second 2 s.
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(std::chrono::seconds(2)));
        rig.clock.advance(std::chrono::seconds(2));
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);

        // Unlike a drop, this service error is final: the client closes its socket and goes to
        // `failed`.
        rig.stand.server.realtimeAdmin(u"error"_s, {{"code", 4001}, {"message", "App key not in this cluster"}});
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::failed);
        QTRY_VERIFY(rig.stand.server.realtimeStatus().value("sockets").toArray().isEmpty());
        // With no timer left, neither a reconnect nor a ping can bring the client back later.
        QCOMPARE(rig.clock.activeTimers(), 0);
    }

    // A code no whole number of the program holds is an unknown code: a reconnect after the back-off.
    void anErrorCodeOutOfRangeIsUnknown() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // 1e12 is far above 2,147,483,647, the largest 32-bit `int`, and converting such a double
        // to `int` is undefined in C++. The client must not take it for a final code such as 4001
        // above.
        rig.stand.server.realtimeAdmin(u"error"_s, {{"code", 1e12}, {"message", "?"}});
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::disconnected);
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(std::chrono::seconds(1)));
    }

    // "connection_established" sent again and again on one connection: one POST to the authorisation.
    void aRepeatedConnectionEstablishedIsAuthorisedOnce() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // `data` is a string that itself holds JSON. Its timeout of 1 s differs from the one in
        // force, so a repeat that was taken over would show in `activityTimeout()`.
        const QString again = QString::fromUtf8(QJsonDocument(QJsonObject{
            {"event", "pusher:connection_established"}, {"data", R"({"socket_id":"123.456","activity_timeout":1})"}})
                                                    .toJson(QJsonDocument::Compact));
        for (int i = 0; i < 200; ++i) rig.stand.server.realtimeAdmin(u"frame"_s, {{"text", again}});
        // The marker comes after all 200 frames, so the counts below are read when the client has
        // gone through every one of them.
        QVERIFY(rig.heardMarker(u"m1"_s));
        QCOMPARE(rig.stand.server.requestCount(kAuthPath, "POST"), 1);
        QCOMPARE(rig.client->activityTimeout(), std::chrono::seconds(120));
        QCOMPARE(rig.client->state(), PusherConnectionState::subscribed);
    }

    // A confirmation that answers no subscription of this socket, and an event after it, count for nothing.
    void aSubscriptionNeverSentIsNotConfirmed() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        // The delay runs on the server in real time and applies once. It opens a window of 1.5 s
        // in which the socket is up but no subscription has been sent.
        rig.stand.server.addFault({{"path", kAuthPath}, {"kind", "delay"}, {"delayMs", 1500}, {"times", 1}});
        rig.client->start();
        // The request is counted when it arrives, not when it is answered, which is how the test
        // knows that the window is open.
        QTRY_COMPARE(rig.stand.server.requestCount(kAuthPath, "POST"), 1);  // the authorisation is held
        const QString own = u"private-user-"_s + QString::fromLatin1(DevServer::freeUserId);
        const QString succeeded = QString::fromUtf8(QJsonDocument(QJsonObject{
            {"event", "pusher_internal:subscription_succeeded"}, {"channel", own}, {"data", "{}"}})
                                                        .toJson(QJsonDocument::Compact));
        rig.stand.server.realtimeAdmin(u"frame"_s, {{"text", succeeded}});
        rig.stand.server.realtimeAdmin(u"frame"_s, {{"text", frameText(own, QJsonObject{{"movieId", "injected"}})}});
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // A confirmation accepted too early would put `subscribed` before `connected` or add a
        // second one, so the exact order is compared.
        QCOMPARE(rig.states, (QList<PusherConnectionState>{PusherConnectionState::connecting, PusherConnectionState::connected,
                                                           PusherConnectionState::subscribed}));
        QVERIFY(rig.heardMarker(u"m1"_s));
        QCOMPARE(rig.events.size(), 1);
    }

    // The socket refuses a frame over its limit as it comes: the connection ends and comes back later.
    void aFrameOverTheLimitEndsTheConnection() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        rig.client->start();
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        const QString own = u"private-user-"_s + QString::fromLatin1(DevServer::freeUserId);
        // `1 << 20` is 1,048,576 characters in the message alone, so with its JSON around it the
        // frame is larger than 1 MiB.
        rig.stand.server.realtimeAdmin(u"frame"_s, {{"text", frameText(own, QJsonObject{{"movieId", "x"}, {"message", QString(1 << 20, u'a')}})}});
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::disconnected);
        QVERIFY(rig.events.isEmpty());
        // The first back-off is 1 s, as after a drop. The marker then shows that the new
        // connection delivers events again.
        rig.clock.advance(std::chrono::seconds(1));
        QTRY_COMPARE(rig.client->state(), PusherConnectionState::subscribed);
        QVERIFY(rig.heardMarker(u"m1"_s));
        QCOMPARE(rig.events.size(), 1);
    }
};

// Sockets, requests and the waits need an event loop but no window, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestPusherClientStandIn)
#include "tst_pusher_client_stand_in.moc"
