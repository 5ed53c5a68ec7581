// The realtime client's rules over a scripted socket on a virtual clock: the back-off, the service's errors,
// the keep-alive, stale sockets, and which frames count as events. Against the stand-in's real sockets in
// tst_pusher_client_stand_in.

#include "core/network/api_exception.h"
#include "core/realtime/pusher_client.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::realtime;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using tavirelo::test::waitForTask;

// Lets the state be a column in refusedAuthorisation_data.
Q_DECLARE_METATYPE(tavirelo::realtime::PusherConnectionState)

namespace {

const PusherSettings settings{u"khoa"_s, u"ap1"_s, u"private-user-"_s, u"/api/v1/pusher/auth"_s};
// The channel is the prefix from the settings followed by the user id u1 that the rig passes to
// the client.
const QString channel = u"private-user-u1"_s;

// What a socket sent and how it was closed; it outlives the socket, which the client deletes.
struct SocketLog {
    QList<QJsonObject> sent;
    std::optional<quint16> closedWith;

    // Gives the event names in sending order; a frame without a textual event shows up as an empty
    // string, so it is not lost from the count.
    QStringList sentEvents() const {
        QStringList events;
        for (const QJsonObject& frame : sent) events.append(frame.value(u"event").toString());
        return events;
    }
};

// Stands between test and client. What the client sends or closes goes into the shared log, and
// what the test wants the client to hear is emitted as a signal at the moment of the call, so no
// event loop is needed.
class ScriptedSocket : public RealtimeSocket {
public:
    explicit ScriptedSocket(std::shared_ptr<SocketLog> log) : log_(std::move(log)) {}
    // Frames are parsed on arrival so that tests compare objects and not key order; text that is
    // no JSON object is logged as an empty one.
    void sendText(const QString& frame) override { log_->sent.append(QJsonDocument::fromJson(frame.toUtf8()).object()); }
    // Closing notes the code and finishes at once. It does not emit ended(), so a test that wants
    // the line to drop calls end() itself.
    QCoro::Task<> close(quint16 code) override {
        log_->closedWith = code;
        co_return;
    }
    void receive(const QString& frame) { emit textReceived(frame); }
    void receive(const QJsonObject& frame) { receive(QString::fromUtf8(QJsonDocument(frame).toJson())); }
    void end() { emit ended(); }

private:
    std::shared_ptr<SocketLog> log_;
};

// Builds the first frame of a connection. The data is JSON text inside the JSON frame, which is
// how the Pusher protocol sends it. Leaving out the argument leaves out activity_timeout
// altogether, which is different from sending a null.
QJsonObject established(const QJsonValue& activityTimeout = QJsonValue::Undefined) {
    QJsonObject data{{"socket_id", "123.456"}};
    if (!activityTimeout.isUndefined()) data.insert("activity_timeout", activityTimeout);
    return {{"event", "pusher:connection_established"}, {"data", QString::fromUtf8(QJsonDocument(data).toJson())}};
}

QJsonObject channelFrame(const QString& event, const QJsonValue& data, const QString& on = channel) {
    return {{"event", event}, {"channel", on}, {"data", data}};
}

// A client whose connector hands out scripted sockets (or fails while `refuse` is set, or holds the opening
// until the clock passes `openDelay`), recording when each attempt began.
struct Rig {
    // Declared before the client, so it is destroyed after it; the client holds a pointer to this
    // clock for its timers. The lists that the signal handlers fill outlive the client for the
    // same reason.
    VirtualClock clock;
    // Turns null when the client deletes the socket, which lets a test check that this happened.
    QPointer<ScriptedSocket> current;  // owned by the client
    QList<std::shared_ptr<SocketLog>> logs;  // one a socket, in order
    QList<qint64> attemptsAtMs;
    bool refuse = false;
    std::chrono::milliseconds openDelay{0};
    // Replaceable by a test even after the rig is built, because the client's callback looks it up
    // on each call.
    std::function<QCoro::Task<QString>()> authorize = []() -> QCoro::Task<QString> { co_return u"khoa:chu-ky"_s; };
    QList<RealtimeEvent> events;
    QList<PusherConnectionState> states;
    std::unique_ptr<PusherClient> client;

