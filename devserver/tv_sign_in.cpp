/*
 * Takes a TV's code from issue through approval to an open session, with admin routes that force
 * the steps in between. codes_ holds each code with its state, and tvs_ the one TV of each
 * account; approval writes both, and the TV's next poll opens the session and notes its id in
 * tvs_. The session is opened at the poll and not at approval, so its tokens go out in the answer
 * to the device that sent the poll secret. Codes stay in codes_ after use or expiry, which lets a
 * poll tell these cases from an unknown code.
 */
#include "tv_sign_in.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QRandomGenerator>

namespace tavirelo::devserver {

namespace {

// Leaves out 0, 1, I, L and O, which are easily mixed up when read off a screen.
constexpr char codeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr qint64 kCodeTtlSec = 300;
constexpr int kPollIntervalSec = 2;

QString randomCode() {
    QString code;
    for (int i = 0; i < 8; ++i) {
        // The dash goes in before the fifth character, giving the shape ABCD-EFGH. It is part of
        // the key the code is stored under.
        if (i == 4)
            code += QLatin1Char('-');
        // sizeof also counts the terminating zero, hence the minus one: bounded(31) gives the
        // indexes 0 to 30.
        code += QLatin1Char(codeAlphabet[QRandomGenerator::system()->bounded(int(sizeof codeAlphabet - 1))]);
    }
    return code;
}

HttpResponse codeNotFound() {
    return apiError(404, QStringLiteral("CODE_NOT_FOUND"), QStringLiteral("Mã không đúng hoặc đã hết hạn"));
}

QJsonObject tvJson(const QString& name) {
    return {{QStringLiteral("name"), name}};
}

}  // namespace

TvSignIn::TvSignIn(Accounts& accounts) : accounts_(accounts) {
    const QJsonObject seeds = loadFixture(QStringLiteral("tv_devices.json")).object();
    for (auto tv = seeds.begin(); tv != seeds.end(); ++tv) {
        const QJsonObject device = tv.value().toObject();
        // A seeded TV has no session id, so replacing it ends no session.
        tvs_.insert(tv.key(), {device.value(QStringLiteral("id")).toString(), device.value(QStringLiteral("name")).toString(), {}});
    }
}

void TvSignIn::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/tv/code"), [this](const HttpRequest& request) { return requestCode(request); });
    api.get(QStringLiteral("/api/v1/tv/code/{code}"), [this](const HttpRequest& request) { return poll(request); });
    api.get(QStringLiteral("/api/v1/tv/approve"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return lookup(request, caller); }));
    api.post(QStringLiteral("/api/v1/tv/approve"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return approve(request, caller); }));
    admin.post(QStringLiteral("/__admin/tv/codes"), [this](const HttpRequest& request) { return makeCode(request); });
    // One route for each change, so changeCode sees just these three words and can take its last
    // branch as "approve". The word is captured by value because the loop variable is gone by the
    // time a request arrives.
    for (const QString change : {QStringLiteral("approve"), QStringLiteral("expire"), QStringLiteral("use")}) {
        admin.post(QStringLiteral("/__admin/tv/codes/{code}/") + change,
                   [this, change](const HttpRequest& request) { return changeCode(request, change); });
    }
    admin.post(QStringLiteral("/__admin/tv/rate-limits"), [this](const HttpRequest& request) { return addRateLimit(request); });
}

QJsonObject TvSignIn::issueCode(const QString& tvName, const QString& deviceId, qint64 ttlSec) {
    QString code;
    // Draws again on a clash, also with a used or expired code, since inserting under the same key
    // would overwrite that code's entry.
    do {
        code = randomCode();
    } while (codes_.contains(code));
    PendingCode pending;
    pending.tvName = tvName;
    pending.deviceId = deviceId;
    pending.pollSecret = randomHex(24);
    // A ttlSec of 0 or less makes a code that has already expired, as expiry is tested with <=.
    pending.expiresAt = QDateTime::currentDateTimeUtc().addSecs(ttlSec);
    codes_.insert(code, pending);
    return {{QStringLiteral("code"), code},
            {QStringLiteral("name"), tvName},
            {QStringLiteral("pollSecret"), pending.pollSecret},
            {QStringLiteral("expiresAt"), isoTime(pending.expiresAt)},
            {QStringLiteral("pollIntervalSec"), kPollIntervalSec}};
}

