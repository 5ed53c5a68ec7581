/*
 * Checks how the API client attaches, refreshes and gives up tokens, without a network or real
 * time. A Fixture joins the client to a token store in memory, a virtual clock and a scripted
 * transport, which holds each request as pending until the test answers or fails it. A typical
 * test signs in, starts a call, waits for a pending request, inspects it, answers it, and then
 * reads the call's result. The waiting step matters, since calls move on through the event loop
 * and a request may not be there yet when the call is made.
 */
#include "core/network/api_client.h"
#include "core/network/request_flags.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

using namespace tavirelo;
using namespace tavirelo::network;
using tavirelo::test::MemorySecureStore;
using tavirelo::test::ScriptedTransport;
using tavirelo::test::waitForTask;

namespace {

// The text is unlike the client's own messages, so a test can tell that the server's wording was
// passed on.
QJsonObject errorBody(const QString& code) {
    return {{"error", QJsonObject{{"code", code}, {"message", "Từ máy chủ"}}}};
}

// Members are built from top to bottom and destroyed in reverse. The store refers to *secure, the
// spy listens to the store and the client holds the address of the clock, so each stands below
// what it uses.
struct Fixture {
    VirtualClock clock;
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStore> store = std::make_shared<TokenStore>(*secure);
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    QSignalSpy signedOut{store.get(), &TokenStore::signedOut};
    std::unique_ptr<ApiClient> api;

    explicit Fixture(bool passive = false) {
        api = std::make_unique<ApiClient>([] { return QStringLiteral("https://api.test"); }, "device-1", store,
                                          "TAVIRELO/1.0.59 (linux; Linux 6.1)",
                                          ApiClientOptions{transport, passive, &clock, &clock});
    }

    // Gives a pair in the form the service sends it. The lifetime counts from the virtual clock:
    // the tests use 900 s for a token that is sent as it is, and 10 s for one so near its end that
    // it is refreshed first.
    QJsonObject pairJson(const QString& access, const QString& refresh, int expiresInSec = 900) {
        return TokenPair{access, refresh, clock.nowUtc().addSecs(expiresInSec), clock.nowUtc().addDays(30)}.toJson();
    }
    // Writes the pair straight into the store without any request. Called again in the middle of a
    // test, it stands for a session that was replaced while a request was under way.
    void signIn(int expiresInSec, const QString& access = "at_1", const QString& refresh = "rt_1") {
        waitForTask(store->save(*TokenPair::fromApi(pairJson(access, refresh, expiresInSec))));
    }
    // An answered request leaves the pending list and the others move up, so index 0 is the oldest
    // request still waiting. The index must exist, so wait for the request before asking.
    QByteArray bearerOf(qsizetype pendingIndex) const {
        return transport->pending.at(pendingIndex).request.headers.value("Authorization");
    }
    QString pathOf(qsizetype pendingIndex) const { return transport->pending.at(pendingIndex).request.url().path(); }
    // Handles outstanding events first, so a sign-out signal that is still queued is counted too.
    int reports() {
        QCoreApplication::processEvents();
        return int(signedOut.size());
    }
};

// The ApiException a finished call failed with.
template <typename T>
ApiException failureOf(QCoro::Task<T>& call) {
    // Waits with a time limit before taking the result, so a call that hangs ends the test with a
    // clear error.
    if (!QTest::qWaitFor([&] { return call.isReady(); })) throw std::runtime_error("call never ended");
    try {
        waitForTask(std::move(call));
    } catch (const ApiException& error) {
        return error;
    }
    throw std::runtime_error("call succeeded");
}

template <typename T>
T resultOf(QCoro::Task<T>& call) {
    // The same time limit as in failureOf(). If the call failed, its exception is thrown here and
    // fails the test.
    if (!QTest::qWaitFor([&] { return call.isReady(); })) throw std::runtime_error("call never ended");
    return waitForTask(std::move(call));
}

// Lets every coroutine that can move on do so.
void settle() {
    // One pass is not enough, because a coroutine that resumes may post further events for the
    // next one. Checks that nothing more was sent have no event to wait for, so they rely on this.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

}  // namespace

class TstAuthRefresh : public QObject {
    Q_OBJECT

private slots:
    void concurrentRequestsShareOneRefresh() {
        Fixture f;
        // With 10 s left the token counts as expiring, so each of the ten calls needs a refresh
        // before it can be sent.
        f.signIn(10);
        std::vector<QCoro::Task<QJsonObject>> calls;
        for (int i = 0; i < 10; ++i) calls.push_back(f.api->get("/me/history"));
        QVERIFY(f.transport->waitForPending(1));
        settle();
        // Still one request after every coroutine has had its chance: the other nine calls wait
        // for the same refresh.
        QCOMPARE(f.transport->pending.size(), 1);
        const HttpRequest refresh = f.transport->pending.first().request;
        QCOMPARE(refresh.url().toString(), QStringLiteral("https://api.test/api/v1/auth/refresh"));
        // The refresh proves itself with the refresh token in its body; the expiring access token
        // is not sent along.
        QVERIFY(!refresh.headers.contains("Authorization"));
        QCOMPARE(std::get<QJsonDocument>(refresh.body).object(),
                 (QJsonObject{{"refreshToken", "rt_1"}, {"deviceId", "device-1"}}));

        // Answering the refresh takes it off the pending list, so the ten calls it releases are at
        // index 0 to 9.
        f.transport->answerJson(0, 200, f.pairJson("at_2", "rt_2"));
        QVERIFY(f.transport->waitForPending(10));
        for (qsizetype i = 0; i < 10; ++i) {
            QCOMPARE(f.pathOf(i), QStringLiteral("/api/v1/me/history"));
            QCOMPARE(f.bearerOf(i), QByteArray("Bearer at_2"));
        }
        QCOMPARE(f.transport->countOf("/auth/refresh"), 1);
        // Only the calls that carry a token are counted; the refresh has ended and does not show.
        QCOMPARE(f.api->refresher().requestsInFlight(), 10);
        while (!f.transport->pending.isEmpty()) f.transport->answerJson(0, 200, {{"ok", true}});
        for (auto& call : calls) QCOMPARE(resultOf(call).value("ok"), QJsonValue(true));
        QCOMPARE(f.api->refresher().requestsInFlight(), 0);
        QCOMPARE(f.store->current()->refreshToken, QStringLiteral("rt_2"));
    }