    Rig() {
        PusherClientOptions options;
        options.timers = &clock;
        options.connector = [this](QUrl) -> QCoro::Task<std::unique_ptr<RealtimeSocket>> {
            // Noted before the delay and the refusal, so failed attempts count too, while logs
            // gains an entry only for a socket that really opens.
            attemptsAtMs.append(clock.monotonicMs());
            // Without a delay nothing suspends here, so the socket is already in place when
            // start() returns and tests can use it on the next line.
            if (openDelay > 0ms) co_await sleep(clock, openDelay);
            if (refuse) throw Exception(u"connection refused"_s);
            logs.append(std::make_shared<SocketLog>());
            auto socket = std::make_unique<ScriptedSocket>(logs.last());
            current = socket.get();
            co_return socket;
        };
        client = std::make_unique<PusherClient>(settings, u"u1"_s,
                                                [this](QString, QString) { return authorize(); }, options);
        QObject::connect(client.get(), &PusherClient::eventReceived, [this](const RealtimeEvent& e) { events.append(e); });
        QObject::connect(client.get(), &PusherClient::stateChanged, [this](PusherConnectionState s) { states.append(s); });
    }
    // Null once the client has dropped the socket, so a test must move the clock to the next
    // attempt before using it again.
    ScriptedSocket* socket() { return current; }
    SocketLog& log() { return *logs.last(); }
    // Starts and takes the socket through to a confirmed subscription.
    void subscribe() {
        client->start();
        socket()->receive(established());
        // This confirmation counts only because the default authorisation finishes at once, so the
        // subscribe frame has already gone out in answer to the line before.
        socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
    }
    // Milliseconds between consecutive attempts.
    QList<qint64> gaps() const {
        QList<qint64> gaps;
        // Starts at the second attempt; fewer than two attempts give an empty list.
        for (qsizetype i = 1; i < attemptsAtMs.size(); ++i) gaps.append(attemptsAtMs[i] - attemptsAtMs[i - 1]);
        return gaps;
    }
};

}  // namespace

class TestPusherClient : public QObject {
    Q_OBJECT

private slots:
    void backOffGrowsToThirtySecondsAndStartsOverAfterASteadyConnection() {
        Rig rig;
        rig.refuse = true;
        rig.client->start();
        // The first attempt comes with start(), and each timer brings one more, so seven timers
        // make eight attempts and seven gaps.
        for (int i = 0; i < 7; ++i) QVERIFY(rig.clock.advanceToNextTimer());
        // The wait doubles from 1 s; after 16 s it would be 32 s, but 30 s is the ceiling.
        QCOMPARE(rig.gaps(), (QList<qint64>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));

        // A service that confirms and then closes at once keeps the long wait.
        rig.refuse = false;
        QVERIFY(rig.clock.advanceToNextTimer());
        rig.socket()->receive(established());
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        QCOMPARE(rig.client->state(), PusherConnectionState::subscribed);
        // One second short of the minute that counts as steady, so being subscribed is not enough
        // to reset the wait.
        rig.clock.advance(59s);
        rig.socket()->end();
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(30s));

