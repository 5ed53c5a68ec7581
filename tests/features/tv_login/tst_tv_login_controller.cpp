// The TV sign-in controller on a scheduler the test moves and a transport the test answers: code
// requests and their retries, polls and their back-off, code replacement, adoption and disposal.

#include "core/network/api_client.h"
#include "core/network/latch.h"
#include "fake_tv_scheduler.h"
#include "features/tv_login/tv_login_controller.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"
#include "test_identity.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::tv;
using namespace std::chrono_literals;
using auth::AuthSession;
using auth::SignedIn;
using std::chrono::milliseconds;
using test::FakeTvScheduler;
using test::ScriptedTransport;

namespace {

// Drives a TvLoginController through whole sign-ins without real time or a network. Stand wires
// the controller to a scripted transport, an in-memory token store and a FakeTvScheduler. A test
// starts the controller, answers the waiting code request, moves the clock until a poll goes out,
// answers that, and checks the state, the timers left and the requests sent. Timers run only when
// the scheduler is advanced, while answers are taken as the Qt event loop turns, so a test has to
// drive both.
const QString kSecret = QStringLiteral("poll-secret-7f3a9c");
const QString kUsedNotice = QStringLiteral("Mã vừa rồi đã được dùng. TV đã đổi mã mới, hãy quét lại.");
const QString kAdoptionNotice = QStringLiteral("Chưa đăng nhập được trên TV. TV đã đổi mã mới, hãy thử lại.");

QJsonObject tokens(const QString& access) {
    return {{QStringLiteral("accessToken"), access}, {QStringLiteral("refreshToken"), access + QStringLiteral("-refresh")}};
}

QJsonObject approvedAnswer(const QString& access) {
    QJsonObject answer = tokens(access);
    answer.insert(QStringLiteral("status"), QStringLiteral("approved"));
    answer.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), QStringLiteral("65f1c2a9e4b0a1d2c3f40002")}});
    return answer;
}

// The code and message are inserted after extra, so they win over the same keys in it. A field
// such as retryAfterSec ends up beside them, inside the error object.
QJsonObject refusal(const QString& code, const QJsonObject& extra = {}) {
    QJsonObject error = extra;
    error.insert(QStringLiteral("code"), code);
    error.insert(QStringLiteral("message"), QStringLiteral("Lỗi %1").arg(code));
    return {{QStringLiteral("error"), error}};
}

