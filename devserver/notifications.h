// The viewer's notifications and notification preferences: GET /api/v1/notifications (a page, newest first,
// with the unread count), GET /api/v1/notifications/poll?since= (those newer than the cursor, and the
// service's clock as the next cursor; INVALID_SINCE for a cursor that is no time), POST /api/v1/notifications (mark read: {"ids": [...]}, at most 100,
// or {} for all), GET and PATCH /api/v1/me/notification-prefs. Seeded from fixtures/notifications.json;
// other areas add notifications (a reply to a comment, a paid order) through notify(), and each one added is
// pushed to the user's devices as an "account-notice" event.
#pragma once

#include "accounts.h"
#include "title_refs.h"
#include "user_events.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tavirelo::devserver {

class Notifications {
public:
    // Preference flags by name: newEpisode, reply, vip, schedule.
    enum class Kind { newEpisode, reply, vip, schedule };

    struct Notice {
        QString type;  // the wire code
        QString message;
        QString titleId;  // empty when it is about no title
        QString commentId;
        QString commentParentId;
    };

    Notifications(const Accounts& accounts, const TitleRefs& titles);
    void registerRoutes(Router& api, Router& admin);

    // Adds a notification for the user unless they turned that kind off, and pushes it to their devices.
    void notify(const QString& userId, Kind kind, const Notice& notice);
    void setUserEvents(UserEvents events) { events_ = std::move(events); }

private:
    struct Entry {
        QString id;
        Notice notice;
        bool read = false;
        QDateTime createdAt;
    };

    HttpResponse list(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse poll(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse markRead(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse prefs(const Accounts::Caller& caller);
    HttpResponse patchPrefs(const HttpRequest& request, const Accounts::Caller& caller);

    QJsonObject entryJson(const Entry& entry, const HttpRequest& request) const;
    qint64 unread(const QString& userId) const;
    QJsonObject prefsOf(const QString& userId) const;
    QString nextId();

    const Accounts& accounts_;
    const TitleRefs& titles_;
    QHash<QString, QList<Entry>> entries_;  // by user id, newest first
    QHash<QString, QJsonObject> prefs_;     // by user id; absent flags are on
    quint64 lastId_ = 0;
    bool refuseMarkAll_ = false;
    QSet<QString> refusedPrefs_;
    UserEvents events_;
};

}  // namespace tavirelo::devserver
