// The VIP pages in the routed application against the stand-in, signed in as a new account: orders made
// through the stand's scope, polls driven by the virtual clock.
#pragma once

#include "../auth/login_screen_stand.h"
#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/vip_purchase_logic.h"

#include <QtCore/QJsonObject>

namespace tavirelo::test {

struct VipPageStand : LoginScreenStand {
    static inline const QString kStatusPath = QStringLiteral("/api/v1/payments/status");
    static inline const QString kCreatePath = QStringLiteral("/api/v1/payments/create");

    explicit VipPageStand(layout::DeviceKind kind = layout::DeviceKind::handheld, bool payments = true) : LoginScreenStand(kind) {
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
        config.features.payments = payments;
        config.features.shop = true;
        const QString email = session.s.newAccount();
        waitForTask(session.s.auth.login(email, AuthStand::kPassword));
    }

    DevServer& server() { return session.s.server; }
    VirtualClock& clock() { return session.s.clock; }
    int polls() { return server().requestCount(kStatusPath, "GET"); }
    int creates() { return server().requestCount(kCreatePath, "POST"); }

    // An order this run made (its QR code remembered) or, `remembered` false, one made elsewhere.
    PaymentCreateResult order(int months, bool remembered = true) {
        if (remembered) return waitForTask(scope->notifier(vip::pendingPaymentProvider)->create(months));
        return waitForTask(scope->read(paymentRepositoryProvider)->create(months));
    }
    void settle(const QString& code, const QString& status, int afterPolls = 0) {
        const auto answer = server().admin("POST", QStringLiteral("/__admin/orders"),
                                           {{"orderCode", code}, {"status", status}, {"afterPolls", afterPolls}});
        QVERIFY2(answer.status == 200, answer.body.constData());
    }
    // The order paid at the service, opened on its payment page and polled until the page says so.
    void showPaid(const QString& code) {
        settle(code, QStringLiteral("PAID"));
        appRouter->go(vip::paymentPath(code, false));
        QTRY_VERIFY(shown(QStringLiteral("payment-order")));
        poll();
        QTRY_VERIFY(shown(QStringLiteral("payment-done")));
    }
    // One poll period and the poll it starts.
    void poll() {
        const int before = polls();
        clock().advance(std::chrono::seconds(3));
        QTRY_VERIFY(polls() > before);
        QTest::qWait(30);
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    bool shown(const QString& name) const { return find(name) != nullptr; }
};

}  // namespace tavirelo::test
