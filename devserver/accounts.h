// Accounts and sessions: the users of fixtures/users.json, token pairs with expiry times, the bearer check
// every signed-in endpoint uses, POST /api/v1/auth/refresh with rotation, GET /api/v1/auth/me, the
// avatars, and the admin calls that mint, expire and revoke sessions.
#pragma once

#include "poster_art.h"
#include "router.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <deque>
#include <optional>

namespace tavirelo::devserver {

// `bytes` random bytes as lower-case hexadecimal digits (ids of sessions and device rows).
QString randomHex(int bytes);

struct User {
    QJsonObject fixture;  // as in users.json; "avatar" (a path on the stand-in) once one is uploaded
    QString id() const { return fixture.value(QStringLiteral("id")).toString(); }
    QString name() const { return fixture.value(QStringLiteral("name")).toString(); }
    bool locked() const { return fixture.value(QStringLiteral("locked")).toBool(); }
};

struct Session {
    QString id;
    QString userId;
    QString deviceId;     // the device it was opened for; refreshes must name it when set
    QString deviceRowId;  // the service's row for that device
    QString deviceType;
    QString refreshToken;  // the current one; earlier ones are refused
    QDateTime refreshExpiresAt;
    qint64 accessTtlSec = 900;
    qint64 refreshTtlSec = 30 * 24 * 3600;
    bool revoked = false;
};

class Accounts {
public:
    Accounts(PosterArt& art);
    void registerRoutes(Router& api, Router& admin);

    // The caller of a request that needs a signed-in user, or the refusal to answer with: 401
    // UNAUTHORIZED without a known bearer token, TOKEN_EXPIRED, SESSION_REVOKED, or 403 ACCOUNT_LOCKED.
    struct Caller {
        const User* user = nullptr;
        const Session* session = nullptr;
        std::optional<HttpResponse> refusal;
    };
    Caller authenticate(const HttpRequest& request) const;

    const User* user(const QString& id) const;
    // For the areas that change a profile (name, uploaded avatar, cultivation points).
    User* mutableUser(const QString& id) { return const_cast<User*>(user(id)); }
    // The user as /auth/me and profile answers carry it.
    QJsonObject userJson(const User& user, const HttpRequest& request) const;
    // The user's VIP state as /auth/me and the VIP answers carry it, from the record's "vip" object
    // ({"isVip", "isSuperadmin", "daysLeft", "lastPlanMonths", "reminder"}).
    static QJsonObject vipJson(const User& user);

    // For the sign-in area (auth_service): users made during the run, and sessions opened for a device row.
    const User& addUser(const QJsonObject& fixture);
    // A new session of the user; gives its token pair as sign-in answers carry it, and its id.
    QJsonObject openSession(const QString& userId, const QString& deviceId, const QString& deviceRowId,
                            const QString& deviceType, QString* sessionId);
    // A sign-in answer: the session's token pair with the device row ({"id", "type", "name"}), the user, the
    // VIP state and the two forced-step flags.
    QJsonObject signInAnswer(QJsonObject pair, const QJsonObject& device, const User& user, const HttpRequest& request) const;
    // A fresh pair for an open session (after a password change).
    QJsonObject renewSession(const QString& sessionId);
    // Its tokens are refused from now on (SESSION_REVOKED).
    void endSession(const QString& sessionId);

private:
    struct AccessGrant {
        QString sessionId;
        QDateTime expiresAt;
    };

    QJsonObject issuePair(Session& session);
    HttpResponse refresh(const HttpRequest& request);
    HttpResponse me(const HttpRequest& request) const;

    HttpResponse mint(const HttpRequest& request);
    HttpResponse expire(const HttpRequest& request);
    HttpResponse revoke(const HttpRequest& request);
    // The session named by "sessionId" or by any of its tokens ("token").
    Session* sessionOf(const QJsonObject& body);

    PosterArt& art_;
    std::deque<User> users_;  // a deque, so users added during the run never move the others
    QHash<QString, Session> sessions_;
    QHash<QString, AccessGrant> accessTokens_;  // every access token issued, valid until it expires
    QHash<QString, QString> refreshTokens_;     // every refresh token issued, to its session
};

}  // namespace tavirelo::devserver
