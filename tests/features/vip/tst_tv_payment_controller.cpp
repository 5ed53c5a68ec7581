// The TV payment controller over a hand-moved scheduler and scripted service calls: the 700 ms rest before a
// create, the per-plan cache, the close past the expiry's grace, a paid reply after a plan switch, an order
// paid at creation, the poll back-off, and what does nothing.

#include "../tv_login/fake_tv_scheduler.h"
#include "core/network/api_exception.h"
#include "features/vip/tv/tv_payment_controller.h"

#include <QCoro/QCoroSignal>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::FakeTvScheduler;

namespace {

// A coroutine awaiting this signal stays suspended until it is emitted, so a test decides when a
// held status reply goes on.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The service as the test scripts it: orders made with the given expiry (none when invalid), status answers
// from a queue (pending once it runs dry), and replies held at a gate while `holdStatus` is set.
struct ScriptedService {
    FakeTvScheduler& scheduler;
    // Counted from the scheduler's present time when an order is made. Without a value the order's
    // `expiresAt` is left at its default, which the controller takes as an order without expiry.
    std::optional<std::chrono::seconds> lifetime = 15min;
    bool createPaid = false;
    bool createFails = false;
    bool holdStatus = false;
    // Functions instead of plain results, so that an answer can also throw. The exception then
    // reaches the controller through the awaited task, as a failed request would.
    QList<std::function<PaymentStatusResult()>> answers;
    QList<qint64> created;
    QStringList polled;
    QList<std::optional<VipStatus>> paidWith;
    Gate gate;

    QCoro::Task<PaymentCreateResult> create(qint64 months) {
        // Recorded ahead of the failure check, so a failed create counts as a call too; the test
        // of the failed create relies on that.
        created.append(months);
        if (createFails) throw network::ApiException(u"TRY_AGAIN"_s, u"Máy chủ bận"_s, 503);
        PaymentCreateResult order;
        // The running count keeps the codes apart even for the same plan: the calls 1, 6, 6, 1
        // give TVR1-1, TVR6-2, TVR6-3 and TVR1-4. A test can thus tell a reused order from a new
        // one.
        order.orderCode = u"TVR%1-%2"_s.arg(months).arg(created.size());
        order.qrCode = u"000201010212"_s + order.orderCode;
        order.months = months;
        order.amount = 49000 * months;
        order.paid = createPaid;
        if (lifetime) order.expiresAt = scheduler.now().addSecs(lifetime->count());
        co_return order;
    }
    // The code is taken by value because the coroutine may still be suspended at the gate when its
    // caller's string is gone.
    QCoro::Task<PaymentStatusResult> status(QString code) {
        polled.append(code);
        // The flag is read once, on entry. Clearing it later lets new polls through but does not
        // wake one that already waits; the signal does that. The queue is looked at after the
        // gate, so an answer may be queued while the reply is held.
        if (holdStatus) co_await qCoro(&gate, &Gate::opened);
        if (answers.isEmpty()) co_return PaymentStatusResult{};
        co_return answers.takeFirst()();
    }
};

// The 37 days are what the plan switch test looks for in the VIP state handed to the paid
// callback.
PaymentStatusResult paidReply() {
    PaymentStatusResult reply;
    reply.status = PaymentStatus::paid;
    reply.paid = true;
    reply.vip = QJsonObject{{u"isVip"_s, true}, {u"daysLeft"_s, 37}};
    return reply;
}

PaymentStatusResult statusReply(PaymentStatus status) {
    PaymentStatusResult reply;
    reply.status = status;
    return reply;
}

// The controller is declared after the scheduler and the service it uses, so it is built after
// them and destroyed before them. Keep that order when adding members.
struct Stand {
    FakeTvScheduler scheduler;
    ScriptedService service{scheduler};
    // The controller reaches this through a lambda that looks it up at call time, so a test may
    // assign another callback after the stand is built.
    std::function<QCoro::Task<>(std::optional<VipStatus>)> paid = [this](std::optional<VipStatus> vip) -> QCoro::Task<> {
        service.paidWith.append(vip);
        co_return;
    };
    // The last argument is the poll interval: a pending order is asked about every 3 s until
    // failures stretch the wait.
    TvPaymentController controller{scheduler,
                                   [this](qint64 months) { return service.create(months); },
                                   [this](QString code) { return service.status(code); },
                                   [this](std::optional<VipStatus> vip) { return paid(vip); },
                                   3s};
    int changes = 0;

    Stand() { QObject::connect(&controller, &TvPaymentController::changed, [this] { ++changes; }); }

    TvPayPhase phase() const { return controller.state().phase; }
    QString shownCode() const { return controller.state().order ? controller.state().order->orderCode : QString(); }
};

}  // namespace