    // The last column counts reads of the secure store. A pair that was just saved is held in
    // memory, so the signed-in rows read nothing; signed out, the store has to be asked once to
    // learn that there is no pair.
    void whoGetsAToken_data() {
        QTest::addColumn<ApiAuth>("auth");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("bearer");  // empty: none; "-": refused without sending
        QTest::addColumn<int>("storeReads");
        QTest::newRow("public") << ApiAuth::none << true << QByteArray() << 0;
        QTest::newRow("optional, signed in") << ApiAuth::optional << true << QByteArray("Bearer at_1") << 0;
        QTest::newRow("optional, signed out") << ApiAuth::optional << false << QByteArray() << 1;
        QTest::newRow("required, signed in") << ApiAuth::required << true << QByteArray("Bearer at_1") << 0;
        QTest::newRow("required, signed out") << ApiAuth::required << false << QByteArray("-") << 1;
    }
    void whoGetsAToken() {
        QFETCH(ApiAuth, auth);
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, bearer);
        QFETCH(int, storeReads);
        Fixture f;
        if (signedIn) f.signIn(900);
        auto call = f.api->get("/movies/hot", {}, auth);
        // A refused call never shows up as pending, so this branch reads the failure at once,
        // without waiting for a request.
        if (bearer == "-") {
            const ApiException error = failureOf(call);
            QCOMPARE(error.code(), QStringLiteral("UNAUTHORIZED"));
            QCOMPARE(error.statusCode(), std::optional(401));
            QCOMPARE(f.transport->requests.size(), 0);
        } else {
            QVERIFY(f.transport->waitForPending(1));
            QCOMPARE(f.bearerOf(0), bearer);
            // A request without a token does not depend on the session, so an exclusive operation
            // need not wait for it and it is not counted.
            QCOMPARE(f.api->refresher().requestsInFlight(), bearer.isEmpty() ? 0 : 1);
            f.transport->answerJson(0, 200, {});
            resultOf(call);
        }
        QCOMPARE(f.secure->reads, storeReads);
    }

