// The notifications page in the routed application, in a window, signed in against the local stand-in.
#pragma once

#include "../auth/login_screen_stand.h"
#include "core/realtime/system_notifications.h"
#include "fake_system_notifier.h"
#include "notification_faults.h"

namespace tavirelo::test {

struct NotificationsScreenStand : LoginScreenStand {
    static inline const QString kPath = kNotificationsPath;

    using LoginScreenStand::LoginScreenStand;

    // The system's notifications; the page asks for them once after its first frame.
    FakeSystemNotifier notifier;

    DevServer& server() { return session.s.server; }
    // A stored session of the user, which the next open() finds.
    void signIn(const QString& userId = QString::fromLatin1(DevServer::vipUserId)) {
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server().mintTokens(userId));
        QVERIFY(pair);
        waitForTask(session.s.tokens->save(*pair));
    }
    // Opens the page; off the TV, waits until it has asked for system notifications, so that no question
    // outlives the stand.
    void openPage(QSize size) {
        extraOverrides.push_back(realtime::systemNotifierPlatformProvider.overrideWithValue(&notifier));
        open(QStringLiteral("/thong-bao"), size);
        if (view->rootObject() && !find(QStringLiteral("tv-notifications"))) QTRY_COMPARE(notifier.permissionRequests, 1);
    }
    void servePage(const QJsonArray& items, qint64 unread, int delayMs = 0) {
        serveNotificationPage(server(), items, unread, delayMs);
    }
    void refuse(const QByteArray& method, int delayMs = 0) { refuseNotifications(server(), method, 1, delayMs); }
    void admin(const QJsonObject& body) {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/notifications"), body).status, 200);
    }
    // Opens the preferences dialog from the link below a short list.
    void openPrefs() {
        QTRY_VERIFY(find(QStringLiteral("notifications-prefs-link")));
        click(QStringLiteral("notifications-prefs-link"));
        QTRY_VERIFY(find(QStringLiteral("notification-pref-vip")));
        // The dialog grows and centres itself again once the switches are laid out.
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
            view->grabWindow();
        }
    }
    QQuickItem* focused() const { return view->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    void key(Qt::Key key) { QTest::keyClick(view.get(), key); }
};

}  // namespace tavirelo::test
