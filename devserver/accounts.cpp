/*
 * Keeps users, sessions and issued tokens in memory and answers the sign-in state questions from
 * them. A bearer token leads to its access grant, the grant to a session and the session to its
 * user; a refresh token leads straight to the session. Token pairs come from one place,
 * issuePair(), whether for a sign-in, a refresh, a renewal or an admin mint. Sessions and tokens
 * are flagged or outdated but not removed, so an old token can still be told from an unknown one
 * and the lookups along the chain find their target.
 */
#include "accounts.h"

#include "fixtures.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRandomGenerator>

namespace tavirelo::devserver {

namespace {

// Each byte takes its own generated number, so the length need not be a multiple of four.
// Base64url without padding keeps the token free of characters that need escaping in a URL: 32
// bytes become 43 characters after the prefix, 48 bytes become 64.
QString randomToken(const char* prefix, int bytes) {
    QByteArray random(bytes, '\0');
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QLatin1String(prefix) +
           QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

HttpResponse unauthorized(const QString& message) {
    return apiError(401, QStringLiteral("UNAUTHORIZED"), message);
}

HttpResponse sessionRevoked() {
    return apiError(401, QStringLiteral("SESSION_REVOKED"),
                    QStringLiteral("Phiên đăng nhập đã bị thu hồi. Vui lòng đăng nhập lại."));
}

HttpResponse accountLocked() {
    return apiError(403, QStringLiteral("ACCOUNT_LOCKED"),
                    QStringLiteral("Tài khoản đã bị khóa. Vui lòng liên hệ hỗ trợ."));
}

}  // namespace

QString randomHex(int bytes) {
    QByteArray random(bytes, '\0');
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toHex());
}

// Keeps a reference to the art, which must therefore outlive this object.
Accounts::Accounts(PosterArt& art) : art_(art) {
    for (const QJsonValue& value : loadFixture(QStringLiteral("users.json")).array())
        users_.push_back({value.toObject()});
}

// The handlers capture this object's address, so it must stay in place for as long as the routers
// can call them.
void Accounts::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/auth/refresh"), [this](const HttpRequest& request) { return refresh(request); });
    api.get(QStringLiteral("/api/v1/auth/me"), [this](const HttpRequest& request) { return me(request); });
    // Needs no bearer token: the id in the path alone picks the user, whose id and name go to the
    // art.
    api.get(PosterArt::route(PosterArt::Shape::Avatar), [this](const HttpRequest& request) {
        const User* found = user(request.params[0]);
        if (!found)
            return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
        return art_.answer(PosterArt::Shape::Avatar, found->id(), found->name(), {});
    });

    admin.get(QStringLiteral("/__admin/users"), [this](const HttpRequest&) {
        QJsonArray users;
        for (const User& user : users_)
            users.append(user.fixture);
        return HttpResponse::json({{QStringLiteral("users"), users}});
    });
    admin.post(QStringLiteral("/__admin/tokens"), [this](const HttpRequest& request) { return mint(request); });
    admin.post(QStringLiteral("/__admin/tokens/expire"),
               [this](const HttpRequest& request) { return expire(request); });
    admin.post(QStringLiteral("/__admin/tokens/revoke"),
               [this](const HttpRequest& request) { return revoke(request); });
}

// A linear scan that gives the first match, or null for an unknown id. The pointer stays good
// while users are added, since appending to a deque does not move its elements and none are
// removed.
const User* Accounts::user(const QString& id) const {
    for (const User& user : users_) {
        if (user.id() == id)
            return &user;
    }
    return nullptr;
}