std::optional<HttpResponse> TvSignIn::dueRateLimit(const QString& code) {
    // The first match is used, so several limits for one code run down in the order they were
    // added.
    for (qsizetype i = 0; i < rateLimits_.size(); ++i) {
        if (rateLimits_[i].code != code)
            continue;
        // Copied out first, because the entry may be removed before the answer is built.
        const int retryAfterSec = rateLimits_[i].retryAfterSec;
        // An entry with 3 remaining answers three times, going to 2, then 1, and is removed on the
        // third.
        if (--rateLimits_[i].remaining <= 0)
            rateLimits_.removeAt(i);
        return apiError(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("Bạn thao tác quá nhanh, thử lại sau ít phút."),
                        {{QStringLiteral("retryAfterSec"), retryAfterSec}});
    }
    return std::nullopt;
}

HttpResponse TvSignIn::requestCode(const HttpRequest& request) {
    // Checked before the body is read, so a request without a device id also uses up one count of
    // the limit.
    if (std::optional<HttpResponse> limited = dueRateLimit({}))
        return *limited;
    const QJsonObject body = request.jsonBody();
    const QString deviceId = body.value(QStringLiteral("deviceId")).toString();
    if (deviceId.isEmpty())
        return apiError(400, QStringLiteral("INVALID_DEVICE"), QStringLiteral("Thông tin thiết bị không hợp lệ."));
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    QJsonObject answer = issueCode(name.isEmpty() ? QStringLiteral("TV") : name, deviceId, kCodeTtlSec);
    // issueCode puts the name in for the admin's answer; the TV's answer goes without it.
    answer.remove(QStringLiteral("name"));
    return HttpResponse::json(answer);
}