        // A minute up: the next loss waits 1 s again.
        QVERIFY(rig.clock.advanceToNextTimer());
        rig.socket()->receive(established());
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        // Sixty seconds is also below the default activity timeout of 120 s, so no ping disturbs
        // the connection in the meantime.
        rig.clock.advance(60s);
        rig.socket()->end();
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(1s));
    }

    void statesFollowTheHandshake() {
        Rig rig;
        rig.client->start();
        QCOMPARE(rig.client->state(), PusherConnectionState::connecting);
        rig.socket()->receive(established());
        // The subscribe frame carries the signature that the rig's authorisation returned,
        // together with the channel.
        QCOMPARE(rig.log().sent.last(),
                 (QJsonObject{{"event", "pusher:subscribe"}, {"data", QJsonObject{{"auth", "khoa:chu-ky"}, {"channel", channel}}}}));
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        QCOMPARE(rig.states, (QList<PusherConnectionState>{PusherConnectionState::connecting, PusherConnectionState::connected,
                                                           PusherConnectionState::subscribed}));
        rig.client->start();  // running: nothing new
        // A second connection would show up as another attempt.
        QCOMPARE(rig.attemptsAtMs.size(), 1);
    }

    // Codes from 4000 to 4099 are final in the Pusher protocol, and the others lead to a retry.
    // 4099.9 is cut to 4099 and so still gives up. The rows that give up carry a wait of 0, which
    // the test does not read.
    void serviceErrors_data() {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("retryMs");
        QTest::newRow("4001 gives up") << QJsonValue(4001) << true << qint64(0);
        QTest::newRow("4100 waits the back-off") << QJsonValue(4100) << false << qint64(1000);
        QTest::newRow("4200 waits the back-off") << QJsonValue(4200) << false << qint64(1000);
        QTest::newRow("no code waits the back-off") << QJsonValue() << false << qint64(1000);
        QTest::newRow("4099.9 gives up") << QJsonValue(4099.9) << true << qint64(0);
        // Codes no int holds are unknown codes (their conversion was undefined).
        QTest::newRow("1e12 waits the back-off") << QJsonValue(1e12) << false << qint64(1000);
        QTest::newRow("-1e12 waits the back-off") << QJsonValue(-1e12) << false << qint64(1000);
        // This is 4294967296 + 4001: cut down to 32 bits it would turn into 4001 and wrongly end
        // the retries.
        QTest::newRow("2^32 + 4001 waits the back-off") << QJsonValue(4294971297.0) << false << qint64(1000);
    }
    void serviceErrors() {
        QFETCH(QJsonValue, code);
        QFETCH(bool, fails);
        QFETCH(qint64, retryMs);
        Rig rig;
        rig.subscribe();
        QJsonObject data{{"message", "lỗi"}};
        // The row with a null code tests an error that has no code at all, so the key is left out.
        if (!code.isNull()) data.insert("code", code);
        rig.socket()->receive(QJsonObject{{"event", "pusher:error"}, {"data", data}});
        QCOMPARE(rig.log().closedWith, std::optional<quint16>(1000));
        if (fails) {
            QCOMPARE(rig.client->state(), PusherConnectionState::failed);
            // Giving up must leave no timer behind, neither for a retry nor for the keep-alive.
            QCOMPARE(rig.clock.nextDueIn(), std::nullopt);
            return;
        }
        QCOMPARE(rig.client->state(), PusherConnectionState::disconnected);
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(retryMs));
        // At 999 ms there is still only the first attempt; the last millisecond brings the second.
        rig.clock.advance(std::chrono::milliseconds(retryMs - 1));
        QCOMPARE(rig.attemptsAtMs.size(), 1);
        rig.clock.advance(1ms);
        QCOMPARE(rig.attemptsAtMs.size(), 2);
    }

    // The first two codes are firm refusals that asking again would not change, so the client
    // stops for good. A bad answer may be passing, so it leads to the disconnected state and a
    // retry.
    void refusedAuthorisation_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<PusherConnectionState>("state");
        QTest::newRow("push disabled") << u"PUSH_DISABLED"_s << PusherConnectionState::failed;
        QTest::newRow("forbidden") << u"FORBIDDEN"_s << PusherConnectionState::failed;
        QTest::newRow("bad answer retries") << u"BAD_RESPONSE"_s << PusherConnectionState::disconnected;
    }
    void refusedAuthorisation() {
        QFETCH(QString, code);
        QFETCH(PusherConnectionState, state);
        Rig rig;
        rig.authorize = [code]() -> QCoro::Task<QString> {
            throw network::ApiException(code, u"Không được."_s);
            // Not reached, but it makes the lambda a coroutine, so the exception travels through
            // the task that the client awaits.
            co_return QString();
        };
        rig.client->start();
        rig.socket()->receive(established());
        QCOMPARE(rig.client->state(), state);
        QCOMPARE(rig.log().closedWith, std::optional<quint16>(1000));
    }

    // Valid values are cut to whole seconds and capped at an hour. A value that is not a number,
    // or comes out as 0 or less, leaves the default of 120 s; 0.5 is such a case, since it is cut
    // to 0.
    void activityTimeout_data() {
        QTest::addColumn<QJsonValue>("given");
        QTest::addColumn<int>("seconds");
        QTest::newRow("60") << QJsonValue(60) << 60;
        QTest::newRow("60.9 truncated") << QJsonValue(60.9) << 60;
        QTest::newRow("0 kept") << QJsonValue(0) << 120;
        QTest::newRow("negative kept") << QJsonValue(-5) << 120;
        QTest::newRow("text kept") << QJsonValue(u"x"_s) << 120;
        QTest::newRow("0.5 kept") << QJsonValue(0.5) << 120;
        QTest::newRow("two hours capped") << QJsonValue(7200) << 3600;
    }
    void activityTimeout() {
        QFETCH(QJsonValue, given);
        QFETCH(int, seconds);
        Rig rig;
        rig.client->start();
        rig.socket()->receive(established(given));
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        // Stops one millisecond early to show that the ping is not sent too soon.
        rig.clock.advance(std::chrono::seconds(seconds) - 1ms);
        QVERIFY(!rig.log().sentEvents().contains(u"pusher:ping"_s));
        rig.clock.advance(1ms);
        QCOMPARE(rig.log().sentEvents().last(), u"pusher:ping"_s);

        // The value holds for the next connection too.
        rig.socket()->end();
        rig.clock.advance(1s);
        // This frame names no timeout, so a ping at the same moment as before can only come from
        // the remembered value. No subscription is confirmed this time, so the keep-alive does not
        // depend on one.
        rig.socket()->receive(established());
        rig.clock.advance(std::chrono::seconds(seconds));
        // Makes sure that log() below is the second socket's, because the first one's log ends in
        // a ping as well.
        QCOMPARE(rig.logs.size(), 2);
        QCOMPARE(rig.log().sentEvents().last(), u"pusher:ping"_s);
    }

    void aPongKeepsTheLineAndNoPongReconnects() {
        Rig rig;
        rig.subscribe();
        rig.clock.advance(120s);
        // Answers the ping sent at 120 s, which ends the 30 s wait for a pong.
        rig.socket()->receive(QJsonObject{{"event", "pusher:pong"}, {"data", "{}"}});
        // Without the pong the client would have given up on the line at this moment.
        rig.clock.advance(30s);
        QCOMPARE(rig.client->state(), PusherConnectionState::subscribed);

        rig.clock.advance(90s);  // 120 s quiet again: a ping, and no pong for 30 s
        rig.clock.advance(30s);
        QCOMPARE(rig.client->state(), PusherConnectionState::disconnected);
        // The silent socket is closed by the client itself, not just left behind.
        QCOMPARE(rig.logs.first()->closedWith, std::optional<quint16>(1000));
        rig.clock.advance(1s);
        QCOMPARE(rig.attemptsAtMs.size(), 2);
    }

    void aServicePingIsAnswered() {
        Rig rig;
        rig.subscribe();
        rig.socket()->receive(QJsonObject{{"event", "pusher:ping"}, {"data", "{}"}});
        // The answer carries an empty object as its data, not the text that came with the ping.
        QCOMPARE(rig.log().sent.last(), (QJsonObject{{"event", "pusher:pong"}, {"data", QJsonObject()}}));
    }

    void aSocketOpeningAfterStopIsClosed() {
        Rig rig;
        // Keeps the opening under way while stop() runs, so the socket arrives when nobody wants
        // it any more.
        rig.openDelay = 5s;
        rig.client->start();
        // Finishes although the clock stands still, so stop() does not wait for the pending
        // opening.
        waitForTask(rig.client->stop());
        rig.clock.advance(5s);
        QCOMPARE(rig.logs.size(), 1);
        QCOMPARE(rig.log().closedWith, std::optional<quint16>(1000));
        // The late socket has to be deleted as well as closed, or it would linger unused.
        QVERIFY(!rig.current);
        QCOMPARE(rig.client->state(), PusherConnectionState::disconnected);
        QCOMPARE(rig.clock.activeTimers(), 0);
    }

    void subscriptionErrorReconnectsAfterTheBackOff() {
        Rig rig;
        rig.client->start();
        rig.socket()->receive(established());
        // A refused subscription ends the connection even though the socket itself is fine, and
        // the usual wait of 1 s follows.
        rig.socket()->receive(channelFrame(u"pusher:subscription_error"_s, QJsonObject{{"status", 401}}));
        QCOMPARE(rig.client->state(), PusherConnectionState::disconnected);
        QCOMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(1s));
    }

    // To count, a frame needs a known event name as text, the subscribed channel, data that is an
    // object or text holding one, and a subscription confirmed beforehand. The rows after the
    // first two each break one of these.
    void onlyEventsOfTheSubscribedChannelCount_data() {
        QTest::addColumn<QJsonObject>("frame");
        QTest::addColumn<bool>("subscribedFirst");
        QTest::addColumn<bool>("counts");
        const QJsonObject data{{"movieId", "m1"}};
        QTest::newRow("own channel") << channelFrame(u"movie-updated"_s, data) << true << true;
        QTest::newRow("data as text") << channelFrame(u"movie-updated"_s, u"{\"movieId\": \"m1\"}"_s) << true << true;
        QTest::newRow("before the subscription") << channelFrame(u"movie-updated"_s, data) << false << false;
        QTest::newRow("another channel") << channelFrame(u"movie-updated"_s, data, u"private-user-u2"_s) << true << false;
        QTest::newRow("no channel") << QJsonObject{{"event", "movie-updated"}, {"data", data}} << true << false;
        QTest::newRow("data a number") << channelFrame(u"movie-updated"_s, 5) << true << false;
        QTest::newRow("data text that is no JSON") << channelFrame(u"movie-updated"_s, u"{"_s) << true << false;
        QTest::newRow("event not text") << QJsonObject{{"event", 7}, {"channel", channel}, {"data", data}} << true << false;
        QTest::newRow("unknown event") << channelFrame(u"movie-deleted"_s, data) << true << false;
    }
    void onlyEventsOfTheSubscribedChannelCount() {
        QFETCH(QJsonObject, frame);
        QFETCH(bool, subscribedFirst);
        QFETCH(bool, counts);
        Rig rig;
        rig.client->start();
        rig.socket()->receive(established());
        if (subscribedFirst) rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        rig.socket()->receive(frame);
        QCOMPARE(rig.events.size(), counts ? 1 : 0);
        // A frame that does not count must leave the connection as it was, without an error or a
        // reconnect.
        QCOMPARE(rig.client->state(), subscribedFirst ? PusherConnectionState::subscribed : PusherConnectionState::connected);
    }

    void framesThatAreNoEventChangeNothing() {
        Rig rig;
        rig.subscribe();
        rig.socket()->receive(u"không phải JSON"_s);
        // Valid JSON, but an array has no event to read, so it is passed over just like broken
        // text.
        rig.socket()->receive(u"[1, 2]"_s);
        QVERIFY(rig.events.isEmpty());
        QCOMPARE(rig.client->state(), PusherConnectionState::subscribed);
    }

    // Each connection's socket id is authorised once, however often the service says it is established.
    void aRepeatedConnectionEstablishedIsAuthorisedOnce() {
        Rig rig;
        int asked = 0;
        rig.authorize = [&asked]() -> QCoro::Task<QString> {
            ++asked;
            co_return u"khoa:chu-ky"_s;
        };
        rig.client->start();
        // The first frame gives 60 s and the 199 repeats give 1 s. A client that acted on the
        // repeats would ask 200 times or end up with a timeout of 1 s.
        for (int i = 0; i < 200; ++i) rig.socket()->receive(established(i == 0 ? QJsonValue(60) : QJsonValue(1)));
        QCOMPARE(asked, 1);
        QCOMPARE(rig.log().sentEvents(), QStringList{u"pusher:subscribe"_s});
        // The repeats are ignored as a whole, their timeout included.
        QCOMPARE(rig.client->activityTimeout(), 60s);

        // A new connection has a new socket id, authorised anew.
        rig.socket()->end();
        rig.clock.advance(1s);
        rig.socket()->receive(established());
        QCOMPARE(asked, 2);
    }

    // "subscription_succeeded" counts only as the answer to the subscription this socket sent.
    void aSubscriptionNeverSentIsNotConfirmed_data() {
        QTest::addColumn<bool>("withSocketId");
        QTest::newRow("before the socket id") << false;
        QTest::newRow("while the authorisation runs") << true;
    }
    void aSubscriptionNeverSentIsNotConfirmed() {
        QFETCH(bool, withSocketId);
        Rig rig;
        rig.authorize = [&rig]() -> QCoro::Task<QString> {
            // Holds the signature back for five seconds of virtual time, which opens the gap that
            // the test needs.
            co_await sleep(rig.clock, 5s);
            co_return u"khoa:chu-ky"_s;
        };
        rig.client->start();
        if (withSocketId) rig.socket()->receive(established());
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        rig.socket()->receive(channelFrame(u"movie-updated"_s, QJsonObject{{"movieId", "m1"}}));
        QVERIFY(rig.events.isEmpty());
        // Receiving the socket id does not yet make the client connected; that comes once the
        // authorisation is through.
        QCOMPARE(rig.client->state(), PusherConnectionState::connecting);
        // In the other case the id arrives only now, so both rows have an authorisation running
        // from here on.
        if (!withSocketId) rig.socket()->receive(established());

        // The subscribe frame goes out now. The state becomes connected and not subscribed, so the
        // early confirmation was dropped and not saved for later.
        rig.clock.advance(5s);
        QCOMPARE(rig.client->state(), PusherConnectionState::connected);
        rig.socket()->receive(channelFrame(u"movie-updated"_s, QJsonObject{{"movieId", "m2"}}));
        QVERIFY(rig.events.isEmpty());
        // The same frame as before now answers a real subscription, so the event after it counts,
        // and m3 is the first and only one.
        rig.socket()->receive(channelFrame(u"pusher_internal:subscription_succeeded"_s, u"{}"_s));
        rig.socket()->receive(channelFrame(u"movie-updated"_s, QJsonObject{{"movieId", "m3"}}));
        QCOMPARE(rig.events.size(), 1);
        QCOMPARE(std::get<MovieUpdatedEvent>(rig.events.first()).movieId, u"m3"_s);
    }

    void aNewSocketIsHeardOnlyAfterItsOwnSubscription() {
        Rig rig;
        rig.subscribe();
        rig.socket()->end();
        rig.clock.advance(1s);
        QCOMPARE(rig.logs.size(), 2);
        rig.socket()->receive(established());
        // The second socket has sent its subscribe frame but has no confirmation yet. The one
        // given to the first socket must not carry over.
        rig.socket()->receive(channelFrame(u"movie-updated"_s, QJsonObject{{"movieId", "m1"}}));
        QVERIFY(rig.events.isEmpty());
        QCOMPARE(rig.client->state(), PusherConnectionState::connected);
    }

    void startAfterDisposeDoesNothing() {
        Rig rig;
        rig.subscribe();
        // A copy, since the rig's list goes on growing as the client changes state.
        QList<PusherConnectionState> before = rig.states;
        waitForTask(rig.client->dispose());
        QCOMPARE(rig.client->state(), PusherConnectionState::disconnected);
        // Disposal is final, unlike a lost connection, so no second attempt may follow.
        rig.client->start();
        QCOMPARE(rig.attemptsAtMs.size(), 1);
        QCOMPARE(rig.states.size(), before.size() + 1);  // disconnected, then nothing
    }

    void backOffTable() {
        QList<qint64> delays;
        // Attempts are counted from 1, so the wait is 2 to the power of attempt - 1 seconds,
        // capped at 30: attempt 5 waits 16 s and attempt 6 already 30 s.
        for (int attempt = 1; attempt <= 8; ++attempt) delays.append(defaultReconnectBackoff(attempt).count());
        QCOMPARE(delays, (QList<qint64>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    }

    void endpointNamesTheProtocolAndClient() {
        // The cluster goes into the host name and the key into the path. The channel prefix and
        // the authorisation path have no place in this address.
        QCOMPARE(defaultPusherEndpoint(settings).toString(),
                 u"wss://ws-ap1.pusher.com/app/khoa?protocol=7&client=tavirelo-qt&version=1.0"_s);
    }

};

// Runs with a core application only, since neither the client nor the scripted socket needs a
// screen.
QTEST_GUILESS_MAIN(TestPusherClient)
#include "tst_pusher_client.moc"
