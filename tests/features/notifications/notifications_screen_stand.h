// The notifications page in the routed application, in a window, signed in against the local stand-in.
#pragma once

#include "../auth/login_screen_stand.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::test {

struct NotificationsScreenStand : LoginScreenStand {
    static inline const QString kPath = QStringLiteral("/api/v1/notifications");

    using LoginScreenStand::LoginScreenStand;

    DevServer& server() { return session.s.server; }
    // A stored session of the user, which the next open() finds.
    void signIn(const QString& userId = QString::fromLatin1(DevServer::vipUserId)) {
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server().mintTokens(userId));
        QVERIFY(pair);
        waitForTask(session.s.tokens->save(*pair));
    }
    void openPage(QSize size) { open(QStringLiteral("/thong-bao"), size); }
    // The next GET of the list answers these items after the delay, whatever the service holds.
    void servePage(const QJsonArray& items, qint64 unread, int delayMs = 0) {
        server().addFault({{"path", kPath}, {"method", "GET"}, {"kind", "status"}, {"status", 200}, {"times", 1},
                           {"delayMs", delayMs},
                           {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"items", items}, {"limit", 20}, {"unread", unread}})
                                                          .toJson(QJsonDocument::Compact))},
                           {"contentType", "application/json"}});
    }
    void refuse(const QByteArray& method, int delayMs = 0) {
        server().addFault({{"path", kPath}, {"method", QString::fromLatin1(method)}, {"kind", "status"}, {"status", 503},
                           {"times", 1}, {"delayMs", delayMs}});
    }
    void admin(const QJsonObject& body) {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/notifications"), body).status, 200);
    }
    QQuickItem* focused() const { return view->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    void key(Qt::Key key) { QTest::keyClick(view.get(), key); }
};

}  // namespace tavirelo::test
