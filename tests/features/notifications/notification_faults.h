// What the notification tests make the stand-in answer in place of its own notifications.
#pragma once

#include "devserver.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::test {

inline const QString kNotificationsPath = QStringLiteral("/api/v1/notifications");

// The next GET of the list answers these items after the delay, whatever the service holds.
inline void serveNotificationPage(DevServer& server, const QJsonArray& items, qint64 unread, int delayMs = 0) {
    const QJsonObject page{{"items", items}, {"limit", 20}, {"unread", unread}};
    server.addFault({{"path", kNotificationsPath}, {"method", "GET"}, {"kind", "status"}, {"status", 200}, {"times", 1},
                     {"delayMs", delayMs}, {"body", QString::fromUtf8(QJsonDocument(page).toJson(QJsonDocument::Compact))},
                     {"contentType", "application/json"}});
}

// The next `times` requests of the method on the list fail with 503 after the delay.
inline void refuseNotifications(DevServer& server, const QByteArray& method, int times = 1, int delayMs = 0) {
    server.addFault({{"path", kNotificationsPath}, {"method", QString::fromLatin1(method)}, {"kind", "status"},
                     {"status", 503}, {"times", times}, {"delayMs", delayMs}});
}

// The next request of the method on the path waits before the service answers it.
inline void delayNext(DevServer& server, const QString& path, const QByteArray& method, int delayMs) {
    server.addFault({{"path", path}, {"method", QString::fromLatin1(method)}, {"kind", "delay"}, {"delayMs", delayMs},
                     {"times", 1}});
}

}  // namespace tavirelo::test
