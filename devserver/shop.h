// The shop of fixtures/shop.json, per signed-in user: GET /api/v1/shop/me (cultivation points, linh thạch,
// realm and inventory), GET /api/v1/shop/items (the nested catalogue; for a signed-in user with ownership,
// whether each item can be bought and why not, and the balance), POST /api/v1/shop/buy (in this order: a
// known item, not already held unless stackable, enough cultivation points, the realm, enough linh thạch;
// a pill's cultivation points are added at once), POST /api/v1/shop/use (equip or take off a magic
// treasure, at most three at a time) and GET /api/v1/shop/leaderboard (the fixture cultivators and the
// users by cultivation points, with the caller's own entry). Item pictures and cultivator avatars are drawn
// under /images/shop/ and /images/cultivator/. Balances live in the user's record, so /api/v1/auth/me
// shows them too.
#pragma once

#include "accounts.h"
#include "poster_art.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>

#include <optional>

namespace tavirelo::devserver {

class Shop {
public:
    Shop(Accounts& accounts, PosterArt& art);
    void registerRoutes(Router& api, Router& admin);

private:
    struct Holding {
        QString itemId;
        qint64 quantity = 1;
        bool equipped = false;
    };
    // Why a user may not buy an item: the error answer's status, code and message.
    struct Refusal {
        int status;
        QString code;
        QString message;
    };

    HttpResponse me(const HttpRequest& request, const Accounts::Caller& caller) const;
    HttpResponse items(const HttpRequest& request, const User* user) const;
    HttpResponse buy(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse use(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse leaderboard(const HttpRequest& request, const User* user) const;

    std::optional<Refusal> refusal(const User& user, const QJsonObject& item) const;
    // A catalogue category with its items as the user sees them (no user: as anyone does).
    QJsonObject category(const QJsonObject& category, const HttpRequest& request, const User* user) const;
    QJsonObject realmJson(qint64 tuvi) const;
    int realmLevel(qint64 tuvi) const;
    QJsonObject itemRef(const QString& itemId, const HttpRequest& request) const;
    // The user's entry of the leaderboard, before ranks are given.
    QJsonObject entryOf(const User& user, const HttpRequest& request) const;
    const QJsonObject* item(const QString& id) const;
    Holding* holding(const QString& userId, const QString& itemId);

    Accounts& accounts_;
    PosterArt& art_;
    QList<QJsonObject> realms_;  // lowest first
    QJsonArray categories_;
    QHash<QString, QJsonObject> items_;  // by id, from every category
    QList<QJsonObject> cultivators_;
    QStringList userIds_;  // the users of users.json, who stand on the leaderboard beside the cultivators
    QHash<QString, QList<Holding>> inventories_;  // by user id, oldest first
    qsizetype listed_ = 50;  // entries the leaderboard lists (POST /__admin/shop/leaderboard {"listed"})
};

}  // namespace tavirelo::devserver