// The order of the checks decides the answer: a token that has expired in a session that was also
// revoked gets TOKEN_EXPIRED. When a refusal is set, the user and session are null, so callers
// must look at the refusal first.
Accounts::Caller Accounts::authenticate(const HttpRequest& request) const {
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return {nullptr, nullptr, unauthorized(QStringLiteral("Bạn cần đăng nhập."))};
    // Skips the 7 characters of "Bearer " and trims what is left, so extra spaces around the token
    // do no harm.
    const auto grant = accessTokens_.constFind(QString::fromLatin1(authorization.mid(7).trimmed()));
    if (grant == accessTokens_.cend())
        return {nullptr, nullptr,
                unauthorized(QStringLiteral("Phiên đăng nhập không hợp lệ. Vui lòng đăng nhập lại."))};
    // The expiry instant itself already counts as expired.
    if (grant->expiresAt <= QDateTime::currentDateTimeUtc())
        return {nullptr, nullptr,
                apiError(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("Phiên đăng nhập đã hết hạn."))};
    // Dereferenced without a check, which relies on sessions being stored right after their first
    // pair is issued and staying in the map once revoked.
    const Session& session = *sessions_.constFind(grant->sessionId);
    if (session.revoked)
        return {nullptr, nullptr, sessionRevoked()};
    const User* owner = user(session.userId);
    if (owner->locked())
        return {nullptr, nullptr, accountLocked()};
    // The session pointer leads into the hash, so it is to be used before another session is
    // inserted, which may move the entries.
    return {owner, &session, std::nullopt};
}

// Changes the session it is given but does not store it: a new session must be inserted after this
// call, or the stored copy would lack the refresh token. Access tokens issued earlier keep working
// until their own expiry, while the previous refresh token is replaced.
QJsonObject Accounts::issuePair(Session& session) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString accessToken = randomToken("at_", 32);
    const QDateTime accessExpiresAt = now.addSecs(session.accessTtlSec);
    accessTokens_.insert(accessToken, {session.id, accessExpiresAt});
    session.refreshToken = randomToken("rt_", 48);
    session.refreshExpiresAt = now.addSecs(session.refreshTtlSec);
    // The earlier refresh tokens stay in this map too, which lets refresh() and sessionOf() still
    // find the session behind them.
    refreshTokens_.insert(session.refreshToken, session.id);
    return {{QStringLiteral("accessToken"), accessToken},
            {QStringLiteral("refreshToken"), session.refreshToken},
            {QStringLiteral("accessExpiresAt"), isoTime(accessExpiresAt)},
            {QStringLiteral("refreshExpiresAt"), isoTime(session.refreshExpiresAt)}};
}

