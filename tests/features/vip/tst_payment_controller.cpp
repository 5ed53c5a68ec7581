// The payment order controller on a transport the test answers and a clock the test moves: an empty code,
// the last check past the QR code's expiry, amounts the answer leaves out, the VIP state of a paid order, a
// tick during a poll, poll failures, disposal, retry, and the remembered order's gift and owner.

#include "core/network/api_client.h"
#include "core/network/api_providers.h"
#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/pending_payment.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::ScriptedTransport;
using test::waitForTask;

namespace {

// Runs the payment controller through whole orders without a network or real waiting.
// ScriptedTransport holds a request until the test answers it, and VirtualClock lets the
// three-second poll timer run only when the test advances it. Rig puts both into one provider
// scope, along with a replaceable user and a recorded VIP refresh. A test usually stores an order
// with remember, opens its controller, then alternates tick with checks of the state. To start in
// the waiting phase, remember has to come before open, because a code without a remembered order
// is loaded from the server first.
const QString kCode = u"TVR2612150001"_s;
const QString kStatusPath = u"/api/v1/payments/status"_s;

// Who is signed in, as the test chooses.
class TestUser : public Notifier<std::optional<QString>> {
public:
    // Starts signed in as u-1; a test switches the user or signs out through setState.
    std::optional<QString> build(Ref&) override { return u"u-1"_s; }
};
const auto testUserProvider = NotifierProvider<TestUser>("testUserProvider");

// The defaults match the six-month order that created makes. An empty vip leaves the key out
// altogether, so the controller gets an answer without any VIP state.
QJsonObject statusAnswer(const QString& status, qint64 amount = 120000, qint64 months = 6, QJsonObject vip = {}) {
    QJsonObject answer{{u"orderCode"_s, kCode}, {u"status"_s, status}, {u"amount"_s, amount}, {u"months"_s, months}};
    if (!vip.isEmpty()) answer.insert(u"vip"_s, vip);
    return answer;
}

// The code is what the controller's reaction depends on in these tests; the message is the same
// for each refusal.
QJsonObject refusal(const QString& code) {
    return {{u"error"_s, QJsonObject{{u"code"_s, code}, {u"message"_s, u"Không tìm thấy đơn hàng."_s}}}};
}

// expiresAt may lie before the clock's present time, which is how a test starts with a code that
// has already expired.
PaymentCreateResult created(const QDateTime& expiresAt, qint64 months = 6, const QString& code = kCode) {
    PaymentCreateResult order;
    order.orderCode = code;
    order.qrCode = u"00020101021238570010A000000727"_s;
    order.checkoutUrl = u"https://thanhtoan.tavirelo.vn/web/"_s + code;
    order.amount = months == 6 ? 120000 : 220000;
    order.months = months;
    order.expiresAt = expiresAt;
    return order;
}

QJsonObject createAnswer(qint64 months) {
    // The months become the end of the order code, so 6 gives TVR2612150006 and orders of
    // different lengths get different codes.
    return {{u"orderCode"_s, u"TVR261215000"_s + QString::number(months)}, {u"paid"_s, false},
            {u"qrCode"_s, u"000201"_s}, {u"amount"_s, months * 20000}, {u"months"_s, months}, {u"expiresAt"_s, 1797242400}};
}

// Members are built from top to bottom and destroyed in reverse, so their order matters. The token
// store refers to secure, and the scope holds the addresses of api and clock, so these must be
// declared before their users. The view comes last and is gone before the scope.
struct Rig {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    test::MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[] { return u"https://api.tavirelo.test"_s; }, u"Zq4uTn8RbWc2Hk7P"_s, tokens,
                           u"TAVIRELO/1.0.59"_s, network::ApiClientOptions{transport}};
    // One object serves as clock and as timer factory, so expiry times and poll timers move
    // together from a fixed start.
    VirtualClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC)};
    QList<std::optional<VipStatus>> refreshedWith;  // every call of the VIP refresh
    // Left empty, the refresh hands back the state it was given; a test sets it to tell the two
    // sources apart.
    std::optional<VipStatus> refreshAnswer;
    ProviderScope scope{
        network::apiClientProvider.overrideWithValue(&api),
        clockProvider.overrideWithValue(&clock),
        timerFactoryProvider.overrideWithValue(&clock),
        auth::signedInProvider.overrideWith([](Ref& ref) -> std::optional<auth::SignedIn> {
            // Watching instead of reading makes the account follow the test's user; without a user
            // there is no account either.
            const std::optional<QString> user = ref.watch(testUserProvider);
            if (!user) return std::nullopt;
            auth::SignedIn signedIn;
            signedIn.user.id = *user;
            return signedIn;
        }),
        vipRefresherProvider.overrideWithValue(VipRefresher([this](std::optional<VipStatus> fresh) {
            // Calls without a VIP state are recorded too, as an empty entry, so tests can count
            // the calls and see what was passed.
            refreshedWith.append(fresh);
            return answerRefresh(fresh);
        })),
    };
    ProviderSubscription view;

    Rig() {
        // Waits until the tokens are stored, so that the first request of a test already finds
        // them.
        waitForTask(tokens->save(network::TokenPair{u"access"_s, u"refresh"_s, std::nullopt, std::nullopt}));
    }
    // Shuts down in a fixed order: dropping the view and flushing disposes the controller, then
    // the requests still waiting are failed, and last the event loop lets their coroutines finish.
    // If the members went first, a coroutine resumed later could reach destroyed objects.
    ~Rig() {
        view = {};
        scope.flush();
        while (!transport->pending.isEmpty()) transport->failNext();
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    }

    QCoro::Task<std::optional<VipStatus>> answerRefresh(std::optional<VipStatus> fresh) {
        co_return refreshAnswer ? refreshAnswer : fresh;
    }
    // The subscription is what keeps the controller alive. Its callback is empty because the tests
    // read the state themselves.
    void open(const QString& code = kCode) {
        view = scope.listen(paymentControllerProvider(code), [](const PaymentViewState&) {});
    }
    PaymentViewState state(const QString& code = kCode) { return scope.read(paymentControllerProvider(code)); }
    // Sets the state directly, as if the order had been created earlier, so no create request is
    // sent.
    void remember(const PaymentCreateResult& order, std::optional<qint64> gift = std::nullopt) {
        scope.notifier(pendingPaymentProvider)->setState(PendingPayment{order, gift});
    }
    std::optional<PendingPayment> pending() { return scope.read(pendingPaymentProvider); }
    qsizetype statusRequests() const { return transport->countOf(kStatusPath); }
    // Runs the event loop without moving the clock: a given answer gets through to the controller,
    // but no further poll comes due.
    static void settle() {
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    }
    // Answers the waiting status request and lets the controller take it.
    void answer(int status, const QJsonObject& json) {
        // The checks on path and query make sure that the answer goes to a status request for
        // kCode and not to some other request.
        QVERIFY(transport->waitForPending(1));
        QCOMPARE(transport->pending.first().request.url().path(), kStatusPath);
        QCOMPARE(transport->pending.first().request.url().query(), u"orderCode="_s + kCode);
        transport->answerJson(0, status, json);
        settle();
    }
    // One poll period, then the poll's answer.
    void tick(int status, const QJsonObject& json) {
        // Exactly one period passes, so one poll starts. No request should be waiting beforehand,
        // since answer takes the first one in the queue.
        clock.advance(3s);
        answer(status, json);
    }
};

}  // namespace

