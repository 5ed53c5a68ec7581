// The donation fund against the local stand-in over real sockets: its progress and donors read without a
// token, donation orders polled until the test control settles them, and VIP bought with linh thạch.

#include "data/donations/donate_repository.h"
#include "data/payments/vip_repository.h"
#include "data/shop/shop_repository.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

const QString kCreatePath = QStringLiteral("/api/v1/donate/create");

}  // namespace

// Each test starts its own server, signs a viewer in where needed and compares the repository's
// answers with the request the server recorded. The shop and VIP repositories share the same api
// object, so they show the effect of a donation or purchase on the balance and the membership.
class TestDonateRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

    // Makes a new repository for each call; it lives until the end of the full expression, so it
    // outlasts the waitForTask around it. Nothing is carried between calls: an order made through
    // one repository is polled through another.
    DonateRepository donate() { return DonateRepository(stand_->api); }

    // Looks at the latest request recorded for the path, so it has to be called after the request
    // and before another one to the same path.
    bool sentAToken(const QString& path) {
        return stand_->server.lastRequest(path).value("headers").toObject().contains("authorization");
    }

private slots:
    // Orders and balances change during the tests, so each one begins with a new server; the
    // expected sums below rely on its starting amounts.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    void cleanup() { stand_.reset(); }

    void progressIsReadWithoutAToken() {
        // Signing in is the point of the test: a token is available and must still be left out.
        stand_->signIn(DevServer::vipUserId);
        const DonateProgress progress = waitForTask(donate().progress());
        QVERIFY(!sentAToken(QStringLiteral("/api/v1/donate")));
        QCOMPARE(progress.name, QStringLiteral("Quỹ xây dựng tông môn TAVIRELO"));
        QVERIFY(progress.open);
        QCOMPARE(progress.closedReason, std::nullopt);
        QCOMPARE(progress.goalVnd, qint64(50000000));
        QCOMPARE(progress.raisedVnd, qint64(39730000));
        // 39730000 of 50000000 is 79.46 percent, given here with one decimal.
        QCOMPARE(progress.percent, 79.5);
        QCOMPARE(progress.donors, qint64(8));
        QCOMPARE(progress.minAmount, qint64(10000));
        QCOMPARE(progress.step, qint64(1000));
        QCOMPARE(progress.goals.size(), 3);
        // The three goals cover three states: reached and closed, open, and closed without being
        // reached. A goal that is not open is therefore not necessarily done.
        QVERIFY(progress.goals[0].done);
        QVERIFY(!progress.goals[0].open);
        QVERIFY(progress.goals[1].open);
        QVERIFY(!progress.goals[2].done);
        QVERIFY(!progress.goals[2].open);
    }

    void donorsAreReadWithoutAToken() {
        stand_->signIn(DevServer::vipUserId);
        const QList<DonorEntry> donors = waitForTask(donate().donors());
        QVERIFY(!sentAToken(QStringLiteral("/api/v1/donate/donors")));
        QCOMPARE(donors.size(), 8);
        QCOMPARE(donors[0], (DonorEntry{1, QStringLiteral("Nguyễn Hoàng Nam"), 5000000}));
        QCOMPARE(donors[2], (DonorEntry{3, QStringLiteral("Ẩn danh"), 1500000}));
        QCOMPARE(donors[6].name, QStringLiteral("Ẩn danh"));
    }

    void aDonationWithoutAGoalSendsOnlyTheAmount() {
        stand_->signIn(DevServer::freeUserId);
        const DonateCreateResult order = waitForTask(donate().create(50000));
        // Comparing the raw text shows that the goal key is absent, not sent as null.
        QCOMPARE(stand_->server.lastRequest(kCreatePath, "POST").value("body").toString(), QStringLiteral("{\"amount\":50000}"));
        QVERIFY(order.orderCode.startsWith(QStringLiteral("DN")));
        QCOMPARE(order.amount, qint64(50000));
        // Two linh thạch for every 1000 donated: 50000 / 1000 * 2 = 100.
        QCOMPARE(order.linhthach, qint64(100));
        QVERIFY(order.qrCode.has_value());
        QVERIFY(order.qrCode->contains(QStringLiteral("540550000")));

        waitForTask(donate().create(20000, QStringLiteral("phu-de")));
        QCOMPARE(stand_->server.lastRequest(kCreatePath, "POST").value("body").toString(),
                 QStringLiteral("{\"amount\":20000,\"goal\":\"phu-de\"}"));
    }

    // Each row breaks one rule only. 9000 is a whole number of steps but under 10000, 12345 is
    // large enough but no multiple of 1000, and 50001000 is a multiple that exceeds the maximum by
    // one step.
    void theServiceRefusesOddDonations_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("code");
        QTest::newRow("below the minimum") << qint64(9000) << QString() << QStringLiteral("INVALID_AMOUNT");
        QTest::newRow("not a whole step") << qint64(12345) << QString() << QStringLiteral("INVALID_AMOUNT");
        QTest::newRow("above the maximum") << qint64(50001000) << QString() << QStringLiteral("INVALID_AMOUNT");
        QTest::newRow("an unknown goal") << qint64(20000) << QStringLiteral("xay-chua") << QStringLiteral("GOAL_NOT_FOUND");
        QTest::newRow("a closed goal") << qint64(20000) << QStringLiteral("ban-quyen") << QStringLiteral("GOAL_CLOSED");
        // A reached goal gives the same code as a closed one, so the code alone does not tell them
        // apart.
        QTest::newRow("a reached goal") << qint64(20000) << QStringLiteral("may-chu-2027") << QStringLiteral("GOAL_CLOSED");
    }
    void theServiceRefusesOddDonations() {
        QFETCH(qint64, amount);
        QFETCH(QString, goal);
        QFETCH(QString, code);
        stand_->signIn(DevServer::freeUserId);
        // An empty goal in the table means none was chosen, so it is passed as nullopt and not as
        // an empty key.
        const ApiException refused = failureOf<ApiException>(
            donate().create(amount, goal.isEmpty() ? std::nullopt : std::optional(goal)));
        QCOMPARE(refused.code(), code);
        QCOMPARE(refused.statusCode(), std::optional(400));
    }

    // Follows one order from creation through polling to payment, then checks each place where the
    // money must appear: the viewer's balance, the fund, the goal and the donor list.
    void aPaidDonationCreditsLinhthach() {
        stand_->signIn(DevServer::freeUserId);
        const DonateCreateResult order = waitForTask(donate().create(100000, QStringLiteral("phu-de")));
        const DonateStatusResult waiting = waitForTask(donate().status(order.orderCode));
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/donate/status")).value("query").toString(),
                 QStringLiteral("orderCode=") + order.orderCode);
        // The linh thạch stays 0 while the order is pending, although the order already promised
        // an amount.
        QCOMPARE(waiting, (DonateStatusResult{QStringLiteral("PENDING"), false, 0}));
        QVERIFY(!waiting.ended());

        // The test control plays the part of the payment; without it the order would stay pending.
        stand_->server.admin("POST", QStringLiteral("/__admin/orders"), {{"orderCode", order.orderCode}, {"status", "PAID"}});
        const DonateStatusResult paid = waitForTask(donate().status(order.orderCode));
        QCOMPARE(paid, (DonateStatusResult{QStringLiteral("PAID"), true, 200}));
        // ended() means ended without payment, so a polling loop must test paid as well or it
        // would never stop on success.
        QVERIFY(!paid.ended());
        // The free viewer starts with 20, and 100000 / 1000 * 2 = 200 is added.
        QCOMPARE(waitForTask(ShopRepository(stand_->api).me()).linhthach, qint64(220));

        const DonateProgress progress = waitForTask(donate().progress());
        // The fund grows by the full 100000, from 39730000, and the donation counts towards the
        // chosen goal too.
        QCOMPARE(progress.raisedVnd, qint64(39830000));
        QCOMPARE(progress.goals[1].raisedVnd, qint64(6550000));
        QCOMPARE(progress.donors, qint64(9));
        const QList<DonorEntry> donors = waitForTask(donate().donors());
        QVERIFY(donors.contains(DonorEntry{8, QStringLiteral("Lê Thu Hà"), 100000}));  // after an equal earlier gift
    }

    void aDonationEndsUnpaid_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("cancelled") << QStringLiteral("CANCELLED");
        QTest::newRow("expired") << QStringLiteral("EXPIRED");
    }
    void aDonationEndsUnpaid() {
        QFETCH(QString, status);
        stand_->signIn(DevServer::freeUserId);
        const DonateCreateResult order = waitForTask(donate().create(10000));
        stand_->server.admin("POST", QStringLiteral("/__admin/orders"), {{"orderCode", order.orderCode}, {"status", status}});
        // Both endings stop the polling and credit nothing; status keeps the server's word so that
        // they can be told apart.
        const DonateStatusResult ended = waitForTask(donate().status(order.orderCode));
        QCOMPARE(ended.status, status);
        QVERIFY(ended.ended());
        QVERIFY(!ended.paid);
        QCOMPARE(ended.linhthach, qint64(0));
    }

    void creatingAndPollingNeedASignedInUser() {
        QCOMPARE(failureOf<ApiException>(donate().create(10000)).code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(failureOf<ApiException>(donate().status(QStringLiteral("DN1"))).code(), QStringLiteral("UNAUTHORIZED"));
        // Signed out, create fails before anything is sent, so no order can be left behind on the
        // server.
        QCOMPARE(stand_->server.requestCount(kCreatePath), 0);
        stand_->signIn(DevServer::freeUserId);
        // Once signed in, the poll is answered, and an unknown order code is an error and not a
        // pending state.
        QCOMPARE(failureOf<ApiException>(donate().status(QStringLiteral("DN2612140999"))).code(),
                 QStringLiteral("NOT_FOUND"));
    }

    void vipWithTooLittleLinhthachIsRefused() {
        stand_->signIn(DevServer::freeUserId);
        const ApiException refused = failureOf<ApiException>(donate().buyVipWithLinhthach(1));
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/vip/buy"), "POST").value("body").toString(),
                 QStringLiteral("{\"months\":1}"));
        QCOMPARE(refused.code(), QStringLiteral("INSUFFICIENT_LINHTHACH"));
        QCOMPARE(refused.statusCode(), std::optional(400));
        // The error keeps the extra fields of the answer, so a caller can show how much is
        // missing: 88 - 20 = 68.
        QCOMPARE(refused.error().value("required"), QJsonValue(88));
        QCOMPARE(refused.error().value("balance"), QJsonValue(20));
        QVERIFY(!waitForTask(VipRepository(stand_->api).status()).status.isVip);
    }

    void vipForLinhthachExtendsVip() {
        stand_->signIn(DevServer::vipUserId);
        // Read before the purchase, since the new expiry is judged against the old one.
        const QDateTime before = waitForTask(VipRepository(stand_->api).status()).status.expiresAt;
        QCOMPARE(waitForTask(donate().buyVipWithLinhthach(1)), qint64(350 - 88));
        const VipStatus after = waitForTask(VipRepository(stand_->api).status()).status;
        // The bought month is added to the current expiry, not counted from today, which would
        // fall short for a viewer with weeks left. The two days of slack allow for a month counted
        // as 30 days, where addMonths may step over 31.
        QVERIFY(after.expiresAt > before.addMonths(1).addDays(-2));
        QCOMPARE(after.lastPlanMonths, std::optional(1));
        QCOMPARE(waitForTask(ShopRepository(stand_->api).me()).linhthach, qint64(350 - 88));
    }

    void aVipPurchaseAnswerWithoutLinhthachGivesZero() {
        stand_->signIn(DevServer::vipUserId);
        // Replaces the server's answer with a successful one whose balance is text. Unlike the
        // donation records, this reading accepts no numeric text.
        stand_->server.addFault({{"path", "/api/v1/vip/buy"}, {"kind", "status"}, {"status", 200},
                                 {"body", "{\"ok\":true,\"linhthach\":\"50\"}"}, {"contentType", "application/json"}});
        // Zero can thus mean an unreadable balance as well as an empty one; the purchase itself is
        // not reported as failed.
        QCOMPARE(waitForTask(donate().buyVipWithLinhthach(6)), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestDonateRepository)
#include "tst_donate_repository.moc"