    // The token still has 10 s to live, so losing the refresh to a time-out is no reason to fail
    // the call: it is sent with the old token and the service decides.
    void aRefreshLostToTheNetworkSendsTheOldToken() {
        Fixture f;
        f.signIn(10);
        auto call = f.api->get("/me");
        QVERIFY(f.transport->waitForPending(1));
        f.transport->fail(0, HttpFailure::Kind::ConnectTimeout);
        // The failed refresh has left the list, so the request now at index 0 is the call itself.
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.pathOf(0), QStringLiteral("/api/v1/me"));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_1"));
        f.transport->answerJson(0, 200, {});
        resultOf(call);
    }

    // Here the service has answered and refused the refresh token, unlike a time-out, so the pair
    // is of no more use: it is cleared, reported once as revoked, and the call fails with the
    // server's message.
    void aRejectedRefreshEndsTheSession() {
        Fixture f;
        f.signIn(10);
        auto call = f.api->get("/me");
        QVERIFY(f.transport->waitForPending(1));
        f.transport->answerJson(0, 401, errorBody("UNAUTHORIZED"));
        const ApiException error = failureOf(call);
        QCOMPARE(error.message(), QStringLiteral("Từ máy chủ"));
        QVERIFY(!f.store->current());
        QCOMPARE(f.reports(), 1);
        QCOMPARE(toString(f.signedOut.first().first().value<SignOutReason>()), toString(SignOutReason::revoked));
    }

    // The reason is stored as a number so that -1 can stand for a session that goes on. Clearing
    // needs a status and a code that fit together: TOKEN_EXPIRED with status 400 starts neither a
    // refresh nor a sign-out.
    void refusalsEndOnlyTheSessionTheyWereMadeWith_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refreshedMeanwhile");
        QTest::addColumn<int>("reason");  // -1: nothing cleared
        QTest::newRow("locked, current token") << 403 << "ACCOUNT_LOCKED" << false << int(SignOutReason::locked);
        QTest::newRow("locked, older token") << 403 << "ACCOUNT_LOCKED" << true << -1;
        QTest::newRow("revoked, current token") << 401 << "SESSION_REVOKED" << false << int(SignOutReason::revoked);
        QTest::newRow("unauthorized, current") << 401 << "UNAUTHORIZED" << false << int(SignOutReason::revoked);
        QTest::newRow("expired with status 400") << 400 << "TOKEN_EXPIRED" << false << -1;
        QTest::newRow("other refusal") << 403 << "VIP_REQUIRED" << false << -1;
    }
    void refusalsEndOnlyTheSessionTheyWereMadeWith() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, refreshedMeanwhile);
        QFETCH(int, reason);
        Fixture f;
        f.signIn(900);
        auto call = f.api->get("/me");
        QVERIFY(f.transport->waitForPending(1));
        // The request went out with at_1 and the store now holds at_2. The refusal concerns the
        // older token, so the new session must survive it.
        if (refreshedMeanwhile) f.signIn(900, "at_2", "rt_2");
        f.transport->answerJson(0, status, errorBody(code));
        const ApiException error = failureOf(call);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.statusCode(), std::optional(status));
        // One request in all: none of these refusals leads to a refresh or a replay.
        QCOMPARE(f.transport->requests.size(), 1);
        QCOMPARE(f.store->current().has_value(), reason < 0);
        QCOMPARE(f.reports(), reason < 0 ? 0 : 1);
        if (reason >= 0)
            QCOMPARE(toString(f.signedOut.first().first().value<SignOutReason>()), toString(SignOutReason(reason)));
        QCOMPARE(f.api->refresher().requestsInFlight(), 0);
    }

    void anExpiredTokenIsReplayedOnceWithTheSameParts() {
        Fixture f;
        // With 900 s left there is no refresh in advance; the client learns of the expiry only
        // from the 401.
        f.signIn(900);
        const MultipartForm form({MultipartPart("avatar", QByteArray("\x89PNG\r\n"), "avatar.png", "image/png")});
        auto call = f.api->post("/me/avatar", form);
        QVERIFY(f.transport->waitForPending(1));
        f.transport->answerJson(0, 401, errorBody("TOKEN_EXPIRED"));
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.pathOf(0), QStringLiteral("/api/v1/auth/refresh"));
        f.transport->answerJson(0, 200, f.pairJson("at_2", "rt_2"));
        QVERIFY(f.transport->waitForPending(1));
        const HttpRequest replay = f.transport->pending.first().request;
        QCOMPARE(replay.url().path(), QStringLiteral("/api/v1/me/avatar"));
        QCOMPARE(replay.headers.value("Authorization"), QByteArray("Bearer at_2"));
        // The mark travels with the request and tells the client that this one has already been
        // replayed, which keeps a token that is refused each time from causing an endless loop.
        QCOMPARE(replay.extra.value(flags::kRetried), QVariant(true));
        const auto* parts = std::get_if<MultipartForm>(&replay.body);
        QVERIFY(parts);
        QCOMPARE(parts->parts.size(), 1);
        // The content includes a byte outside ASCII, so it would show if the form were turned into
        // text on its way to the replay.
        QCOMPARE(parts->parts.first().data, form.parts.first().data);
        QCOMPARE(parts->parts.first().fileName, form.parts.first().fileName);

        // A second expiry is not replayed again.
        f.transport->answerJson(0, 401, errorBody("TOKEN_EXPIRED"));
        QCOMPARE(failureOf(call).code(), QStringLiteral("TOKEN_EXPIRED"));
        // Three in all: the first attempt, the refresh and the replay.
        QCOMPARE(f.transport->requests.size(), 3);
        QCOMPARE(f.api->refresher().requestsInFlight(), 0);
    }

    void expiredTogetherRefreshOnce() {
        Fixture f;
        f.signIn(900);
        auto first = f.api->get("/a");
        auto second = f.api->get("/b");
        QVERIFY(f.transport->waitForPending(2));
        f.transport->answerJson(0, 401, errorBody("TOKEN_EXPIRED"));
        // Index 0 again, as the first answer has moved the second request up. Both calls are now
        // refused before any refresh was answered.
        f.transport->answerJson(0, 401, errorBody("TOKEN_EXPIRED"));
        QVERIFY(f.transport->waitForPending(1));
        f.transport->answerJson(0, 200, f.pairJson("at_2", "rt_2"));
        // Error handling takes one request at a time: the second replays once the first is done, with the
        // pair the first one's refresh stored.
        for (int replay = 0; replay < 2; ++replay) {
            QVERIFY(f.transport->waitForPending(1));
            QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_2"));
            f.transport->answerJson(0, 200, {});
        }
        // The second call finds that the stored pair is newer than the one it was sent with, so it
        // replays without a refresh of its own.
        QCOMPARE(f.transport->countOf("/auth/refresh"), 1);
        resultOf(first);
        resultOf(second);
    }

    // An exclusive operation starts when the requests in flight have ended, or after 15 s at the
    // latest, so a request that never ends cannot block it for good.
    void anExclusiveOperationWaitsForRequestsInFlight_data() {
        QTest::addColumn<bool>("drain");
        QTest::newRow("requests end") << true;
        QTest::newRow("15 s pass") << false;
    }
    void anExclusiveOperationWaitsForRequestsInFlight() {
        QFETCH(bool, drain);
        Fixture f;
        f.signIn(900);
        std::vector<QCoro::Task<QJsonObject>> calls;
        for (int i = 0; i < 3; ++i) calls.push_back(f.api->get("/me/history"));
        QVERIFY(f.transport->waitForPending(3));
        bool started = false;
        auto operation = f.api->refresher().exclusive([&]() -> QCoro::Task<int> {
            started = true;
            co_return 7;
        });
        if (drain) {
            f.transport->answerJson(0, 200, {});
            f.transport->answerJson(0, 200, {});
            settle();
            // Two of the three requests have ended, and one still under way is enough to hold the
            // operation back.
            QVERIFY(!started);
            f.transport->answerJson(0, 200, {});
        } else {
            // Checks the limit to the millisecond: at 14999 ms the operation still waits, and one
            // more makes the full 15 s.
            f.clock.advance(std::chrono::milliseconds(14999));
            settle();
            QVERIFY(!started);
            f.clock.advance(std::chrono::milliseconds(1));
        }
        QCOMPARE(resultOf(operation), 7);
        QVERIFY(started);
        while (!f.transport->pending.isEmpty()) f.transport->answerJson(0, 200, {});
        // In the time-out row the three requests are still open and are answered just before this,
        // so that each call can finish before the fixture goes away; in the other row none is
        // left.
        for (auto& call : calls) resultOf(call);
    }

    void requestsWaitForTheExclusiveOperationAndUseItsPair() {
        Fixture f;
        f.signIn(900);
        Latch gate;
        // Stands for an operation that replaces the pair itself, as a password change does. The
        // latch keeps it running while the call and the refresh below line up behind it.
        auto operation = f.api->refresher().exclusive([&]() -> QCoro::Task<> {
            co_await gate.wait();
            const TokenPair replaced = *TokenPair::fromApi(f.pairJson("at_3", "rt_3"));
            co_await f.store->save(replaced);
        });
        auto call = f.api->get("/me");
        auto refresh = f.api->refresher().refresh();
        settle();
        // Neither the call nor the refresh may send anything while the operation runs, because the
        // pair they would use is about to be replaced.
        QCOMPARE(f.transport->requests.size(), 0);
        gate.open();
        QCOMPARE(resultOf(refresh).accessToken, QStringLiteral("at_3"));  // no refresh request: the pair is new
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_3"));
        QCOMPARE(f.transport->countOf("/auth/refresh"), 0);
        f.transport->answerJson(0, 200, {});
        resultOf(call);
        resultOf(operation);
    }

    void postExclusiveReplaysOnceAndEndsARevokedSession_data() {
        QTest::addColumn<bool>("refreshedMeanwhile");
        QTest::newRow("pair still the one sent") << false;
        QTest::newRow("pair replaced meanwhile") << true;
    }
    void postExclusiveReplaysOnceAndEndsARevokedSession() {
        QFETCH(bool, refreshedMeanwhile);
        Fixture f;
        f.signIn(900);
        // Runs as the client's callers would, inside an exclusive section. An ordinary request
        // would wait for that section to end, and so for itself; the flag checked below takes this
        // one out of the usual token handling.
        auto call = f.api->refresher().exclusive([&] {
            return f.api->postExclusive("/auth/change-password", {{"oldPassword", "a"}, {"newPassword", "b"}});
        });
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_1"));
        QCOMPARE(f.transport->pending.first().request.extra.value(flags::kAuth), QVariant(false));
        f.transport->answerJson(0, 401, errorBody("TOKEN_EXPIRED"));
        QVERIFY(f.transport->waitForPending(1));
        f.transport->answerJson(0, 200, f.pairJson("at_2", "rt_2"));
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_2"));
        // The replay went out with at_2 and the store now holds at_9, so the SESSION_REVOKED that
        // follows speaks of a session already replaced and must not clear the new one.
        if (refreshedMeanwhile) f.signIn(900, "at_9", "rt_9");
        f.transport->answerJson(0, 401, errorBody("SESSION_REVOKED"));
        QCOMPARE(failureOf(call).code(), QStringLiteral("SESSION_REVOKED"));
        // The first attempt, the refresh and the replay; the revoked session leads to no fourth
        // request.
        QCOMPARE(f.transport->requests.size(), 3);
        QCOMPARE(f.store->current().has_value(), refreshedMeanwhile);
        QCOMPARE(f.reports(), refreshedMeanwhile ? 0 : 1);
    }

    void postExclusiveWithoutTokensSendsNothing() {
        Fixture f;
        auto call = f.api->postExclusive("/me/delete-request", {});
        // The refusal is made by the client, in the same form as a 401 from the service, and
        // nothing is sent.
        const ApiException error = failureOf(call);
        QCOMPARE(error.code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(error.statusCode(), std::optional(401));
        QCOMPARE(f.transport->requests.size(), 0);
    }

    void aPassiveClientNeverRefreshesNorClears() {
        // A passive client shares the token store but leaves its upkeep to others. The token with
        // 10 s left is sent as it is, and even a revoked session stays in the store.
        Fixture f(true);
        f.signIn(10);
        auto call = f.api->get("/notifications");
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_1"));
        f.transport->answerJson(0, 401, errorBody("SESSION_REVOKED"));
        QCOMPARE(failureOf(call).code(), QStringLiteral("SESSION_REVOKED"));
        QCOMPARE(f.transport->requests.size(), 1);
        QVERIFY(f.store->current());
    }

    void anUnreadableStoreFailsAsNetworkAndSaysWhy() {
        Fixture f;
        f.secure->failReads = true;
        // The expected warning has to be announced before the call. QTest then fails the test if
        // it does not appear, which covers the part about saying why.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("secure store .* could not be read"));
        auto call = f.api->get("/me");
        const ApiException error = failureOf(call);
        // NETWORK and not UNAUTHORIZED: a store that cannot be read does not mean that the user is
        // signed out.
        QCOMPARE(error.code(), QStringLiteral("NETWORK"));
        QCOMPARE(f.transport->requests.size(), 0);
        f.secure->failReads = false;
        // The pair is put into the secure store behind the token store's back. The next call can
        // find it only by reading again, which shows that the failed read was not remembered as
        // "no tokens".
        f.secure->values.insert(TokenStore::kStorageKey, QJsonDocument(f.pairJson("at_1", "rt_1")).toJson());
        auto again = f.api->get("/me");
        QVERIFY(f.transport->waitForPending(1));
        QCOMPARE(f.bearerOf(0), QByteArray("Bearer at_1"));
        f.transport->answerJson(0, 200, {});
        resultOf(again);
    }
};

QTEST_GUILESS_MAIN(TstAuthRefresh)
#include "tst_auth_refresh.moc"