class TestTvPaymentController : public QObject {
    Q_OBJECT

private slots:
    // Each selection starts the rest anew: 600 ms on one month and 699 ms on six make 1299 ms in
    // all, yet neither plan had its 700 ms. Activating twelve months then creates at once and
    // drops the six-month create that had 1 ms to go.
    void focusMustRestBeforeACreateWhileActivatingCreatesAtOnce() {
        Stand stand;
        stand.controller.select(1);
        // The phase reads as creating from the start of the rest, before the service has been
        // called.
        QCOMPARE(stand.phase(), TvPayPhase::creating);
        stand.scheduler.advance(600ms);
        stand.controller.select(6);
        stand.scheduler.advance(699ms);
        QVERIFY(stand.service.created.isEmpty());
        stand.controller.select(12, true);
        QCOMPARE(stand.service.created, (QList<qint64>{12}));
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
        stand.controller.select(6);
        stand.scheduler.advance(700ms);
        QCOMPARE(stand.service.created, (QList<qint64>{12, 6}));
        QCOMPARE(stand.controller.state().months, std::optional<qint64>(6));
    }

    void aCachedOrderIsShownAgainUntilItExpires() {
        Stand stand;
        stand.controller.select(1, true);
        const QString first = stand.shownCode();
        stand.controller.select(6, true);
        stand.controller.select(1, true);
        QCOMPARE(stand.shownCode(), first);
        QCOMPARE(stand.service.created.size(), 2);
        stand.scheduler.advance(15min);  // the order of one month runs out (no grace for reuse)
        // Another plan comes first because selecting the plan already shown does nothing. Both
        // orders were made at the same virtual time, so both have run out and each plan needs a
        // new create.
        stand.controller.select(6, true);
        stand.controller.select(1, true);
        QCOMPARE(stand.service.created, (QList<qint64>{1, 6, 6, 1}));
        QVERIFY(stand.shownCode() != first);
    }

    void anOrderWithoutExpiryIsAlwaysReusedAndNeverClosedByTime() {
        Stand stand;
        stand.service.lifetime.reset();
        stand.controller.select(1, true);
        stand.scheduler.advance(2h);
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
        // Without an expiry the remaining time is 0, so a zero alone does not mean that the order
        // has run out.
        QCOMPARE(stand.controller.remaining(), 0ms);
        stand.controller.select(6, true);
        stand.controller.select(1, true);
        QCOMPARE(stand.service.created.size(), 2);
    }

    // With a 12 s lifetime and a poll every 3 s, the poll at 42 s is exactly 30 s past the expiry
    // and leaves the order open; the one at 45 s is 33 s past and closes it. The status becomes
    // expired although the service still answers pending.
    void aPendingOrderClosesOnlyMoreThanThirtySecondsPastItsExpiry() {
        Stand stand;
        stand.service.lifetime = 12s;
        stand.controller.select(1, true);
        QVERIFY(stand.controller.remaining() == 12s);
        stand.scheduler.advance(42s);  // the poll at expiry + 30 s exactly
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
        QVERIFY(stand.controller.remaining() < 0ms);
        stand.scheduler.advance(3s);
        QCOMPARE(stand.phase(), TvPayPhase::closed);
        QCOMPARE(stand.controller.state().status, std::optional<PaymentStatus>(PaymentStatus::expired));
        QVERIFY(stand.scheduler.pendingDelays().isEmpty());
        // A closed plan's order left the cache: coming back makes a new one.
        stand.controller.select(6, true);
        stand.controller.select(1, true);
        QCOMPARE(stand.service.created, (QList<qint64>{1, 6, 1}));
    }

    // The poll for the one-month order has to be in flight before the switch, and its reply has to
    // come before the other plan's rest ends. Virtual time stands still during QTRY_COMPARE, so
    // the six-month create cannot slip in.
    void aPaidReplyAfterAPlanSwitchEndsPaidForThePaidPlan() {
        Stand stand;
        stand.controller.select(1, true);
        stand.service.holdStatus = true;
        stand.service.answers = {paidReply};
        stand.scheduler.advance(3s);
        QCOMPARE(stand.service.polled.size(), 1);
        stand.controller.select(6);  // its create is due in 700 ms
        stand.service.holdStatus = false;
        emit stand.service.gate.opened();
        QTRY_COMPARE(stand.phase(), TvPayPhase::paid);  // the held reply resumes on the next turn
        QCOMPARE(stand.controller.state().months, std::optional<qint64>(1));
        QCOMPARE(stand.service.paidWith.size(), 1);
        QCOMPARE(stand.service.paidWith.first()->daysLeft, 37);
        stand.scheduler.advance(10s);
        QCOMPARE(stand.service.created, (QList<qint64>{1}));  // the other plan's create never ran
        // Paid is final: neither an activated plan nor a retry leaves it.
        stand.controller.select(12, true);
        stand.controller.retry();
        QCOMPARE(stand.phase(), TvPayPhase::paid);
        QCOMPARE(stand.service.created.size(), 1);
    }