// Members are built in the order they stand here and destroyed in reverse, and later ones use
// earlier ones. The controller is given the adopter, the code API, the signedIn list and the
// scheduler, so it has to come after them.
struct Stand {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    test::MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokenStore = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[] { return QStringLiteral("https://api.tavirelo.test"); }, QStringLiteral("Zq4uTn8RbWc2Hk7P"),
                           tokenStore, QStringLiteral("TAVIRELO/1.0.59"), network::ApiClientOptions{transport}};
    TvCodeApi codeApi{api, test::testDeviceIdentity()};
    // How the session controller takes the session: at once, unless the test says otherwise.
    TvSessionAdopter::Adopt adoptWith = [](AuthSession session) -> QCoro::Task<SignedIn> {
        SignedIn signedIn;
        signedIn.user = session.user;
        co_return signedIn;
    };
    // The lambda looks adoptWith up at each call, so a test can replace it after the stand is
    // built.
    TvSessionAdopter adopter{tokenStore, [this](AuthSession session) { return adoptWith(std::move(session)); }};
    FakeTvScheduler scheduler;
    QList<SignedIn> signedIn;
    TvLoginController controller{adopter, codeApi, [this](const SignedIn& s) { signedIn.append(s); }, scheduler};

    // Requests the test left waiting end before the client goes, so that none stays suspended for ever.
    ~Stand() {
        // Disposing comes first, so that the failures below don't make the controller ask again
        // and refill the pending list.
        controller.dispose();
        while (!transport->pending.isEmpty()) transport->failNext();
        // These turns let the coroutines of the failed requests finish while the client and the
        // other members still exist.
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    }

    // The limit is a number of event loop turns, not a time. A condition that doesn't come true
    // ends in false instead of hanging the test.
    static bool until(const std::function<bool()>& done) {
        for (int turn = 0; turn < 2000 && !done(); ++turn) QCoreApplication::processEvents();
        return done();
    }
    bool waitForRequest() { return transport->waitForPending(1); }
    QString pendingPath() const { return transport->pending.first().request.url().path(); }
    // Answers the one waiting request and lets the controller take the answer.
    void answer(int status, const QJsonObject& json) {
        // The count is taken before the answer, so a change made while it is being delivered is
        // noticed too. The wait ends at the first change or waiting request, and the extra turns
        // let the rest of the reaction settle. An answer that causes neither, as after disposal,
        // just uses up the turns.
        const int changes = changeCount;
        transport->answerJson(0, status, json);
        until([&] { return changeCount > changes || !transport->pending.isEmpty(); });
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    }
    void failNetwork() {
        transport->failNext();
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    }
    // The default code is in lower case with a blank, so a test that expects ABCD-EFGH also checks
    // that the controller brings it into its proper form.
    void answerTicket(const QString& code = QStringLiteral("abcd efgh"), double intervalSec = 4, int expiresInSec = 300) {
        QVERIFY(waitForRequest());
        QCOMPARE(pendingPath(), QStringLiteral("/api/v1/tv/code"));
        // The expiry counts from the fake clock, because the real date would have no fixed
        // relation to the timers.
        answer(200, {{QStringLiteral("code"), code},
                     {QStringLiteral("pollSecret"), kSecret},
                     {QStringLiteral("pollIntervalSec"), intervalSec},
                     {QStringLiteral("expiresAt"), scheduler.current.addSecs(expiresInSec).toString(Qt::ISODateWithMs)}});
    }
    // Runs the next poll and leaves it waiting for an answer.
    void pollNow(milliseconds due) {
        // Advancing runs everything that falls due in the span, so it should end before the code's
        // refresh, or a request for a new code goes out too.
        scheduler.advance(due);
        QVERIFY(waitForRequest());
        QVERIFY(pendingPath().startsWith(QStringLiteral("/api/v1/tv/code/")));
    }

    int changeCount = 0;
    Stand() {
        QObject::connect(&controller, &TvLoginController::changed, &controller, [this] { ++changeCount; });
    }
};

}  // namespace

class TestTvLoginController : public QObject {
    Q_OBJECT

private slots:
    void startShowsTheCodeForItsLifetimeAndPollsAtItsInterval() {
        Stand s;
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        s.controller.start();
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        s.answerTicket();
        const TvLoginState& state = s.controller.state();
        QCOMPARE(state.phase, TvLoginPhase::waiting);
        QCOMPARE(state.code, std::optional(QStringLiteral("ABCD-EFGH")));
        QCOMPARE(state.expiresAt, std::optional(s.scheduler.current.addSecs(300)));
        QCOMPARE(s.controller.remaining(), milliseconds(300s));
        QCOMPARE(s.scheduler.pendingDelays(), (QList<milliseconds>{4s, 300s}));
        const network::HttpRequest create = s.transport->requests.first();
        QCOMPARE(std::get<QJsonDocument>(create.body).object().value("deviceId").toString(), QStringLiteral("Zq4uTn8RbWc2Hk7P"));

        s.controller.start();  // a second start does nothing
        s.pollNow(4s);
        const network::HttpRequest poll = s.transport->pending.first().request;
        QCOMPARE(poll.url().path(), QStringLiteral("/api/v1/tv/code/ABCD-EFGH"));
        QCOMPARE(poll.headers.value("X-Poll-Secret"), kSecret.toUtf8());
        QCOMPARE(poll.headers.value("X-App-Version"), QByteArray("1.0.59"));
        QVERIFY(poll.headers.value("Authorization").isEmpty());
        s.answer(200, {{QStringLiteral("status"), QStringLiteral("pending")}});
        // A pending entry reports the delay it was made with, not the time left: 4 s into the
        // code's life the refresh still reads 300 s, though it is due in 296 s.
        QCOMPARE(s.scheduler.pendingDelays(), (QList<milliseconds>{4s, 300s}));  // the next poll, then the refresh
        QCOMPARE(s.transport->countOf(QStringLiteral("/tv/code")), 1);
    }

