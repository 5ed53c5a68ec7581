// The account and devices pages in the routed application, in a window, over a session against the local
// stand-in, with a signed-in viewer whose devices the test can add.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/payments/payment_history.h"

namespace tavirelo::test {

// Two paid orders as the payments tab lists them: six months on the web, made now, and one month in the app
// without a date.
inline QList<PaymentOrder> twoPaymentOrders() {
    PaymentOrder web;
    web.months = 6;
    web.amount = 299000;
    web.source = QStringLiteral("web");
    web.createdAt = QDateTime::currentDateTimeUtc();
    PaymentOrder app;
    app.months = 1;
    app.amount = 59000;
    app.source = QStringLiteral("app");
    return {web, app};
}

struct AccountScreenStand : LoginScreenStand {
    using LoginScreenStand::LoginScreenStand;
    // The page reads the VIP state when it opens: that answer and the session's write of it end before the
    // database goes (one more read is answered after the page's own by the single-threaded stand-in).
    ~AccountScreenStand() {
        if (scope && !email.isEmpty()) {
            try {
                waitForTask(scope->notifier(auth::sessionControllerProvider)->refreshVip());
            } catch (...) {
            }
        }
        settleDatabase();
    }

    QString email;
    QString rowId;  // this machine's device row

    // A new viewer signed in on this machine as by an earlier run.
    void signIn() {
        email = session.s.newAccount();
        rowId = session.signedInEarlier(email).device.id;
    }
    // Signs the viewer in on a phone as well (as the phone app does); gives the phone's device row.
    QString addPhone() {
        AuthStand phone(session.s.server);
        const QJsonObject device{{QStringLiteral("deviceId"), QStringLiteral("Ph0neDev1ceId123")},
                                 {QStringLiteral("type"), QStringLiteral("phone")},
                                 {QStringLiteral("platform"), QStringLiteral("android")},
                                 {QStringLiteral("name"), QStringLiteral("Điện thoại của Hà")},
                                 {QStringLiteral("appVersion"), QStringLiteral("2.2.0")}};
        const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), AuthStand::kPassword},
                               {QStringLiteral("device"), device}};
        const QJsonObject answer = waitForTask(phone.api.post(QStringLiteral("/auth/login"), body, network::ApiAuth::none));
        return answer.value(QStringLiteral("device")).toObject().value(QStringLiteral("id")).toString();
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    QString snackBar() const { return text(QStringLiteral("kx-snack-bar")); }
    int requests(const QString& path, const QByteArray& method = {}) {
        return session.s.server.requestCount(QStringLiteral("/api/v1") + path, method);
    }
};

}  // namespace tavirelo::test