HttpResponse TvSignIn::poll(const HttpRequest& request) {
    const QString code = request.params.value(0);
    const auto found = codes_.find(code);
    if (found == codes_.end())
        return codeNotFound();
    // The secret is compared before the limit and the state are looked at, so a poll with a wrong
    // one neither counts a limit down nor learns how far the code has come.
    if (request.header("x-poll-secret") != found->pollSecret.toLatin1())
        return apiError(403, QStringLiteral("INVALID_POLL_SECRET"), QStringLiteral("Mã này không thuộc thiết bị của bạn."));
    if (std::optional<HttpResponse> limited = dueRateLimit(code))
        return *limited;
    if (found->state == CodeState::used)
        return apiError(409, QStringLiteral("CODE_USED"), QStringLiteral("Mã này đã được dùng."));
    // Expiry matters only while a code is pending. One approved in its last second can still be
    // picked up later. After the two state checks, the code can only be approved.
    if (found->state == CodeState::pending) {
        if (found->expiresAt <= QDateTime::currentDateTimeUtc())
            return apiError(410, QStringLiteral("CODE_EXPIRED"), QStringLiteral("Mã đã hết hạn."));
        return HttpResponse::json({{QStringLiteral("status"), QStringLiteral("pending")}});
    }

    // approvedBy is set together with the approved state, and both ways of approving name an
    // existing user, so the pointer is used directly.
    const User* user = accounts_.user(found->approvedBy);
    // Tested before the state changes: the code stays approved, and a poll after the account is
    // unlocked can still open the session.
    if (user->locked())
        return apiError(403, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Tài khoản đã bị khóa. Vui lòng liên hệ hỗ trợ."));
    found->state = CodeState::used;
    QString sessionId;
    const QJsonObject pair = accounts_.openSession(user->id(), found->deviceId, found->tvId, QStringLiteral("tv"), &sessionId);
    // The ids differ when the account approved a second TV after this code's approval.
    // markApproved could not end this session then, as it did not exist yet, so it is ended here.
    // When they match, the id is kept so that a later replacement can end the session.
    const auto seated = tvs_.find(user->id());
    if (seated != tvs_.end() && seated->id == found->tvId)
        seated->sessionId = sessionId;
    else
        accounts_.endSession(sessionId);  // replaced by another TV before it picked its session up
    const QJsonObject device{{QStringLiteral("id"), found->tvId}, {QStringLiteral("type"), QStringLiteral("tv")}, {QStringLiteral("name"), found->tvName}};
    QJsonObject answer = accounts_.signInAnswer(pair, device, *user, request);
    answer.insert(QStringLiteral("status"), QStringLiteral("approved"));
    return HttpResponse::json(answer);
}

// Approved and used codes give null as well, so the viewer gets the same CODE_NOT_FOUND for them
// as for unknown ones. The pointer leads into codes_ and must not be kept across an insert there.
TvSignIn::PendingCode* TvSignIn::livePending(const QString& code) {
    const auto found = codes_.find(code);
    if (found == codes_.end() || found->state != CodeState::pending || found->expiresAt <= QDateTime::currentDateTimeUtc())
        return nullptr;
    return &*found;
}

HttpResponse TvSignIn::lookup(const HttpRequest& request, const Accounts::Caller& caller) {
    const PendingCode* pending = livePending(queryText(request, "code"));
    if (!pending)
        return codeNotFound();
    const auto current = tvs_.constFind(caller.user->id());
    // A null currentTv tells the viewer that approving will replace nothing.
    return HttpResponse::json({{QStringLiteral("tv"), tvJson(pending->tvName)},
                               {QStringLiteral("currentTv"), current == tvs_.cend() ? QJsonValue() : QJsonValue(tvJson(current->name))}});
}

void TvSignIn::markApproved(PendingCode& code, const QString& userId) {
    code.state = CodeState::approved;
    code.approvedBy = userId;
    // A new id for each approval is what lets poll see whether this TV still holds the account's
    // place.
    code.tvId = randomHex(12);
    // The old session must be ended before the insert below, which overwrites the entry holding
    // its id. The new entry has an empty session id until the TV polls.
    const auto old = tvs_.constFind(userId);
    if (old != tvs_.cend() && !old->sessionId.isEmpty())
        accounts_.endSession(old->sessionId);
    tvs_.insert(userId, {code.tvId, code.tvName, {}});
}

HttpResponse TvSignIn::approve(const HttpRequest& request, const Accounts::Caller& caller) {
    if (caller.session->deviceType == u"tv")
        return apiError(403, QStringLiteral("APPROVER_NOT_ALLOWED"), QStringLiteral("Hãy xác nhận bằng điện thoại hoặc máy tính."));
    const QJsonObject body = request.jsonBody();
    PendingCode* pending = livePending(body.value(QStringLiteral("code")).toString());
    if (!pending)
        return codeNotFound();
    const QString userId = caller.user->id();
    // Refusing here leaves the code pending, so the viewer can send the same code again with
    // replaceDevice. Anything but a JSON true counts as false.
    if (tvs_.contains(userId) && !body.value(QStringLiteral("replaceDevice")).toBool()) {
        return apiError(409, QStringLiteral("DEVICE_LIMIT"), QStringLiteral("Tài khoản đã đăng nhập trên TV %1.").arg(tvs_.value(userId).name),
                        {{QStringLiteral("existingDevice"), tvJson(tvs_.value(userId).name)}});
    }
    markApproved(*pending, userId);
    return HttpResponse::json({{QStringLiteral("ok"), true},
                               {QStringLiteral("tv"), QJsonObject{{QStringLiteral("id"), pending->tvId}, {QStringLiteral("name"), pending->tvName}}}});
}

HttpResponse TvSignIn::makeCode(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    // The default name is used only when "name" is missing or not a string. The device id stays
    // empty, as no TV asked.
    return HttpResponse::json(issueCode(body.value(QStringLiteral("name")).toString(QStringLiteral("Android TV")), {},
                                        body.value(QStringLiteral("ttlSec")).toInteger(kCodeTtlSec)));
}

HttpResponse TvSignIn::changeCode(const HttpRequest& request, const QString& change) {
    const auto found = codes_.find(request.params.value(0));
    if (found == codes_.end())
        return codeNotFound();
    // The changes apply to a code in any state, unlike the viewer's approval. Moving the expiry
    // shows in poll only while the code is pending.
    if (change == u"expire") {
        found->expiresAt = QDateTime::currentDateTimeUtc().addSecs(-1);
    } else if (change == u"use") {
        found->state = CodeState::used;
    } else {
        const QString userId = request.jsonBody().value(QStringLiteral("userId")).toString();
        // poll uses the approving user without a null check, so an unknown id has to be turned
        // away here.
        if (!accounts_.user(userId))
            return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không có người dùng này."));
        markApproved(*found, userId);
    }
    return HttpResponse::json({});
}

HttpResponse TvSignIn::addRateLimit(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    // A missing "code" becomes the empty string and so limits code requests. Without the other
    // fields, the limit answers once and names 60 seconds.
    rateLimits_.append({body.value(QStringLiteral("code")).toString(), body.value(QStringLiteral("retryAfterSec")).toInt(60),
                        body.value(QStringLiteral("times")).toInt(1)});
    return HttpResponse::json({});
}

}  // namespace tavirelo::devserver
