// Signing a TV in with a code that a signed-in phone or computer approves.
//
// The TV asks for a code with POST /api/v1/tv/code {"deviceId", "name"} (no token) and gets {"code",
// "pollSecret", "expiresAt", "pollIntervalSec"}; it polls GET /api/v1/tv/code/{code} with the header
// X-Poll-Secret, which answers {"status": "pending"} until the code is approved and then, once, {"status":
// "approved"} with a session of the approving account opened for the TV (the token pair, "device", "user",
// "vip" and the two flags, as a sign-in answers). Afterwards the code is CODE_USED; an expired one is
// CODE_EXPIRED (410), an unknown one CODE_NOT_FOUND, a wrong secret INVALID_POLL_SECRET (403).
//
// The viewer looks a code up with GET /api/v1/tv/approve?code= ({"tv": {"name"}, "currentTv": {"name"} or
// null}) and approves it with POST /api/v1/tv/approve {"code", "replaceDevice"}. An account keeps one TV:
// approving a second one is refused with DEVICE_LIMIT ("existingDevice") unless replaceDevice is true, and
// a TV cannot approve (APPROVER_NOT_ALLOWED). Seeded from fixtures/tv_devices.json.
//
// Admin: POST /__admin/tv/codes {"name", "ttlSec"} makes a code as a TV would (gives its poll secret too);
// POST /__admin/tv/codes/{code}/approve {"userId"}, .../expire and .../use change its state;
// POST /__admin/tv/rate-limits {"code", "retryAfterSec", "times"} makes the next polls of that code, or
// without a code the next code requests, answer RATE_LIMITED (429).
#pragma once

#include "accounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>

namespace tavirelo::devserver {

class TvSignIn {
public:
    explicit TvSignIn(Accounts& accounts);
    void registerRoutes(Router& api, Router& admin);

private:
    enum class CodeState { pending, approved, used };
    struct PendingCode {
        QString tvName;
        QString deviceId;  // the TV that asked; empty for codes the admin made
        QString pollSecret;
        QDateTime expiresAt;
        CodeState state = CodeState::pending;
        QString approvedBy;  // user id
        QString tvId;        // the TV's device row, given at approval
    };
    struct Tv {
        QString id;
        QString name;
        QString sessionId;  // empty for the seeded TVs
    };
    struct RateLimit {
        QString code;  // empty: code requests
        int retryAfterSec = 60;
        int remaining = 1;
    };

    HttpResponse requestCode(const HttpRequest& request);
    HttpResponse poll(const HttpRequest& request);
    HttpResponse lookup(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse approve(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse makeCode(const HttpRequest& request);
    HttpResponse changeCode(const HttpRequest& request, const QString& change);
    HttpResponse addRateLimit(const HttpRequest& request);

    QJsonObject issueCode(const QString& tvName, const QString& deviceId, qint64 ttlSec);
    // The pending code of a request's "code", or none when it is unknown or expired.
    PendingCode* livePending(const QString& code);
    // The answer of a due rate limit for `code` (empty: code requests), counting it down.
    std::optional<HttpResponse> dueRateLimit(const QString& code);
    // Approves the code for the user and puts its TV in the account's place for a TV, ending the session of
    // the TV it replaces.
    void markApproved(PendingCode& code, const QString& userId);

    Accounts& accounts_;
    QHash<QString, PendingCode> codes_;  // by code in normal form
    QHash<QString, Tv> tvs_;             // by user id: the TV signed in to the account
    QList<RateLimit> rateLimits_;
};

}  // namespace tavirelo::devserver