// Runs all its checks before issuing anything, so a refused call leaves the current refresh token
// usable.
HttpResponse Accounts::refresh(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const QString refreshToken = body.value(QStringLiteral("refreshToken")).toString();
    if (refreshToken.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã làm mới phiên đăng nhập."));
    const auto sessionId = refreshTokens_.constFind(refreshToken);
    if (sessionId == refreshTokens_.cend())
        return unauthorized(QStringLiteral("Phiên đăng nhập không hợp lệ. Vui lòng đăng nhập lại."));
    // Taken by reference, so the rotation in issuePair() lands in the stored session.
    Session& session = sessions_[sessionId.value()];
    if (session.revoked)
        return sessionRevoked();
    // If token A was exchanged for B, A still finds the session but no longer equals its current
    // token. Only this call is refused; the session goes on with B.
    if (session.refreshToken != refreshToken)  // already rotated away
        return unauthorized(QStringLiteral("Phiên đăng nhập không hợp lệ. Vui lòng đăng nhập lại."));
    if (session.refreshExpiresAt <= QDateTime::currentDateTimeUtc())
        return unauthorized(QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
    // A session opened without a device id skips this check. For the others a missing "deviceId"
    // reads as an empty string and is refused like a wrong one.
    if (!session.deviceId.isEmpty() && body.value(QStringLiteral("deviceId")).toString() != session.deviceId)
        return unauthorized(QStringLiteral("Phiên đăng nhập không thuộc thiết bị này."));
    if (user(session.userId)->locked())
        return accountLocked();
    return HttpResponse::json(issuePair(session));
}

HttpResponse Accounts::me(const HttpRequest& request) const {
    const Caller caller = authenticate(request);
    // Must come before the lines below, which dereference the user and session.
    if (caller.refusal)
        return *caller.refusal;
    const QJsonObject& fixture = caller.user->fixture;
    return HttpResponse::json(
        {{QStringLiteral("user"), userJson(*caller.user, request)},
         {QStringLiteral("vip"), vipJson(*caller.user)},
         {QStringLiteral("needsSecurityQuestion"), fixture.value(QStringLiteral("needsSecurityQuestion")).toBool()},
         {QStringLiteral("mustChangePassword"), fixture.value(QStringLiteral("mustChangePassword")).toBool()},
         {QStringLiteral("device"), QJsonObject{{QStringLiteral("id"), caller.session->deviceRowId},
                                                {QStringLiteral("type"), caller.session->deviceType}}}});
}

// An uploaded avatar is stored as a path and gets the request's origin in front; without one the
// address points at the generated avatar. A field the record lacks is left out of the answer,
// since a JSON object does not keep undefined values.
QJsonObject Accounts::userJson(const User& user, const HttpRequest& request) const {
    const QJsonObject& fixture = user.fixture;
    return {{QStringLiteral("id"), user.id()},
            {QStringLiteral("name"), user.name()},
            {QStringLiteral("email"), fixture.value(QStringLiteral("email"))},
            {QStringLiteral("avatar"), fixture.contains(QStringLiteral("avatar"))
                                           ? request.origin() + fixture.value(QStringLiteral("avatar")).toString()
                                           : PosterArt::address(request, PosterArt::Shape::Avatar, user.id())},
            {QStringLiteral("tuvi"), fixture.value(QStringLiteral("tuvi"))},
            {QStringLiteral("linhthach"), fixture.value(QStringLiteral("linhthach"))}};
}

// Without VIP the days left are 0 and the expiry is null, whatever the record says.
QJsonObject Accounts::vipJson(const User& user) {
    const QJsonObject vip = user.fixture.value(QStringLiteral("vip")).toObject();
    const bool isVip = vip.value(QStringLiteral("isVip")).toBool();
    const int daysLeft = isVip ? vip.value(QStringLiteral("daysLeft")).toInt() : 0;
    const QJsonObject reminder = vip.value(QStringLiteral("reminder")).toObject();
    // The expiry is counted from now on each call, so a record with 7 days left always answers
    // with a moment 7 days ahead. Empty or missing reminder texts become null instead of "".
    return {
        {QStringLiteral("isVip"), isVip},
        {QStringLiteral("isSuperadmin"), vip.value(QStringLiteral("isSuperadmin")).toBool()},
        {QStringLiteral("expiresAt"),
         isVip ? QJsonValue(isoTime(QDateTime::currentDateTimeUtc().addDays(daysLeft))) : QJsonValue()},
        {QStringLiteral("daysLeft"), daysLeft},
        {QStringLiteral("reminder"),
         QJsonObject{{QStringLiteral("stage"), reminder.value(QStringLiteral("stage")).toString().isEmpty()
                                                   ? QJsonValue()
                                                   : reminder.value(QStringLiteral("stage"))},
                     {QStringLiteral("key"), reminder.value(QStringLiteral("key")).toString().isEmpty()
                                                 ? QJsonValue()
                                                 : reminder.value(QStringLiteral("key"))},
                     {QStringLiteral("showBanner"), reminder.value(QStringLiteral("showBanner")).toBool()}}},
        {QStringLiteral("lastPlanMonths"),
         vip.contains(QStringLiteral("lastPlanMonths")) ? vip.value(QStringLiteral("lastPlanMonths")) : QJsonValue()}};
}

// The id should be new, because user() stops at the first match. The returned reference stays
// valid when more users are added.
const User& Accounts::addUser(const QJsonObject& fixture) {
    users_.push_back({fixture});
    return users_.back();
}

// The user id must belong to a known user, since authenticate() and refresh() use the owner
// without a null check; the session id pointer must not be null either.
QJsonObject Accounts::openSession(const QString& userId, const QString& deviceId, const QString& deviceRowId,
                                  const QString& deviceType, QString* sessionId) {
    Session session;
    session.id = randomHex(12);
    session.userId = userId;
    session.deviceId = deviceId;
    session.deviceRowId = deviceRowId;
    session.deviceType = deviceType;
    // Comes before the insert because the hash keeps a copy, which has to include the refresh
    // token and its expiry.
    const QJsonObject pair = issuePair(session);
    sessions_.insert(session.id, session);
    *sessionId = session.id;
    return pair;
}

// Takes the pair by value and adds to it, so the tokens sit at the top level beside the device,
// user and VIP state. A flag the record lacks is sent as false.
QJsonObject Accounts::signInAnswer(QJsonObject pair, const QJsonObject& device, const User& user,
                                   const HttpRequest& request) const {
    pair.insert(QStringLiteral("device"), device);
    pair.insert(QStringLiteral("user"), userJson(user, request));
    pair.insert(QStringLiteral("vip"), vipJson(user));
    pair.insert(QStringLiteral("needsSecurityQuestion"), user.fixture.value(QStringLiteral("needsSecurityQuestion")).toBool());
    pair.insert(QStringLiteral("mustChangePassword"), user.fixture.value(QStringLiteral("mustChangePassword")).toBool());
    return pair;
}

// Needs the id of an existing session, as the lookup would create an empty one for an unknown id.
// The refresh token used so far is refused afterwards.
QJsonObject Accounts::renewSession(const QString& sessionId) {
    return issuePair(sessions_[sessionId]);
}

// An unknown id is ignored. The tokens stay in their maps, which is what lets their later use be
// answered with SESSION_REVOKED instead of UNAUTHORIZED.
void Accounts::endSession(const QString& sessionId) {
    if (const auto found = sessions_.find(sessionId); found != sessions_.end())
        found->revoked = true;
}

// Lets a caller choose the lifetimes: an "accessTtlSec" of 5 gives an access token that runs out
// after five seconds, and 0 gives one that is expired at once. The session keeps these values, so
// later refreshes use them as well.
HttpResponse Accounts::mint(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const User* owner = user(body.value(QStringLiteral("userId")).toString());
    if (!owner)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such userId"));
    Session session;
    session.id = randomHex(12);
    session.userId = owner->id();
    session.deviceId = body.value(QStringLiteral("deviceId")).toString();
    session.deviceRowId = randomHex(12);
    session.deviceType = body.value(QStringLiteral("deviceType")).toString(QStringLiteral("desktop"));
    // Falls back to the session's own defaults, 900 seconds here and 30 days for the refresh
    // token.
    session.accessTtlSec = body.value(QStringLiteral("accessTtlSec")).toInteger(session.accessTtlSec);
    session.refreshTtlSec = body.value(QStringLiteral("refreshTtlSec")).toInteger(session.refreshTtlSec);
    QJsonObject pair = issuePair(session);
    pair.insert(QStringLiteral("sessionId"), session.id);
    pair.insert(QStringLiteral("userId"), session.userId);
    pair.insert(QStringLiteral("deviceRowId"), session.deviceRowId);
    sessions_.insert(session.id, session);
    return HttpResponse::json(pair);
}

// A known token wins over "sessionId", and a token that matches nothing leaves the id as given.
// Rotated refresh tokens and expired access tokens also find their session. Gives null when no
// session matches.
Session* Accounts::sessionOf(const QJsonObject& body) {
    QString id = body.value(QStringLiteral("sessionId")).toString();
    const QString token = body.value(QStringLiteral("token")).toString();
    if (const auto grant = accessTokens_.constFind(token); grant != accessTokens_.cend())
        id = grant->sessionId;
    id = refreshTokens_.value(token, id);
    const auto found = sessions_.find(id);
    return found == sessions_.end() ? nullptr : &found.value();
}

HttpResponse Accounts::expire(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    Session* session = sessionOf(body);
    if (!session)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such session"));
    // Without "which" only the access tokens expire, so the refresh token can still fetch a new
    // pair.
    const QString which = body.value(QStringLiteral("which")).toString(QStringLiteral("access"));
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-1);
    if (which == u"access" || which == u"both") {
        // Walks over all grants, because a session does not list its access tokens and may have
        // several from earlier refreshes.
        for (AccessGrant& grant : accessTokens_) {
            if (grant.sessionId == session->id)
                grant.expiresAt = past;
        }
    }
    // One field is enough here, since only the session's current refresh token is accepted.
    if (which == u"refresh" || which == u"both")
        session->refreshExpiresAt = past;
    return HttpResponse::json({{QStringLiteral("sessionId"), session->id}});
}

HttpResponse Accounts::revoke(const HttpRequest& request) {
    Session* session = sessionOf(request.jsonBody());
    if (!session)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such session"));
    // Acts on the whole session, so its access and refresh tokens are refused together; nothing in
    // this class clears the flag again.
    session->revoked = true;
    return HttpResponse::json({{QStringLiteral("sessionId"), session->id}});
}

}  // namespace tavirelo::devserver