class TestPaymentController : public QObject {
    Q_OBJECT

private slots:
    void anEmptyCodeIsNotFoundAndAsksNothing() {
        Rig rig;
        rig.open(QString());
        const PaymentViewState state = rig.state(QString());
        QCOMPARE(state.phase, PaymentPhase::error);
        QCOMPARE(state.errorCode(), u"NOT_FOUND"_s);
        QCOMPARE(state.errorMessage(), u"Không có mã đơn thanh toán."_s);
        // 30 s would be ten poll periods. Neither a request nor an active timer may come of them,
        // as there is no order to ask about.
        rig.clock.advance(30s);
        Rig::settle();
        QCOMPARE(rig.transport->requests.size(), 0);
        QCOMPARE(rig.clock.activeTimers(), 0);
    }

    void aRememberedOrderWaitsWithItsQrAndPollsEveryThreeSeconds() {
        Rig rig;
        rig.remember(created(rig.clock.nowUtc().addSecs(900)), 150);
        rig.open();
        const PaymentViewState waiting = rig.state();
        QCOMPARE(waiting.phase, PaymentPhase::waiting);
        // The QR code comes from the remembered create result; an order loaded by its code alone
        // has none.
        QVERIFY(waiting.hasQr());
        QCOMPARE(waiting.amount, 120000);
        QCOMPARE(waiting.linhthach, std::optional<qint64>(150));
        QCOMPARE(waiting.expiresAt, rig.clock.nowUtc().addSecs(900));
        Rig::settle();
        QCOMPARE(rig.statusRequests(), 0);  // no poll before the first period
        rig.tick(200, statusAnswer(u"PENDING"_s));
        rig.tick(200, statusAnswer(u"PENDING"_s));
        QCOMPARE(rig.statusRequests(), 2);
        QCOMPARE(rig.state().phase, PaymentPhase::waiting);
    }

