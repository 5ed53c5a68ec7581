// VIP status, payment orders polled until the stand-in's test control settles them, and the payment
// history, against the local stand-in over real sockets; the commerce repositories' providers.

#include "data/account/account_providers.h"
#include "data/payments/payment_repository.h"
#include "core/env/build_settings.h"
#include "data/payments/vip_repository.h"
#include "stand_in_api.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// Used both to count requests and to look up the last one, so a test can prove that a refused
// order sent nothing to this path.
const QString kCreatePath = QStringLiteral("/api/v1/payments/create");

}  // namespace

class TestPaymentRepositories : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

    // The stand-in's test control: the order becomes `status` once `afterPolls` more polls answered.
    void settle(const QString& orderCode, const QString& status, int afterPolls = 0) {
        // A failed QCOMPARE returns from this helper only: the test is marked as failed, but its
        // caller carries on with an order that was not settled.
        const test::HttpResult answer = stand_->server.admin(
            "POST", QStringLiteral("/__admin/orders"),
            {{"orderCode", orderCode}, {"status", status}, {"afterPolls", afterPolls}});
        QCOMPARE(answer.status, 200);
    }

private slots:
    // Runs before every test function and every data row, so orders, the signed-in user and
    // request counts do not carry over. If the server is not running, the check fails here and the
    // test body is not run.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    // The repositories are locals of the tests, so they are gone before the api they were built on
    // is destroyed.
    void cleanup() { stand_.reset(); }

    void vipStatusListsThePlans_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("vip");
        QTest::newRow("VIP") << QString::fromLatin1(DevServer::vipUserId) << true;
        QTest::newRow("not VIP") << QString::fromLatin1(DevServer::freeUserId) << false;
    }
    void vipStatusListsThePlans() {
        QFETCH(QString, userId);
        QFETCH(bool, vip);
        stand_->signIn(userId);
        VipRepository repository(stand_->api);
        const VipSnapshot snapshot = waitForTask(repository.status());
        QCOMPARE(snapshot.status.isVip, vip);
        // An expiry is present exactly when the user is VIP; without VIP the time is invalid.
        QCOMPARE(snapshot.status.expiresAt.isValid(), vip);
        QCOMPARE(snapshot.plans.size(), 3);
        QCOMPARE(snapshot.plans[0].months, qint64(1));
        QCOMPARE(snapshot.plans[1].months, qint64(6));
        QCOMPARE(snapshot.plans[1].amount, qint64(120000));
        QVERIFY(snapshot.plans[1].selected);
        QVERIFY(!snapshot.plans[2].selected);
        // A purchase extends a running VIP period from its expiry, not from today. With an expiry
        // on 10 January, the 6-month plan must end between 8 and 12 July; for a user without VIP
        // the same window is counted from now.
        const QDateTime from = vip ? snapshot.status.expiresAt : QDateTime::currentDateTimeUtc();
        QVERIFY(snapshot.plans[1].newExpiresAt > from.addMonths(6).addDays(-2));
        QVERIFY(snapshot.plans[1].newExpiresAt < from.addMonths(6).addDays(2));
    }

    void everyCallNeedsASignedInUser() {
        VipRepository vip(stand_->api);
        PaymentRepository payments(stand_->api);
        QCOMPARE(failureOf<ApiException>(vip.status()).code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(failureOf<ApiException>(payments.create(1)).statusCode(), std::optional(401));
        // The 401 is raised before an order request goes out, so the create path has seen none.
        QCOMPARE(stand_->server.requestCount(kCreatePath), 0);
    }

    void onlyOneSixOrTwelveMonthsAreOrdered() {
        // Signed in first, so that the refusal can only come from the number of months.
        stand_->signIn(DevServer::freeUserId);
        PaymentRepository repository(stand_->api);
        // The values cover a length between two plans, zero, a negative one and one above the
        // longest plan. Each is refused locally with the rejected value in the exception, and the
        // count below shows that no request was made.
        for (const int months : {3, 0, -6, 24}) {
            const InvalidArgumentException refused = failureOf<InvalidArgumentException>(repository.create(months));
            QCOMPARE(refused.name(), QStringLiteral("months"));
            QCOMPARE(refused.value(), QVariant(months));
            QCOMPARE(refused.message(), QStringLiteral("Chỉ nhận 1, 6 hoặc 12 tháng"));
        }
        QCOMPARE(stand_->server.requestCount(kCreatePath), 0);
    }

    void anOrderCarriesItsQrCodeAndCheckout() {
        stand_->signIn(DevServer::freeUserId);
        PaymentRepository repository(stand_->api);
        // Taken before the call, so the order's expiry can be bounded without knowing the server's
        // exact time.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const PaymentCreateResult order = waitForTask(repository.create(6));
        // The body holds the months alone. The price is the service's decision and is read from
        // the answer, as the amount checked below.
        QCOMPARE(stand_->server.lastRequest(kCreatePath, "POST").value("body").toString(), QStringLiteral("{\"months\":6}"));
        QVERIFY(!order.paid);
        QVERIFY(order.orderCode.startsWith(QStringLiteral("TVR")));
        QCOMPARE(order.amount, qint64(120000));
        QCOMPARE(order.months, qint64(6));
        QVERIFY(order.qrCode.has_value());
        QVERIFY(order.qrCode->startsWith(QStringLiteral("000201010212")));
        // This piece ends in 120000, the order's amount, and the next check finds the order code:
        // the QR text carries both.
        QVERIFY(order.qrCode->contains(QStringLiteral("5406120000")));
        QVERIFY(order.qrCode->contains(order.orderCode));
        QVERIFY(order.checkoutUrl.has_value());
        // secsTo() counts from the expiry to the target of 15 minutes after "before", so a later
        // expiry gives a negative number. An order created 3 seconds after "before" gives -3 and
        // passes; up to 60 seconds late and 1 second early are accepted.
        QVERIFY(order.expiresAt.secsTo(before.addSecs(15 * 60)) <= 1);
        QVERIFY(order.expiresAt.secsTo(before.addSecs(15 * 60)) >= -60);

        // On the checkout host the program's build allows (the demo's stand-in); this test's stand-in serves the
        // same page at its own origin.
        const QUrl checkoutUrl(*order.checkoutUrl);
        QCOMPARE(checkoutUrl.authority(), QString::fromUtf8(env::build_settings::checkoutHost));
        QNetworkAccessManager browser;
        // Only the path of the checkout URL is used, and the request goes to this test's server,
        // so the test does not contact the checkout host.
        const test::HttpResult checkout = test::sendAndWait(browser, stand_->server.request(checkoutUrl.path()));
        QCOMPARE(checkout.status, 200);
        QVERIFY(QString::fromUtf8(checkout.body).contains(QStringLiteral("120.000 đ")));

        QCOMPARE(waitForTask(repository.create(6)).orderCode, order.orderCode);  // the pending order is re-used
        // Re-use depends on the plan too: asking for 1 month while the 6-month order is pending
        // gives a new order.
        QVERIFY(waitForTask(repository.create(1)).orderCode != order.orderCode);
    }

    void anOrderTurnsPaidAfterTwoPolls() {
        stand_->signIn(DevServer::freeUserId);
        PaymentRepository repository(stand_->api);
        const PaymentCreateResult order = waitForTask(repository.create(6));
        // With 2 more polls to answer first, polls one and two still say pending and the third
        // says PAID.
        settle(order.orderCode, QStringLiteral("PAID"), 2);

        QList<PaymentStatus> seen;
        PaymentStatusResult result;
        // The limit of five polls keeps an order that does not settle from looping forever; the
        // comparison of the whole sequence then fails instead.
        do {
            result = waitForTask(repository.status(order.orderCode));
            seen << result.status;
        } while (result.status == PaymentStatus::pending && seen.size() < 5);
        QCOMPARE(seen, (QList<PaymentStatus>{PaymentStatus::pending, PaymentStatus::pending, PaymentStatus::paid}));
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/payments/status")).value("query").toString(),
                 QStringLiteral("orderCode=") + order.orderCode);
        QVERIFY(result.paid);
        QCOMPARE(result.amount, qint64(120000));
        QCOMPARE(result.months, qint64(6));
        QVERIFY(result.vip.has_value());
        // The poll that reports the payment also carries the new VIP state, so it can be read
        // without asking for the VIP status again.
        const VipStatus vip = VipStatus::fromJson(*result.vip);
        QVERIFY(vip.isVip);
        QCOMPARE(vip.lastPlanMonths, std::optional(6));
        // The user had no VIP before, so the six months count from now, again with two days of
        // tolerance.
        QVERIFY(vip.expiresAt > QDateTime::currentDateTimeUtc().addMonths(6).addDays(-2));

        // The payment must also show outside the poll: as the first order of the history, and in
        // the status that a separate VIP repository fetches.
        const QList<PaymentOrder> history = waitForTask(repository.history());
        QCOMPARE(history.first().orderId, order.orderCode);
        QCOMPARE(history.first().status, std::optional(PaymentOrderStatus::paid));
        QCOMPARE(history.first().linhthach, std::optional<qint64>(132));
        QVERIFY(history.first().fromApp());
        QVERIFY(history.first().vipUntilAfter.isValid());
        QVERIFY(waitForTask(VipRepository(stand_->api).status()).status.isVip);
    }

    void anOrderEndsUnpaid_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<PaymentStatus>("status");
        QTest::newRow("cancelled") << QStringLiteral("CANCELLED") << PaymentStatus::cancelled;
        QTest::newRow("expired") << QStringLiteral("EXPIRED") << PaymentStatus::expired;
    }
    void anOrderEndsUnpaid() {
        QFETCH(QString, control);
        QFETCH(PaymentStatus, status);
        stand_->signIn(DevServer::freeUserId);
        PaymentRepository repository(stand_->api);
        const PaymentCreateResult order = waitForTask(repository.create(1));
        // The order is shown to be pending before it is settled. Settling without a poll count
        // uses 0, so the very next poll already gives the final status.
        QCOMPARE(waitForTask(repository.status(order.orderCode)).status, PaymentStatus::pending);
        settle(order.orderCode, control);
        const PaymentStatusResult result = waitForTask(repository.status(order.orderCode));
        QCOMPARE(result.status, status);
        QVERIFY(!result.paid);
        QCOMPARE(result.vip, std::nullopt);
        QVERIFY(!waitForTask(VipRepository(stand_->api).status()).status.isVip);
        // A cancelled or expired order is not handed out again, although a pending one for the
        // same months would be.
        QVERIFY(waitForTask(repository.create(1)).orderCode != order.orderCode);
    }

    void anotherUsersOrderIsNotFound() {
        stand_->signIn(DevServer::freeUserId);
        const QString orderCode = waitForTask(PaymentRepository(stand_->api).create(1)).orderCode;
        stand_->signIn(DevServer::vipUserId);
        const ApiException error = failureOf<ApiException>(PaymentRepository(stand_->api).status(orderCode));
        QCOMPARE(error.code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(error.statusCode(), std::optional(404));
        QCOMPARE(error.message(), QStringLiteral("Không tìm thấy đơn hàng."));
    }

    void historiesShortAndFull() {
        stand_->signIn(DevServer::vipUserId);
        // PaymentRepository gives a bare list and sends no query; PaymentHistoryRepository asks
        // the same path with include=all and gives a record with totals. The query must be checked
        // before the second call, which replaces the last request for that path.
        const QList<PaymentOrder> paid = waitForTask(PaymentRepository(stand_->api).history());
        QCOMPARE(paid.size(), 2);
        QCOMPARE(paid[0].orderId, QStringLiteral("TVR2609020417"));
        QCOMPARE(paid[0].source, QStringLiteral("web"));
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/payments/history")).value("query").toString(), QString());

        const PaymentHistory full = waitForTask(PaymentHistoryRepository(stand_->api).history());
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/payments/history")).value("query").toString(),
                 QStringLiteral("include=all"));
        QCOMPARE(full.orders.size(), 3);
        // The full history has one order more than the short one, with an expired order in the
        // middle. That order has no linhthach value at all, which is not the same as 0.
        QCOMPARE(full.orders[1].status, std::optional(PaymentOrderStatus::expired));
        QCOMPARE(full.orders[1].linhthach, std::nullopt);
        QCOMPARE(full.linhthachTotal, std::optional<qint64>(154));
        QVERIFY(full.vipExpiresAt > QDateTime::currentDateTimeUtc().addDays(24));

        stand_->signIn(DevServer::expiringVipUserId);
        const PaymentHistory expiring = waitForTask(PaymentHistoryRepository(stand_->api).history());
        QCOMPARE(expiring.orders.first().status, std::optional(PaymentOrderStatus::processing));
    }

    void theCommerceProvidersShareTheScopesClient() {
        // The override hands the scope a pointer to the test's own client. The scope is a local
        // and ends before cleanup() destroys that client.
        ProviderScope scope({network::apiClientProvider.overrideWithValue(&stand_->api)});
        VipRepository* vip = scope.read(vipRepositoryProvider);
        // A second read gives the same pointer, so the scope keeps one repository and does not
        // build one per read.
        QCOMPARE(scope.read(vipRepositoryProvider), vip);
        QVERIFY(scope.read(paymentRepositoryProvider));
        QVERIFY(scope.read(shopRepositoryProvider));
        QVERIFY(scope.read(donateRepositoryProvider));
        QVERIFY(scope.read(releaseRepositoryProvider));
        QVERIFY(scope.read(speedtestRepositoryProvider));
        // The sign-in comes after the repository was created. That it still takes effect shows
        // that the repository uses the overridden client itself, not a sign-in state captured
        // earlier.
        stand_->signIn(DevServer::vipUserId);
        QVERIFY(waitForTask(vip->status()).status.isVip);
    }
};

// No GUI is needed, but the QCoreApplication created here is, since socket replies are delivered
// through its event loop.
QTEST_GUILESS_MAIN(TestPaymentRepositories)
#include "tst_payment_repositories.moc"