    void anOrderPaidAtCreationEndsWithoutAPoll() {
        Stand stand;
        stand.service.createPaid = true;
        stand.controller.select(6, true);
        QCOMPARE(stand.phase(), TvPayPhase::paid);
        // An order paid at creation brings no VIP state with it, so the callback gets nullopt.
        QCOMPARE(stand.service.paidWith, (QList<std::optional<VipStatus>>{std::nullopt}));
        stand.scheduler.advance(1min);
        QVERIFY(stand.service.polled.isEmpty());
    }

    void failedPollsBackOffAndASuccessResetsTheCount() {
        Stand stand;
        stand.controller.select(1, true);
        // Five failures; after them the queue is dry and the sixth poll gets the default pending
        // answer.
        for (int i = 0; i < 5; ++i)
            stand.service.answers.append([]() -> PaymentStatusResult { throw network::ApiException(u"NETWORK"_s, u"Mất mạng"_s); });
        QList<std::chrono::milliseconds> waits;
        for (int i = 0; i < 6; ++i) {
            // `value(0)` yields 0 ms when nothing is scheduled, so a lost poll shows up as a wrong
            // wait instead of an access out of range.
            waits.append(stand.scheduler.pendingDelays().value(0));
            stand.scheduler.advance(waits.last());
        }
        // The first 3 s is the normal interval. After one failure the wait is 3 s, after two 6 s,
        // after three 12 s, after four 24 s, and after five still 24 s. The pending answer clears
        // the count, so the next wait is 3 s again.
        QCOMPARE(waits, (QList<std::chrono::milliseconds>{3s, 3s, 6s, 12s, 24s, 24s}));
        QCOMPARE(stand.service.polled.size(), 6);  // the sixth answered pending
        QCOMPARE(stand.scheduler.pendingDelays(), (QList<std::chrono::milliseconds>{3s}));
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
    }

    void theEndsOfAnOrder_data() {
        QTest::addColumn<bool>("notFound");
        QTest::addColumn<int>("status");
        QTest::newRow("cancelled") << false << int(PaymentStatus::cancelled);
        QTest::newRow("expired") << false << int(PaymentStatus::expired);
        QTest::newRow("not found reads as cancelled") << true << int(PaymentStatus::cancelled);
    }
    void theEndsOfAnOrder() {
        QFETCH(bool, notFound);
        QFETCH(int, status);
        Stand stand;
        stand.controller.select(1, true);
        // An order the service does not know counts as an answer and closes at the first poll,
        // unlike the network failures above, which keep the order waiting.
        if (notFound)
            stand.service.answers = {[]() -> PaymentStatusResult { throw network::ApiException(u"NOT_FOUND"_s, u"Không thấy"_s, 404); }};
        else
            stand.service.answers = {[status] { return statusReply(PaymentStatus(status)); }};
        stand.scheduler.advance(3s);
        QCOMPARE(stand.phase(), TvPayPhase::closed);
        QCOMPARE(stand.controller.state().status, std::optional<PaymentStatus>(PaymentStatus(status)));
        // Selecting the plan in question does nothing, closed or failed: retry starts again.
        stand.controller.select(1, true);
        QCOMPARE(stand.phase(), TvPayPhase::closed);
        stand.controller.retry();
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
        QCOMPARE(stand.service.created.size(), 2);
    }

    void aFailedCreateIsAnErrorAndRetryCreatesAtOnce() {
        Stand stand;
        stand.service.createFails = true;
        stand.controller.select(6, true);
        QCOMPARE(stand.phase(), TvPayPhase::error);
        QVERIFY(stand.controller.state().error);
        stand.controller.select(6, true);
        QCOMPARE(stand.service.created.size(), 1);
        stand.service.createFails = false;
        stand.controller.retry();
        QCOMPARE(stand.phase(), TvPayPhase::waiting);
        QCOMPARE(stand.controller.state().months, std::optional<qint64>(6));
    }

    void aFailingPaidCallbackLeavesThePaidState() {
        Stand stand;
        // The `co_return` is never reached, but it makes the lambda a coroutine. Without it the
        // exception would leave the call itself instead of travelling in the task.
        stand.paid = [](std::optional<VipStatus>) -> QCoro::Task<> {
            throw std::runtime_error("refresh failed");
            co_return;
        };
        stand.controller.select(1, true);
        stand.service.answers = {paidReply};
        stand.scheduler.advance(3s);
        QCOMPARE(stand.phase(), TvPayPhase::paid);
    }

    // A create is still resting when `dispose` comes. It has to be cancelled, or the minute that
    // follows would run it, and the later select has to be ignored as well.
    void afterDisposeNothingIsToldOrScheduled() {
        Stand stand;
        stand.controller.select(1);
        const int before = stand.changes;
        stand.controller.dispose();
        stand.scheduler.advance(1min);
        stand.controller.select(6, true);
        QCOMPARE(stand.changes, before);
        QVERIFY(stand.service.created.isEmpty());
        QVERIFY(stand.scheduler.pendingDelays().isEmpty());
    }
};

// No window is needed, but an event loop is: the QTRY check of the held reply waits in it.
QTEST_GUILESS_MAIN(TestTvPaymentController)
#include "tst_tv_payment_controller.moc"
