// The shop and donation pages in the routed application against the stand-in: a fixture user signed in
// (or nobody), the shop switch as the test sets it, polls driven by the virtual clock.
#pragma once

#include "../auth/login_screen_stand.h"

#include <QtCore/QJsonObject>

namespace tavirelo::test {

struct ShopPageStand : LoginScreenStand {
    // `email` and `password` of a fixture user, or empty for nobody signed in.
    explicit ShopPageStand(layout::DeviceKind kind = layout::DeviceKind::desktop, const QString& email = {},
                           const QString& password = {}, bool shop = true)
        : LoginScreenStand(kind) {
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
        config.features.shop = shop;
        if (!email.isEmpty()) waitForTask(session.s.auth.login(email, password));
    }
    // The fixture user with gear, a pet and 350 linh thạch.
    static ShopPageStand cultivator(layout::DeviceKind kind = layout::DeviceKind::desktop) {
        return ShopPageStand(kind, QStringLiteral("minhkhang.tran@tavirelo.test"), QStringLiteral("KhangXemPhim2024"));
    }

    DevServer& server() { return session.s.server; }
    VirtualClock& clock() { return session.s.clock; }
    int count(const QString& path) { return server().requestCount(path); }
    // The stand-in answers GET `path` with `body` from now on.
    void answer(const QString& path, const QJsonValue& body, int status = 200) {
        server().addFault({{"path", path}, {"method", "GET"}, {"kind", "status"}, {"status", status}, {"body", body}});
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    bool shown(const QString& name) const { return find(name) != nullptr; }
    void press(Qt::Key key) { QTest::keyClick(view.get(), key); }
    QString focused() const {
        QQuickItem* item = view->activeFocusItem();
        while (item && item->objectName().isEmpty()) item = item->parentItem();
        return item ? item->objectName() : QString();
    }
};

}  // namespace tavirelo::test
