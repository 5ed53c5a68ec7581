// Comments of titles: GET /api/v1/comments (a title's root comments, newest first or by likes, or one
// thread's replies, oldest first; a token is optional), POST /api/v1/comments (a root comment or a reply
// to a root), POST and DELETE /api/v1/comments/{id}/like, DELETE /api/v1/comments/{id} (the author only,
// with its replies) and POST /api/v1/comments/{id}/report. Seeded from fixtures/comments.json (with the
// generated crowd of a busy title: several pages of roots and of one thread); titles listed under
// "noLikeCounts" answer without like counts, as a service that has none. A reply notifies the root comment's
// author.
//
// Admin: POST /__admin/comments {"bannedUserId": id, "bannedUntil": ISO time} bans that user from posting
// until the time (the stand-in's clock; {"bannedUserId": id, "bannedUntil": null} lifts it), and
// {"tuviGained": n} sets the points each later post earns (1 at first).
#pragma once

#include "accounts.h"
#include "notifications.h"
#include "service_clock.h"
#include "title_refs.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tavirelo::devserver {

class Comments {
public:
    Comments(Accounts& accounts, const TitleRefs& titles, Notifications& notifications, const ServiceClock& clock);
    void registerRoutes(Router& api, Router& admin);

private:
    struct Comment {
        QString id;
        QString titleId;
        QString parentId;  // empty for a root comment
        QString userId;
        QString content;
        QDateTime createdAt;
        QSet<QString> likedBy;
        QHash<QString, QString> reports;  // reporter's id → reason
    };
    struct Author {
        QString name;
        qint64 tuvi = 0;
    };

    HttpResponse list(const HttpRequest& request, const User* viewer);
    HttpResponse post(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse like(const HttpRequest& request, const Accounts::Caller& caller, bool liked);
    HttpResponse remove(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse report(const HttpRequest& request, const Accounts::Caller& caller);

    QJsonObject commentJson(const Comment& comment, const QString& viewerId, const HttpRequest& request) const;
    HttpResponse control(const HttpRequest& request);
    void seedCrowd(const QJsonObject& crowd);

    QJsonObject authorJson(const QString& userId, const HttpRequest& request) const;
    Comment* find(const QString& id);
    QString nextId();

    Accounts& accounts_;
    const TitleRefs& titles_;
    Notifications& notifications_;
    const ServiceClock& clock_;
    QList<Comment> comments_;  // in the order they were written
    QHash<QString, Author> commenters_;  // authors who are not among the sign-in users
    QHash<QString, QString> pets_;      // user id → the spirit pet's name
    QSet<QString> withoutLikeCounts_;   // title ids
    QHash<QString, QDateTime> bans_;     // user id → the end of the posting ban
    qint64 tuviPerPost_ = 1;
    quint64 lastId_ = 0x100;
};

}  // namespace tavirelo::devserver