    void aCodeIsReplacedAtTheEndOfItsLifetime() {
        Stand s;
        s.controller.start();
        s.answerTicket(QStringLiteral("ABCD-EFGH"), 30, 900);  // the TV keeps a code at most 10 minutes
        QCOMPARE(s.controller.state().expiresAt, std::optional(s.scheduler.current.addSecs(600)));
        // Nineteen polls of 30 s bring the clock to 570 s, so the step after the loop lands
        // exactly on the 600 s limit.
        for (int poll = 0; poll < 19; ++poll) {
            s.pollNow(30s);
            s.answer(200, {{QStringLiteral("status"), QStringLiteral("pending")}});
        }
        // Among equal due times the fake scheduler takes the entry added first, and the refresh
        // was added long before this last poll.
        s.scheduler.advance(30s);  // the refresh and a poll fall due together: the refresh wins
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        s.answerTicket(QStringLiteral("KMNP-QRST"));
        QCOMPARE(s.controller.state().code, std::optional(QStringLiteral("KMNP-QRST")));
        QCOMPARE(s.transport->countOf(QStringLiteral("/tv/code")), 2);
    }

    void failedCodeRequestsRetryWithBackOff() {
        Stand s;
        s.controller.start();
        // The wait doubles from 5 s and stops at 60 s, where the fifth failure would otherwise
        // give 80 s.
        for (const milliseconds delay : {5s, 10s, 20s, 40s, 60s, 60s}) {
            QVERIFY(s.waitForRequest());
            s.failNetwork();
            QCOMPARE(s.controller.state().phase, TvLoginPhase::error);
            QVERIFY(s.controller.state().error->isNetwork());
            QCOMPARE(s.scheduler.pendingDelays(), QList<milliseconds>{delay});
            s.scheduler.advance(delay);
            QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        }
        s.answerTicket();
        QVERIFY(!s.controller.state().error);
        // A success resets the count: the next failure waits 5 s again.
        s.controller.retry();
        QVERIFY(s.waitForRequest());
        s.failNetwork();
        QCOMPARE(s.scheduler.pendingDelays(), QList<milliseconds>{5s});
    }

    void aClientErrorWaitsForTheUser() {
        Stand s;
        s.controller.start();
        QVERIFY(s.waitForRequest());
        s.answer(400, refusal(QStringLiteral("INVALID_DEVICE")));
        QCOMPARE(s.controller.state().error->code(), QStringLiteral("INVALID_DEVICE"));
        // No pending entry means no automatic retry: the controller stays in the error phase until
        // retry() is called.
        QVERIFY(s.scheduler.pendingDelays().isEmpty());
        s.controller.retry();
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        s.answerTicket();
        QCOMPARE(s.controller.state().phase, TvLoginPhase::waiting);
    }

    void failedPollsBackOffAndRaiseRetrying() {
        Stand s;
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        // The first failure waits the ticket's own 4 s and each further one doubles that, up to 30
        // s, so the fourth is cut from 32 s. Every turn ends with a poll left waiting, which the
        // next turn fails and the line after the loop answers.
        for (const milliseconds delay : {4s, 8s, 16s, 30s, 30s}) {
            s.failNetwork();
            QCOMPARE(s.controller.state().phase, TvLoginPhase::waiting);
            QVERIFY(s.controller.state().retrying);
            QVERIFY(s.scheduler.hasPending(delay));
            s.pollNow(delay);
        }
        s.answer(200, {{QStringLiteral("status"), QStringLiteral("pending")}});
        QVERIFY(!s.controller.state().retrying);
        QVERIFY(s.scheduler.hasPending(4s));
        // A rate limit waits as long as it asks, at most a minute; other refusals back off quietly.
        s.pollNow(4s);
        s.answer(429, refusal(QStringLiteral("RATE_LIMITED"), {{QStringLiteral("retryAfterSec"), 90}}));
        QVERIFY(s.controller.state().retrying);
        QVERIFY(s.scheduler.hasPending(60s));
        s.pollNow(60s);
        s.answer(403, refusal(QStringLiteral("INVALID_POLL_SECRET")));
        QVERIFY(!s.controller.state().retrying);
        // Only 156 s have passed, so the refresh at 300 s has played no part, and the unchanged
        // code shows that this refusal doesn't replace it.
        QCOMPARE(s.controller.state().code, std::optional(QStringLiteral("ABCD-EFGH")));
        // The rate limit counted as the first failure, so this refusal is the second and waits 4 s
        // doubled once.
        QVERIFY(s.scheduler.hasPending(8s));
    }

