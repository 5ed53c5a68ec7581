// A VIP order against the stand-in over real sockets, timers on a virtual clock: created, its transfer note
// read, its QR code saved, polled to paid with the VIP state refreshed and the plans read again; another
// user's order while polling; and a payment that outlives a cut status connection and a dropped realtime
// socket.

#include "../../data/session/session_stand.h"
#include "core/network/api_providers.h"
#include "core/realtime/pusher_client.h"
#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "qr_reader.h"
#include "stand_in_api.h"
#include "stand_in_realtime.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kStatusPath = u"/api/v1/payments/status"_s;
const QString kVipStatusPath = u"/api/v1/vip/status"_s;

struct Rig {
    test::StandInApi stand;
    VirtualClock clock;
    QList<std::optional<VipStatus>> refreshedWith;
    ProviderScope scope{
        network::apiClientProvider.overrideWithValue(&stand.api),
        clockProvider.overrideWithValue(&clock),
        timerFactoryProvider.overrideWithValue(&clock),
        auth::signedInProvider.overrideWith([](Ref&) -> std::optional<auth::SignedIn> {
            auth::SignedIn signedIn;
            signedIn.user.id = QString::fromLatin1(DevServer::freeUserId);
            return signedIn;
        }),
        vipRefresherProvider.overrideWithValue(VipRefresher([this](std::optional<VipStatus> fresh) {
            refreshedWith.append(fresh);
            return echo(fresh);
        })),
    };
    // The buy-VIP page watching the plans, and the payment page watching its order.
    ProviderSubscription plans;
    ProviderSubscription order;

    Rig() {
        stand.signIn(QString::fromLatin1(DevServer::freeUserId));
        plans = scope.listen(buyVipStatusProvider, [](const AsyncValue<VipSnapshot>&) {});
    }
    ~Rig() {
        order = {};
        plans = {};
        scope.flush();
    }
    static QCoro::Task<std::optional<VipStatus>> echo(std::optional<VipStatus> fresh) { co_return fresh; }

    PaymentCreateResult create(int months) {
        return waitForTask(scope.notifier(pendingPaymentProvider)->create(months, 150));
    }
    void open(const QString& code) {
        order = scope.listen(paymentControllerProvider(code), [](const PaymentViewState&) {});
    }
    PaymentViewState state(const QString& code) { return scope.read(paymentControllerProvider(code)); }
    int polls() { return stand.server.requestCount(kStatusPath, "GET"); }
    void settleAfter(const QString& code, const QString& status, int polls) {
        const auto answer = stand.server.admin("POST", u"/__admin/orders"_s,
                                               {{"orderCode", code}, {"status", status}, {"afterPolls", polls}});
        QVERIFY2(answer.status == 200, answer.body.constData());
    }
    // The next poll period that sends a request. A period that ends while the previous answer is still on its
    // way sends none (one poll at a time), so periods pass until one does.
    bool tick() {
        const int before = polls();
        for (int period = 0; period < 20; ++period) {
            clock.advance(3s);
            if (QTest::qWaitFor([&] { return polls() > before; }, 500)) return true;
        }
        return false;
    }
};

}  // namespace

class TestPaymentStandIn : public QObject {
    Q_OBJECT

private slots:
    void anOrderIsCreatedSavedAndPolledToPaid() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        QTRY_COMPARE(rig.stand.server.requestCount(kVipStatusPath, "GET"), 1);
        const PaymentCreateResult created = rig.create(6);
        rig.open(created.orderCode);
        const PaymentViewState waiting = rig.state(created.orderCode);
        QCOMPARE(waiting.phase, PaymentPhase::waiting);
        QVERIFY(waiting.hasQr());
        QCOMPARE(waiting.months, 6);
        QCOMPARE(waiting.linhthach, std::optional<qint64>(150));
        QVERIFY(waiting.expiresAt > QDateTime::currentDateTimeUtc().addSecs(600));
        QCOMPARE(parseVietQr(created.qrCode)->note, std::optional(u"TAVIRELO VIP 6 thang "_s + created.orderCode));

        QTemporaryDir folder;
        const QString path = folder.filePath(u"qr.png"_s);
        const QrImageSaver save = qrImageSaverOver([path](ui::SaveFileRequest) -> QCoro::Task<std::optional<QString>> {
            co_return path;
        });
        QCOMPARE(waitForTask(save(waiting.qrCode(), paymentQrFileName(created.orderCode))), QrSaveOutcome::saved);
        QCOMPARE(test::readQrCode(QImage(path)), std::optional(waiting.qrCode()));