    // The last check: exactly 30 s after the code's expiry the order stays open; the first poll after it
    // asks once more, and only a pending answer closes it as expired.
    void theLastCheckPastTheExpiry_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("lastAnswer");
        QTest::addColumn<PaymentPhase>("phase");
        QTest::addColumn<PaymentStatus>("status");
        // The server still says PENDING here; it is the controller that turns this into expired,
        // because the grace time is over.
        QTest::newRow("still pending") << 200 << u"PENDING"_s << PaymentPhase::closed << PaymentStatus::expired;
        QTest::newRow("paid meanwhile") << 200 << u"PAID"_s << PaymentPhase::paid << PaymentStatus::paid;
        QTest::newRow("cancelled") << 200 << u"CANCELLED"_s << PaymentPhase::closed << PaymentStatus::cancelled;
        // A failed last check decides nothing: polling goes on and nothing shows expired.
        QTest::newRow("failed") << 503 << QString() << PaymentPhase::waiting << PaymentStatus::pending;
    }
    void theLastCheckPastTheExpiry() {
        QFETCH(int, httpStatus);
        QFETCH(QString, lastAnswer);
        QFETCH(PaymentPhase, phase);
        QFETCH(PaymentStatus, status);
        Rig rig;
        // The first poll falls exactly on expiry + 30 s, the second 3 s after it.
        rig.remember(created(rig.clock.nowUtc().addSecs(-27)));
        rig.open();
        rig.tick(200, statusAnswer(u"PENDING"_s));
        QCOMPARE(rig.state().phase, PaymentPhase::waiting);
        QCOMPARE(rig.statusRequests(), 1);

        // The refusal uses a code other than NOT_FOUND, since that one would end the order instead
        // of counting as trouble.
        rig.tick(httpStatus, httpStatus == 200 ? statusAnswer(lastAnswer) : refusal(u"UNAVAILABLE"_s));
        QCOMPARE(rig.statusRequests(), 2);
        QCOMPARE(rig.state().phase, phase);
        QCOMPARE(rig.state().status, status);
        QCOMPARE(rig.state().pollTrouble, httpStatus != 200);
        if (phase == PaymentPhase::waiting) {
            // The next check is again the last one: still pending, the order closes as expired now.
            rig.tick(200, statusAnswer(u"PENDING"_s));
            QCOMPARE(rig.statusRequests(), 3);
            QCOMPARE(rig.state().phase, PaymentPhase::closed);
            QCOMPARE(rig.state().status, PaymentStatus::expired);
        }
        // Remembered and not written as a number, because the rows get here after two or three
        // requests.
        const qsizetype asked = rig.statusRequests();
        rig.clock.advance(30s);
        Rig::settle();
        QCOMPARE(rig.statusRequests(), asked);  // the order is over: no timer runs
    }

    void anOrderLoadedByItsCodeKeepsKnownAmounts() {
        Rig rig;
        rig.open();
        QCOMPARE(rig.state().phase, PaymentPhase::loading);
        // Uses answer and not tick: the first load is sent on opening, without waiting for a poll
        // period.
        rig.answer(200, statusAnswer(u"PENDING"_s, 120000, 6));
        const PaymentViewState loaded = rig.state();
        QCOMPARE(loaded.phase, PaymentPhase::waiting);
        QVERIFY(!loaded.hasQr());
        QVERIFY(!loaded.expiresAt.isValid());
        // Zeros stand for values that the answer leaves out, and they must not replace the known
        // 120000 and 6.
        rig.tick(200, statusAnswer(u"PENDING"_s, 0, 0));
        QCOMPARE(rig.state().amount, 120000);
        QCOMPARE(rig.state().months, 6);
        // Without an expiry the client's clock never closes it.
        rig.clock.advance(3600s - 3s);
        // The jump of 3597 s spans 1199 periods, yet one answer is enough, because ticks during an
        // open poll are skipped.
        rig.answer(200, statusAnswer(u"PENDING"_s));
        QCOMPARE(rig.state().phase, PaymentPhase::waiting);
    }

    void aPaidOrderKeepsTheVipStateOfItsAnswer_data() {
        QTest::addColumn<bool>("answerHasVip");
        QTest::addColumn<QDateTime>("shownExpiry");
        // The two dates differ so that the shown expiry reveals its source: 15 June from the
        // status answer, 1 July from the refresh.
        const QDateTime fromAnswer(QDate(2027, 6, 15), QTime(0, 0), Qt::UTC);
        const QDateTime fromRefresh(QDate(2027, 7, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("with the answer's VIP") << true << fromAnswer;
        QTest::newRow("without one") << false << fromRefresh;
    }
    void aPaidOrderKeepsTheVipStateOfItsAnswer() {
        QFETCH(bool, answerHasVip);
        QFETCH(QDateTime, shownExpiry);
        Rig rig;
        // The refresh answers with 1 July in both rows, so the first row shows that the VIP state
        // in the paid answer wins over it.
        rig.refreshAnswer = VipStatus::fromJson(QJsonObject{{u"isVip"_s, true}, {u"expiresAt"_s, u"2027-07-01T00:00:00Z"_s}});
        rig.remember(created(rig.clock.nowUtc().addSecs(900)));
        rig.open();
        const QJsonObject vip{{u"isVip"_s, true}, {u"expiresAt"_s, u"2027-06-15T00:00:00Z"_s}, {u"daysLeft"_s, 182}};
        rig.tick(200, statusAnswer(u"PAID"_s, 120000, 6, answerHasVip ? vip : QJsonObject()));
        QTRY_COMPARE(rig.refreshedWith.size(), 1);
        QCOMPARE(rig.refreshedWith.first().has_value(), answerHasVip);  // the answer's state is handed on
        QTRY_VERIFY(rig.state().vip.has_value());
        // Lets the refresh finish before the expiry is read, so that a late overwrite of the
        // answer's date would be noticed.
        Rig::settle();
        QCOMPARE(rig.state().phase, PaymentPhase::paid);
        QCOMPARE(rig.state().vip->expiresAt, shownExpiry);
        QCOMPARE(rig.pending(), std::nullopt);  // the remembered order was this one
    }

    void payingAnotherOrderLeavesTheRememberedOneAlone() {
        Rig rig;
        const PaymentCreateResult other = created(rig.clock.nowUtc().addSecs(900), 12, u"TVR2612150002"_s);
        rig.remember(other);
        rig.open();
        // The opened code is not the remembered one, so it is loaded first. PAID in that very
        // first answer already starts the refresh.
        rig.answer(200, statusAnswer(u"PAID"_s));
        QTRY_COMPARE(rig.refreshedWith.size(), 1);
        // The remembered order is cleared only when its own code was paid; this one has another
        // code and stays.
        QCOMPARE(rig.pending()->createResult, other);
    }

    void aTickDuringAPollIsSkipped() {
        Rig rig;
        rig.remember(created(rig.clock.nowUtc().addSecs(900)));
        rig.open();
        rig.clock.advance(3s);
        QVERIFY(rig.transport->waitForPending(1));
        // Both ticks find the first poll still unanswered. They are dropped and not queued, so the
        // count stays at 1, and the next tick after the answer makes it 2.
        rig.clock.advance(3s);
        rig.clock.advance(3s);
        Rig::settle();
        QCOMPARE(rig.statusRequests(), 1);
        rig.answer(200, statusAnswer(u"PENDING"_s));
        rig.tick(200, statusAnswer(u"PENDING"_s));
        QCOMPARE(rig.statusRequests(), 2);
    }

    // A failed poll keeps polling with a sign of trouble that the next answer clears; NOT_FOUND ends it.
    void pollFailures() {
        Rig rig;
        rig.remember(created(rig.clock.nowUtc().addSecs(900)));
        rig.open();
        rig.clock.advance(3s);
        QVERIFY(rig.transport->waitForPending(1));
        // Fails the request itself, without any HTTP answer; the 503 below is an answer, and both
        // only raise the trouble sign.
        rig.transport->failNext();
        QTRY_VERIFY(rig.state().pollTrouble);
        QCOMPARE(rig.state().phase, PaymentPhase::waiting);
        rig.tick(503, refusal(u"SERVICE_UNAVAILABLE"_s));
        QVERIFY(rig.state().pollTrouble);
        rig.tick(200, statusAnswer(u"PENDING"_s));
        QVERIFY(!rig.state().pollTrouble);
        rig.tick(404, refusal(u"NOT_FOUND"_s));
        QCOMPARE(rig.state().phase, PaymentPhase::error);
        QCOMPARE(rig.state().errorCode(), u"NOT_FOUND"_s);
        QVERIFY(!rig.state().pollTrouble);
        rig.clock.advance(30s);
        Rig::settle();
        // The four requests are the failed one, the 503, PENDING and the 404; the 30 s after the
        // last add none.
        QCOMPARE(rig.statusRequests(), 4);
    }

    void aFailedFirstLoadIsAnErrorThatRetryStartsOver() {
        Rig rig;
        rig.open();
        QVERIFY(rig.transport->waitForPending(1));
        rig.transport->failNext();
        // Unlike a failed poll, a failed first load has no order to go on showing, so it ends in
        // the error phase.
        QTRY_COMPARE(rig.state().phase, PaymentPhase::error);
        QVERIFY(rig.state().errorIsNetwork());
        rig.scope.notifier(paymentControllerProvider(kCode))->retry();
        // Read without running the event loop: retry itself resets the phase and drops the old
        // error before any answer arrives.
        QCOMPARE(rig.state().phase, PaymentPhase::loading);
        QVERIFY(!rig.state().error);
        rig.answer(200, statusAnswer(u"PENDING"_s));
        QCOMPARE(rig.state().phase, PaymentPhase::waiting);
        // EXPIRED from the server closes the order at once, even though no expiry time is known on
        // this side.
        rig.tick(200, statusAnswer(u"EXPIRED"_s));
        QCOMPARE(rig.state().phase, PaymentPhase::closed);
        QCOMPARE(rig.state().status, PaymentStatus::expired);
        rig.scope.notifier(paymentControllerProvider(kCode))->retry();  // only after an error
        QCOMPARE(rig.state().phase, PaymentPhase::closed);
    }

    void disposalDropsLateAnswers() {
        Rig rig;
        const PaymentCreateResult order = created(rig.clock.nowUtc().addSecs(900));
        rig.remember(order);
        rig.open();
        rig.clock.advance(3s);
        QVERIFY(rig.transport->waitForPending(1));
        // Giving up the only subscription and flushing disposes the controller while its poll is
        // still open.
        rig.view = {};
        rig.scope.flush();
        QVERIFY(!rig.scope.exists(paymentControllerProvider(kCode)));
        // The late PAID reaches nobody: no refresh follows, no new poll starts, and the remembered
        // order stays although it was paid.
        rig.transport->answerJson(0, 200, statusAnswer(u"PAID"_s));
        Rig::settle();
        rig.clock.advance(30s);
        Rig::settle();
        QCOMPARE(rig.statusRequests(), 1);
        QCOMPARE(rig.refreshedWith.size(), 0);
        QCOMPARE(rig.pending()->createResult, order);
    }

    void theGiftCarriesToTheSameMonthsOnly() {
        Rig rig;
        auto* pending = rig.scope.notifier(pendingPaymentProvider);
        const auto create = [&](int months, std::optional<qint64> gift) {
            // The coroutine starts at the call and runs up to its request. It must be answered
            // before the task is waited for, or the wait could not end.
            QCoro::Task<PaymentCreateResult> making = pending->create(months, gift);
            if (!rig.transport->waitForPending(1)) return;
            QCOMPARE(std::get<QJsonDocument>(rig.transport->pending.first().request.body).object(),
                     (QJsonObject{{u"months"_s, months}}));
            rig.transport->answerJson(0, 200, createAnswer(months));
            waitForTask(std::move(making));
        };
        create(6, 150);
        QCOMPARE(rig.pending()->linhthach, std::optional<qint64>(150));
        // No gift is given, so the 150 of the previous order carries over, because the length is
        // again six months.
        create(6, std::nullopt);
        QCOMPARE(rig.pending()->linhthach, std::optional<qint64>(150));
        create(12, std::nullopt);
        QCOMPARE(rig.pending()->createResult.months, 12);
        // The 150 belonged to a six-month order, so a change to twelve months drops it.
        QCOMPARE(rig.pending()->linhthach, std::nullopt);
    }

    void anotherUserForgetsTheRememberedOrder() {
        Rig rig;
        // Held until the test ends, so that the provider stays alive across the flushes and can
        // react to the user.
        auto keep = rig.scope.listen(pendingPaymentProvider, [](const std::optional<PendingPayment>&) {});
        rig.remember(created(rig.clock.nowUtc().addSecs(900)));
        // Sets the same user again: only a different id may clear the order, not just any update.
        rig.scope.notifier(testUserProvider)->setState(u"u-1"_s);
        rig.scope.flush();
        QVERIFY(rig.pending());
        rig.scope.notifier(testUserProvider)->setState(u"u-2"_s);
        rig.scope.flush();
        QCOMPARE(rig.pending(), std::nullopt);
        // Stored anew, because the switch to u-2 has emptied it and signing out needs something to
        // clear.
        rig.remember(created(rig.clock.nowUtc().addSecs(900)));
        rig.scope.notifier(testUserProvider)->setState(std::nullopt);
        rig.scope.flush();
        QCOMPARE(rig.pending(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPaymentController)
#include "tst_payment_controller.moc"
