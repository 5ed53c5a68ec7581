// The notifications list over the local stand-in, signed in as a fixture user, with the poller's two
// streams fed by the test.
#pragma once

#include "data/notifications/notification_poller_providers.h"
#include "features/notifications/notifications_controller.h"
#include "stand_in_scope.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::test {

// Where a test puts the events of a stream provider it replaced.
template <typename T>
struct StreamFeed {
    std::shared_ptr<std::optional<StreamSink<T>>> sink = std::make_shared<std::optional<StreamSink<T>>>();

    ProviderOverride replacing(const StreamProvider<T>& provider) const {
        return provider.overrideWith([sink = sink](Ref&, StreamSink<T> next) { *sink = next; });
    }
    void add(T value) const {
        if (*sink) (*sink)->add(std::move(value));
    }
};

struct NotificationsListStand {
    StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    StreamFeed<QList<AppNotification>> incoming;
    StreamFeed<qint64> unread;
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database),
                        incoming.replacing(incomingNotificationsProvider), unread.replacing(unreadNotificationsProvider)};

    static inline const QString kPath = QStringLiteral("/api/v1/notifications");

    explicit NotificationsListStand(const QString& userId = QString::fromLatin1(DevServer::vipUserId)) {
        stand.signIn(userId);
    }

    DevServer& server() { return stand.server; }
    // Keeps the list alive as a page watching it would; the list loads page 1 at the next turn.
    notifications::NotificationsController* open() {
        watching_ = std::make_unique<ProviderSubscription>(
            scope.listen(notifications::notificationsControllerProvider, [](const notifications::NotificationsState&) {}));
        return scope.notifier(notifications::notificationsControllerProvider);
    }
    void leave() {
        watching_.reset();
        scope.flush();
    }
    // The next GET of the list answers this page after the delay, whatever the service holds.
    void servePage(const QJsonArray& items, qint64 unreadCount, int delayMs = 0) {
        server().addFault({{"path", kPath},
                           {"method", "GET"},
                           {"kind", "status"},
                           {"status", 200},
                           {"times", 1},
                           {"delayMs", delayMs},
                           {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"items", items},
                                                                                 {"limit", 20},
                                                                                 {"unread", unreadCount}})
                                                          .toJson(QJsonDocument::Compact))},
                           {"contentType", "application/json"}});
    }
    void refuse(const QByteArray& method, int times = 1, int delayMs = 0) {
        server().addFault({{"path", kPath}, {"method", QString::fromLatin1(method)}, {"kind", "status"},
                           {"status", 503}, {"times", times}, {"delayMs", delayMs}});
    }

private:
    std::unique_ptr<ProviderSubscription> watching_;
};

}  // namespace tavirelo::test