        rig.settleAfter(created.orderCode, u"PAID"_s, 2);
        QVERIFY(rig.tick());
        QVERIFY(rig.tick());
        QCOMPARE(rig.state(created.orderCode).phase, PaymentPhase::waiting);
        QVERIFY(rig.tick());
        QTRY_COMPARE(rig.state(created.orderCode).phase, PaymentPhase::paid);
        const PaymentViewState paid = rig.state(created.orderCode);
        QVERIFY(paid.vip && paid.vip->isVip);
        QCOMPARE(paid.vip->lastPlanMonths, std::optional(6));
        QTRY_COMPARE(rig.refreshedWith.size(), 1);
        QCOMPARE(rig.refreshedWith.first(), paid.vip);
        QTRY_COMPARE(rig.stand.server.requestCount(kVipStatusPath, "GET"), 2);  // the plans, read again
        // The old plans stay readable while they are read again, so wait for the fresh answer itself.
        QTRY_VERIFY(!rig.scope.read(buyVipStatusProvider).isLoading());
        QVERIFY(rig.scope.read(buyVipStatusProvider).value().status.isVip);
        QCOMPARE(rig.scope.read(pendingPaymentProvider), std::nullopt);
        rig.clock.advance(30s);
        QCOMPARE(rig.polls(), 3);
    }

    // With the real session: the paid order's VIP state becomes the signed-in state.
    void aPaidOrderReachesTheSession() {
        test::SessionStand stand;
        QVERIFY2(stand.s.server.isRunning(), qPrintable(stand.s.server.errorString()));
        stand.signedInEarlier(stand.s.newAccount());
        QVERIFY(std::holds_alternative<auth::SignedIn>(stand.settled()));
        ProviderScope& scope = *stand.scope;
        auto session = scope.listen(auth::signedInProvider, [](const std::optional<auth::SignedIn>&) {});
        QVERIFY(!scope.read(auth::signedInProvider)->vip.isVip);
        const PaymentCreateResult created = waitForTask(scope.notifier(pendingPaymentProvider)->create(1));
        auto order = scope.listen(paymentControllerProvider(created.orderCode), [](const PaymentViewState&) {});
        QCOMPARE(stand.s.server.admin("POST", u"/__admin/orders"_s, {{"orderCode", created.orderCode}, {"status", "PAID"}}).status,
                 200);
        stand.s.clock.advance(3s);
        QTRY_COMPARE(scope.read(paymentControllerProvider(created.orderCode)).phase, PaymentPhase::paid);
        QTRY_VERIFY(scope.read(auth::signedInProvider)->vip.isVip);
        QCOMPARE(scope.read(auth::signedInProvider)->vip, *scope.read(paymentControllerProvider(created.orderCode)).vip);
        QCOMPARE(scope.read(auth::signedInProvider)->vip.lastPlanMonths, std::optional(1));
    }

    void anOrderGoneWhilePollingIsAnError() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        const PaymentCreateResult created = rig.create(1);
        rig.open(created.orderCode);
        QVERIFY(rig.tick());
        QTRY_COMPARE(rig.state(created.orderCode).phase, PaymentPhase::waiting);
        // Another account signs in on this client: the order is not theirs.
        rig.stand.signIn(QString::fromLatin1(DevServer::vipUserId));
        QVERIFY(rig.tick());
        QTRY_COMPARE(rig.state(created.orderCode).phase, PaymentPhase::error);
        QCOMPARE(rig.state(created.orderCode).errorCode(), u"NOT_FOUND"_s);
        rig.clock.advance(30s);
        QCOMPARE(rig.polls(), 2);
    }

    void aDroppedConnectionDuringAPayment() {
        Rig rig;
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        const realtime::PusherSettings settings = test::standInPusherSettings();
        realtime::PusherClient client(settings, QString::fromLatin1(DevServer::freeUserId),
                                      realtime::apiPusherAuthorizer(rig.stand.api, settings),
                                      test::standInPusherOptions(rig.stand.server, rig.clock));
        client.start();
        QTRY_COMPARE(client.state(), realtime::PusherConnectionState::subscribed);

        const PaymentCreateResult created = rig.create(12);
        rig.open(created.orderCode);
        // Every status request is cut (the network stack sends one again by itself when a kept-alive
        // connection closes without an answer) until the network comes back.
        QVERIFY(rig.stand.server.addFault({{"path", kStatusPath}, {"kind", "drop"}}) > 0);
        rig.stand.server.realtimeAdmin(u"drop"_s);

        QVERIFY(rig.tick());  // cut without an answer
        QTRY_VERIFY(rig.state(created.orderCode).pollTrouble);
        QCOMPARE(rig.state(created.orderCode).phase, PaymentPhase::waiting);
        QTRY_COMPARE(client.state(), realtime::PusherConnectionState::subscribed);  // after its 1 s back-off
        QCOMPARE(rig.stand.server.realtimeStatus().value("connections").toInt(), 2);
        QVERIFY(rig.tick());  // polling goes on every 3 s
        QVERIFY(rig.state(created.orderCode).pollTrouble);
        QCOMPARE(rig.stand.server.admin("DELETE", u"/__admin/faults"_s).status, 200);

        // The next answer clears the trouble (a poll still being sent again may bring it before the tick).
        for (int period = 0; period < 3 && rig.state(created.orderCode).pollTrouble; ++period) {
            rig.clock.advance(3s);
            QTest::qWaitFor([&] { return !rig.state(created.orderCode).pollTrouble; }, 3000);
        }
        QVERIFY(!rig.state(created.orderCode).pollTrouble);
        QCOMPARE(rig.state(created.orderCode).phase, PaymentPhase::waiting);
        rig.settleAfter(created.orderCode, u"PAID"_s, 0);
        rig.clock.advance(3s);
        QTRY_COMPARE(rig.state(created.orderCode).phase, PaymentPhase::paid);
        QTRY_COMPARE(rig.refreshedWith.size(), 1);
        const int atPaid = rig.polls();
        rig.clock.advance(30s);
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
        QCOMPARE(rig.refreshedWith.size(), 1);
        QCOMPARE(rig.polls(), atPaid);
        waitForTask(client.stop());
    }
};

QTEST_GUILESS_MAIN(TestPaymentStandIn)
#include "tst_payment_stand_in.moc"