    void pollRefusalsReplaceTheCode_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notice");
        // An expired or unknown code is replaced without a notice. A used code brings a fixed text
        // in place of the service's message, while a locked account shows that message as it came.
        QTest::newRow("expired") << 410 << "CODE_EXPIRED" << "Mã đã hết hạn." << QString();
        QTest::newRow("not found") << 404 << "CODE_NOT_FOUND" << "Mã không đúng" << QString();
        QTest::newRow("used") << 409 << "CODE_USED" << "Mã này đã được dùng." << kUsedNotice;
        QTest::newRow("locked") << 403 << "ACCOUNT_LOCKED" << "Tài khoản đã bị khóa. Liên hệ hỗ trợ." << "Tài khoản đã bị khóa. Liên hệ hỗ trợ.";
    }
    void pollRefusalsReplaceTheCode() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, notice);
        Stand s;
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        s.answer(status, {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        QCOMPARE(s.controller.state().notice.value_or(QString()), notice);
        s.answerTicket(QStringLiteral("KMNP-QRST"));
        QCOMPARE(s.controller.state().code, std::optional(QStringLiteral("KMNP-QRST")));
        QCOMPARE(s.controller.state().notice.value_or(QString()), notice);  // stays while the new code shows
        s.scheduler.advance(300s);  // the regular refresh clears it
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        QVERIFY(!s.controller.state().notice);
    }

    void anApprovalAfterARefreshIsStillAdopted() {
        Stand s;
        s.controller.start();
        s.answerTicket(QStringLiteral("ABCD-EFGH"), 4, 8);
        s.pollNow(4s);
        s.scheduler.advance(4s);  // the code's lifetime ends while its poll is out
        QCOMPARE(s.controller.state().phase, TvLoginPhase::loading);
        QCOMPARE(s.transport->pending.size(), 2);
        // Index 0 is the old code's poll and index 1 the request for the new code. The approval
        // has to count although the code it belongs to is no longer shown.
        s.transport->answerJson(0, 200, approvedAnswer(QStringLiteral("tv-access-1")));
        QVERIFY(Stand::until([&] { return !s.signedIn.isEmpty(); }));
        QCOMPARE(s.controller.state().phase, TvLoginPhase::done);
        QVERIFY(!s.controller.state().code);
        QCOMPARE(s.signedIn.first().user.id, QStringLiteral("65f1c2a9e4b0a1d2c3f40002"));
        QCOMPARE(s.tokenStore->current()->accessToken, QStringLiteral("tv-access-1"));
        // The code request that was out is dropped, and nothing runs any more.
        s.answer(200, {{QStringLiteral("code"), QStringLiteral("KMNP-QRST")}, {QStringLiteral("pollSecret"), kSecret}});
        QCOMPARE(s.controller.state().phase, TvLoginPhase::done);
        QVERIFY(s.scheduler.pendingDelays().isEmpty());
    }

    void startAndRetryDuringAdoptionDoNothing() {
        Stand s;
        const network::Latch gate;
        // The coroutine stops at the gate until the test opens it, which holds the controller in
        // signingIn. It reads gate through the lambda kept in adoptWith, so adoptWith must not be
        // replaced while it waits.
        s.adoptWith = [gate](AuthSession session) -> QCoro::Task<SignedIn> {
            co_await gate.wait();
            SignedIn signedIn;
            signedIn.user = session.user;
            co_return signedIn;
        };
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        s.answer(200, approvedAnswer(QStringLiteral("tv-access-1")));
        QCOMPARE(s.controller.state().phase, TvLoginPhase::signingIn);
        QCOMPARE(s.controller.state().code, std::optional(QStringLiteral("ABCD-EFGH")));
        s.controller.retry();
        s.controller.start();
        QCOMPARE(s.controller.state().phase, TvLoginPhase::signingIn);
        // Neither call sent a request, and the poll and refresh timers are gone, so nothing
        // replaces the code while its session is being taken.
        QVERIFY(s.transport->pending.isEmpty());
        QVERIFY(s.scheduler.pendingDelays().isEmpty());
        gate.open();
        QVERIFY(Stand::until([&] { return !s.signedIn.isEmpty(); }));
        QCOMPARE(s.controller.state().phase, TvLoginPhase::done);
        QCOMPARE(s.transport->requests.size(), 2);
    }

    void aFailedAdoptionClearsOnlyItsOwnTokensAndStartsOver() {
        Stand s;
        bool storeNewer = false;
        // The co_await makes this lambda a coroutine even when storeNewer is false, so the
        // exception arrives through the awaited task and not from the call itself. The flag is
        // captured by reference, which lets the test switch it on for the second round.
        s.adoptWith = [&](AuthSession) -> QCoro::Task<SignedIn> {
            if (storeNewer) {
                co_await s.tokenStore->save(*network::TokenPair::fromApi(tokens(QStringLiteral("newer-access"))));
            }
            throw network::ApiException(QStringLiteral("SESSION_REVOKED"), QStringLiteral("Phiên đã hết."), 401);
        };
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        s.answer(200, approvedAnswer(QStringLiteral("tv-access-1")));
        QVERIFY(Stand::until([&] { return s.controller.state().phase == TvLoginPhase::loading; }));
        QCOMPARE(s.controller.state().notice, std::optional(kAdoptionNotice));
        QVERIFY(!s.tokenStore->current());
        QVERIFY(s.secure.values.isEmpty());
        QVERIFY(s.signedIn.isEmpty());

        // A pair another sign-in stored meanwhile survives.
        storeNewer = true;
        s.answerTicket(QStringLiteral("KMNP-QRST"));
        QCOMPARE(s.controller.state().notice, std::optional(kAdoptionNotice));
        s.pollNow(4s);
        s.answer(200, approvedAnswer(QStringLiteral("tv-access-2")));
        QVERIFY(Stand::until([&] { return s.controller.state().phase == TvLoginPhase::loading; }));
        // When this adoption fails, the store already holds newer-access in place of tv-access-2.
        // Clearing without a look at which pair is stored would sign the other session out.
        QCOMPARE(s.tokenStore->current()->accessToken, QStringLiteral("newer-access"));
    }

    void anAnswerWithoutTokensIsNotAdopted() {
        Stand s;
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        // The refresh token is missing, so the approved status alone isn't enough: the attempt
        // ends with the adoption notice and a new code request.
        s.answer(200, {{QStringLiteral("status"), QStringLiteral("approved")}, {QStringLiteral("accessToken"), QStringLiteral("a")}});
        QVERIFY(Stand::until([&] { return s.controller.state().phase == TvLoginPhase::loading; }));
        QCOMPARE(s.controller.state().notice, std::optional(kAdoptionNotice));
        QVERIFY(!s.tokenStore->current());
    }

    void disposingStopsEverything() {
        Stand s;
        s.controller.start();
        s.answerTicket();
        s.pollNow(4s);
        s.controller.dispose();
        QVERIFY(s.scheduler.pendingDelays().isEmpty());
        // Counted after dispose(), so only later changes would fail the comparison below. Neither
        // the late approval nor retry() may cause one.
        const int changes = s.changeCount;
        s.answer(200, approvedAnswer(QStringLiteral("tv-access-1")));
        s.controller.retry();
        QCOMPARE(s.changeCount, changes);
        QVERIFY(s.signedIn.isEmpty());
        QVERIFY(!s.tokenStore->current());
        QVERIFY(s.transport->pending.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTvLoginController)
#include "tst_tv_login_controller.moc"
