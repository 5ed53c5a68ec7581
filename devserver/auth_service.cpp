/*
 * Answers the sign-in, device, password, security-question and account-deletion requests of a
 * development server, keeping credentials, device rows and scripted refusals in memory. A request
 * to a public route first meets the refusal check, then the signed-in wrapper where a session is
 * needed, and then its handler. Credentials are tied to users in the shared Accounts object by
 * user id, and device rows to its sessions by session id, so a handler that drops a row also ends
 * its session. The constructor loads accounts from a fixture, and admin routes add accounts and
 * refusals while the server runs.
 */
#include "auth_service.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

namespace {

constexpr int kMinPasswordLength = 8;
// The fifth counted wrong answer starts the lock; the four before it report 4, 3, 2 and 1 attempts
// left.
constexpr int kAnswerAttempts = 5;
constexpr int kAnswerLockSec = 15 * 60;
constexpr int kDeletionGraceDays = 30;
// Must not exceed the length of the two tables in madeUpDevices, which are indexed up to this
// bound and hold 12 entries each.
constexpr int kMaxListedDevices = 12;
const QString kDeviceTypes[] = {QStringLiteral("phone"), QStringLiteral("tv"), QStringLiteral("desktop")};

// A missing key and a value that is not a string both give an empty string, so the handlers test
// for emptiness and not for presence. A password sent as the number 12345678 therefore counts as
// empty.
QString text(const QJsonObject& body, const char* name) {
    return body.value(QLatin1String(name)).toString();
}

HttpResponse ok() {
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

HttpResponse weakPassword() {
    return apiError(400, QStringLiteral("WEAK_PASSWORD"), QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự."));
}

HttpResponse invalidCredentials() {
    return apiError(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Email hoặc mật khẩu không đúng."));
}

HttpResponse wrongCurrentPassword() {
    return apiError(400, QStringLiteral("WRONG_PASSWORD"), QStringLiteral("Mật khẩu hiện tại không đúng."));
}

HttpResponse accountLocked() {
    return apiError(403, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Tài khoản đã bị khóa. Vui lòng liên hệ hỗ trợ."));
}

HttpResponse deletionPending(const QDateTime& scheduledAt) {
    return apiError(403, QStringLiteral("ACCOUNT_DELETION_PENDING"),
                    QStringLiteral("Tài khoản đang chờ xóa. Hủy yêu cầu để tiếp tục dùng tài khoản này."),
                    {{QStringLiteral("deletion"), QJsonObject{{QStringLiteral("scheduledAt"), isoTime(scheduledAt)}}}});
}

// The first argument is the one row that blocks the sign-in, the second the full list from which a
// client can choose.
HttpResponse deviceLimit(const QJsonObject& existing, const QJsonArray& devices) {
    return apiError(409, QStringLiteral("DEVICE_LIMIT"),
                    QStringLiteral("Tài khoản đã đăng nhập trên một thiết bị cùng loại. Đăng xuất thiết bị đó để tiếp tục."),
                    {{QStringLiteral("existingDevice"), existing}, {QStringLiteral("devices"), devices}});
}

HttpResponse wrongAnswer(int attemptsLeft) {
    return apiError(400, QStringLiteral("WRONG_ANSWER"), QStringLiteral("Câu trả lời không đúng."),
                    {{QStringLiteral("attemptsLeft"), attemptsLeft}});
}

HttpResponse answerLocked(int retryAfterSec) {
    return apiError(429, QStringLiteral("ANSWER_LOCKED"),
                    QStringLiteral("Bạn đã trả lời sai quá nhiều lần. Vui lòng thử lại sau."),
                    {{QStringLiteral("retryAfterSec"), retryAfterSec}});
}

HttpResponse emailTaken() {
    return apiError(409, QStringLiteral("EMAIL_TAKEN"), QStringLiteral("Email này đã được sử dụng."));
}

bool knownDeviceType(const QString& type) {
    return std::find(std::begin(kDeviceTypes), std::end(kDeviceTypes), type) != std::end(kDeviceTypes);
}

// The devices a made-up DEVICE_LIMIT refusal lists: the three kinds in turn, with a kind this client does
// not know and a row without a kind among them.
QJsonArray madeUpDevices(int count) {
    static const char* const types[] = {"desktop", "phone", "tv", "watch", "desktop", "phone", "tv", "", "desktop", "phone", "tv", "desktop"};
    static const char* const names[] = {"Laptop văn phòng", "iPhone của Khang", "TV phòng khách", "Đồng hồ thông minh",
                                        "Máy tính ở nhà", "Điện thoại Samsung", "TV phòng ngủ", "Thiết bị lạ",
                                        "PC phòng game", "Máy tính bảng", "TV nhà bà ngoại", "Laptop cũ"};
    QJsonArray devices;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < std::min(count, kMaxListedDevices); ++i) {
        // Row i was last seen i + 1 hours ago, so the list runs from newest to oldest. Rows 1, 4,
        // 7 and 10 say android and the others windows, whatever their type is.
        QJsonObject device{{QStringLiteral("name"), QString::fromUtf8(names[i])},
                           {QStringLiteral("platform"), i % 3 == 1 ? QStringLiteral("android") : QStringLiteral("windows")},
                           {QStringLiteral("lastSeenAt"), isoTime(now.addSecs(-3600 * (i + 1)))}};
        // An empty entry leaves the key out altogether instead of sending an empty type. It sits
        // at index 7, so a refusal must ask for at least 8 devices to show it; the unknown kind at
        // index 3 needs at least 4.
        if (*types[i])
            device.insert(QStringLiteral("type"), QLatin1String(types[i]));
        devices.append(device);
    }
    return devices;
}

}  // namespace

// Leaves out deviceId and sessionId, which serve only to match rows inside this class. Clients
// name a row by its id when they remove or rename it.
QJsonObject AuthService::DeviceRow::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("platform"), platform},
            {QStringLiteral("name"), name},
            {QStringLiteral("appVersion"), appVersion},
            {QStringLiteral("createdAt"), isoTime(createdAt)},
            {QStringLiteral("lastSeenAt"), isoTime(lastSeenAt)}};
}

AuthService::AuthService(Accounts& accounts) : accounts_(accounts) {
    const QJsonObject fixture = loadFixture(QStringLiteral("auth_accounts.json")).object();
    for (const QJsonValue& question : fixture.value(QStringLiteral("suggestedQuestions")).toArray())
        suggestedQuestions_.append(question.toString());
    const QJsonObject credentials = fixture.value(QStringLiteral("credentials")).toObject();
    // The keys are user ids. Each must already exist in the Accounts object, because the email is
    // read from that user's fixture, so Accounts has to be filled before this service is built.
    for (auto entry = credentials.begin(); entry != credentials.end(); ++entry) {
        const QJsonObject secret = entry.value().toObject();
        const User* user = accounts_.user(entry.key());
        addAccount(entry.key(), user->fixture.value(QStringLiteral("email")).toString(), text(secret, "password"),
                   text(secret, "question"), text(secret, "answer"));
    }
}

void AuthService::registerRoutes(Router& api, Router& admin) {
    // The refusal check is the outermost wrapper, also around signed-in routes, so a scripted
    // refusal is answered before the session is looked at. The admin routes below are added
    // without it and cannot be refused.
    const auto route = [&](const QByteArray& method, const QString& path, RouteHandler handler) {
        api.add(method, QStringLiteral("/api/v1") + path, refusable(std::move(handler)));
    };
    const auto signedInRoute = [&](const QByteArray& method, const QString& path, SignedInHandler handler) {
        route(method, path, signedIn(accounts_, std::move(handler)));
    };
    route("POST", QStringLiteral("/auth/login"), [this](const HttpRequest& request) { return login(request); });
    route("POST", QStringLiteral("/auth/register"), [this](const HttpRequest& request) { return registerAccount(request); });
    signedInRoute("POST", QStringLiteral("/auth/logout"),
                  [this](const HttpRequest&, const Accounts::Caller& caller) { return logout(caller); });
    signedInRoute("GET", QStringLiteral("/auth/devices"),
                  [this](const HttpRequest&, const Accounts::Caller& caller) { return deviceList(caller); });
    signedInRoute("DELETE", QStringLiteral("/auth/devices/{id}"),
                  [this](const HttpRequest& request, const Accounts::Caller& caller) { return removeDevice(request, caller); });
    signedInRoute("PATCH", QStringLiteral("/auth/devices/{id}"),
                  [this](const HttpRequest& request, const Accounts::Caller& caller) { return renameDevice(request, caller); });
    signedInRoute("POST", QStringLiteral("/auth/change-password"),
                  [this](const HttpRequest& request, const Accounts::Caller& caller) { return changePassword(request, caller); });
    signedInRoute("GET", QStringLiteral("/auth/security-question"),
                  [this](const HttpRequest&, const Accounts::Caller& caller) { return securityQuestion(caller); });
    signedInRoute("PUT", QStringLiteral("/auth/security-question"),
                  [this](const HttpRequest& request, const Accounts::Caller& caller) { return setSecurityQuestion(request, caller); });
    route("GET", QStringLiteral("/auth/suggested-questions"), [this](const HttpRequest&) {
        return HttpResponse::json({{QStringLiteral("questions"), QJsonArray::fromStringList(suggestedQuestions_)}});
    });
    route("POST", QStringLiteral("/auth/forgot/question"), [this](const HttpRequest& request) { return forgotQuestion(request); });
    route("POST", QStringLiteral("/auth/forgot/reset"), [this](const HttpRequest& request) { return forgotReset(request); });
    signedInRoute("POST", QStringLiteral("/me/delete-request"),
                  [this](const HttpRequest& request, const Accounts::Caller& caller) { return requestDeletion(request, caller); });
    // Takes email and password instead of a session, because login refuses an account whose
    // deletion is pending and its owner may have no session left to cancel with.
    route("DELETE", QStringLiteral("/me/delete-request"), [this](const HttpRequest& request) { return cancelDeletion(request); });

    admin.post(QStringLiteral("/__admin/auth/accounts"), [this](const HttpRequest& request) { return addAccount(request); });
    admin.post(QStringLiteral("/__admin/auth/refusals"), [this](const HttpRequest& request) { return addRefusal(request); });
    admin.post(QStringLiteral("/__admin/auth/device-rename"), [this](const HttpRequest& request) { return setRenameAnswer(request); });
    // Clears the scripted refusals only; the answer set for device renames stays until it is set
    // back to "ok".
    admin.del(QStringLiteral("/__admin/auth/refusals"), [this](const HttpRequest&) {
        refusals_.clear();
        return HttpResponse::json({});
    });
}

RouteHandler AuthService::refusable(RouteHandler handler) {
    // The list is read when a request arrives, not when the route is registered, so a refusal
    // added later works on existing routes. The handler captures this, so the service must outlive
    // the router that holds it.
    return [this, handler = std::move(handler)](const HttpRequest& request) {
        for (qsizetype i = 0; i < refusals_.size(); ++i) {
            // Only the path is compared, not the method: a refusal for
            // /api/v1/auth/security-question meets both the GET and the PUT.
            if (refusals_[i].path != request.path)
                continue;
            // Copied because removeAt below would leave a reference into the list dangling before
            // the answer is built.
            const Refusal refusal = refusals_[i];
            // With remaining at 2, the first hit lowers it to 1 and the second to 0, which removes
            // the entry, so exactly two requests are refused. A negative count is not lowered and
            // lasts until the refusals are cleared.
            if (refusals_[i].remaining > 0 && --refusals_[i].remaining == 0)
                refusals_.removeAt(i);
            return refusalAnswer(refusal);
        }
        return handler(request);
    };
}

// Builds the refusal without touching accounts, devices or counters, mostly through the same
// helpers as the real handlers, so that scripted and real answers have the same shape.
HttpResponse AuthService::refusalAnswer(const Refusal& refusal) const {
    const QString& code = refusal.code;
    if (code == u"DEVICE_CONFLICT")
        return apiError(409, code, QStringLiteral("Thiết bị đang được đăng nhập ở một yêu cầu khác, vui lòng thử lại."));
    if (code == u"DEVICE_LIMIT") {
        const QJsonArray devices = madeUpDevices(refusal.devices);
        // Calling first() on an empty array is not allowed, so a refusal with 0 devices sends an
        // empty object as the existing device.
        return deviceLimit(devices.isEmpty() ? QJsonObject() : devices.first().toObject(), devices);
    }
    if (code == u"ACCOUNT_DELETION_PENDING")
        return deletionPending(QDateTime::currentDateTimeUtc().addDays(7));
    if (code == u"ACCOUNT_LOCKED")
        return accountLocked();
    if (code == u"RATE_LIMITED")
        return apiError(429, code, QStringLiteral("Bạn thao tác quá nhanh, thử lại sau ít phút."),
                        {{QStringLiteral("retryAfterSec"), refusal.retryAfterSec}});
    // Reports 4 attempts left, as after a first wrong answer, and leaves the real count of the
    // account alone.
    if (code == u"WRONG_ANSWER")
        return wrongAnswer(kAnswerAttempts - 1);
    if (code == u"ANSWER_LOCKED")
        return answerLocked(refusal.retryAfterSec);
    if (code == u"INVALID_INPUT")
        return apiError(400, code, QStringLiteral("Dữ liệu gửi lên không hợp lệ."));
    if (code == u"PASSWORD_TOO_LONG")
        return apiError(400, code, QStringLiteral("Mật khẩu quá dài, tối đa 72 byte."));
    // EMAIL_TAKEN ends up here. addRefusal accepts only known codes and the others are handled
    // above, so a code added to its list needs its own branch or it will be answered as a taken
    // email.
    return emailTaken();
}

// The pointer leads into credentials_, so changes made through it are changes to the stored
// account. Null means that the user has no credentials here, which callers treat like a wrong
// password.
AuthService::Account* AuthService::account(const QString& userId) {
    for (Account& account : credentials_) {
        if (account.userId == userId)
            return &account;
    }
    return nullptr;
}

// Accepts either the email or the display name, ignoring case and outer spaces, and returns the
// first match in the order the accounts were added. Registration uses it too, so an email equal to
// someone's display name also counts as taken.
AuthService::Account* AuthService::accountByLogin(const QString& login) {
    const QString wanted = login.trimmed();
    for (Account& account : credentials_) {
        const User* user = accounts_.user(account.userId);
        if (account.email.compare(wanted, Qt::CaseInsensitive) == 0 || user->name().compare(wanted, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

// Stores credentials only. The user must already be in the Accounts object, since accountByLogin
// looks up the user of every account it passes.
AuthService::Account& AuthService::addAccount(const QString& userId, const QString& email, const QString& password,
                                              const QString& question, const QString& answer) {
    Account account;
    account.userId = userId;
    account.email = email;
    account.password = SecretHash::of(password);
    account.question = question;
    // Without a question the answer stays unset, and an unset hash matches nothing.
    if (!question.isEmpty())
        account.answer = SecretHash::of(foldAnswer(answer));
    credentials_.push_back(account);
    return credentials_.back();
}

// Ends the sessions of the user's devices except the one to keep, and returns how many rows went:
// with three devices, one of them kept, the result is 2. An empty id is passed to keep none.
int AuthService::signOutDevices(const QString& userId, const QString& keepSessionId) {
    QList<DeviceRow>& rows = devices_[userId];
    const qsizetype before = rows.size();
    // The session is ended inside the predicate, while its row still exists, so that rows and
    // sessions disappear together.
    rows.removeIf([&](const DeviceRow& row) {
        if (row.sessionId == keepSessionId)
            return false;
        accounts_.endSession(row.sessionId);
        return true;
    });
    return int(before - rows.size());
}

// Keeps at most one device of a kind per account. A second device of the same kind is refused
// unless replaceDevice is set, in which case it takes the place of the first. The caller must
// already have checked the password and the state of the account.
HttpResponse AuthService::signIn(const HttpRequest& request, const Account& account, const QJsonObject& device,
                                 bool replaceDevice) {
    const QString deviceId = text(device, "deviceId");
    const QString type = text(device, "type");
    // Checked before any row is touched, so a bad device description signs nobody out. A missing
    // device object arrives here empty and is refused as well.
    if (deviceId.isEmpty() || !knownDeviceType(type))
        return apiError(400, QStringLiteral("INVALID_DEVICE"), QStringLiteral("Thông tin thiết bị không hợp lệ."));
    QList<DeviceRow>& rows = devices_[account.userId];
    const auto sameDevice = [&](const DeviceRow& row) { return row.deviceId == deviceId; };
    // Excludes the device itself, so a phone that signs in again does not collide with its own
    // row.
    const auto sameKind = [&](const DeviceRow& row) { return row.type == type && row.deviceId != deviceId; };
    const auto holder = std::find_if(rows.begin(), rows.end(), sameKind);
    // With tv A and phone B signed in, tv C gets a refusal naming A as the existing device and
    // listing A and B. With replaceDevice the code goes on, A is signed out and B stays.
    if (holder != rows.end() && !replaceDevice) {
        QJsonArray listed;
        for (const DeviceRow& row : rows)
            listed.append(row.toJson());
        return deviceLimit(holder->toJson(), listed);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    DeviceRow row;
    row.id = randomHex(12);
    row.createdAt = now;
    // Must run before the removal below, which deletes the old row whose id and creation time are
    // carried over.
    for (const DeviceRow& old : rows) {
        if (sameDevice(old)) {
            row.id = old.id;  // the same device signing in again keeps its row
            row.createdAt = old.createdAt;
        }
    }
    // Removes both the device's own old row and another holder of the same kind. Both can exist at
    // once, for example when a device known as a phone now signs in as a tv while another tv is
    // present.
    rows.removeIf([&](const DeviceRow& old) {
        if (!sameDevice(old) && !sameKind(old))
            return false;
        accounts_.endSession(old.sessionId);
        return true;
    });
    row.deviceId = deviceId;
    row.type = type;
    row.platform = text(device, "platform");
    row.name = text(device, "name");
    row.appVersion = text(device, "appVersion");
    row.lastSeenAt = now;
    // Needs the final row id and fills in row.sessionId, so it stands between choosing the id and
    // appending. The list stores a copy, and a session id set after the append would be missing
    // from it, leaving logout unable to find the row.
    const QJsonObject pair = accounts_.openSession(account.userId, deviceId, row.id, type, &row.sessionId);
    rows.append(row);
    const QJsonObject deviceJson{{QStringLiteral("id"), row.id}, {QStringLiteral("type"), row.type}, {QStringLiteral("name"), row.name}};
    return HttpResponse::json(accounts_.signInAnswer(pair, deviceJson, *accounts_.user(account.userId), request));
}

HttpResponse AuthService::login(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    Account* found = accountByLogin(text(body, "email"));
    // An unknown login and a wrong password give the same answer. The locked and deletion states
    // are reported only after the password has matched, and the lock comes first if both apply.
    if (!found || !found->password.matches(text(body, "password")))
        return invalidCredentials();
    if (accounts_.user(found->userId)->locked())
        return accountLocked();
    if (found->deletionScheduledAt.isValid())
        return deletionPending(found->deletionScheduledAt);
    return signIn(request, *found, body.value(QStringLiteral("device")).toObject(),
                  body.value(QStringLiteral("replaceDevice")).toBool());
}

HttpResponse AuthService::registerAccount(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const QString name = text(body, "name").trimmed();
    const QString email = text(body, "email").trimmed();
    // Measured after trimming and in UTF-16 units, so a name of spaces has size 0 and a single
    // emoji outside the basic plane already counts as 2.
    if (name.size() < 2 || name.size() > 40)
        return apiError(400, QStringLiteral("INVALID_NAME"), QStringLiteral("Tên phải dài từ 2 đến 40 ký tự."));
    if (!email.contains(QLatin1Char('@')))
        return apiError(400, QStringLiteral("INVALID_EMAIL"), QStringLiteral("Email không hợp lệ."));
    if (text(body, "password").size() < kMinPasswordLength)
        return weakPassword();
    // The answer is folded before the test because the folded form is what gets hashed; an answer
    // made only of spaces would otherwise be stored as an empty one.
    if (text(body, "question").trimmed().isEmpty() || foldAnswer(text(body, "answer")).isEmpty())
        return apiError(400, QStringLiteral("INVALID_SECURITY_QUESTION"), QStringLiteral("Cần có câu hỏi bí mật và câu trả lời."));
    if (accountByLogin(email))
        return emailTaken();
    const QString userId = randomHex(12);
    // The user goes in before its credentials, because signing in reads the user back by this id.
    accounts_.addUser({{QStringLiteral("id"), userId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("tuvi"), 0},
                       {QStringLiteral("linhthach"), 0},
                       {QStringLiteral("vip"), QJsonObject{{QStringLiteral("isVip"), false}}}});
    const Account& created = addAccount(userId, email, text(body, "password"), text(body, "question").trimmed(), text(body, "answer"));
    // A new account has no device rows, so replacing is never needed and the device limit cannot
    // be hit here.
    return signIn(request, created, body.value(QStringLiteral("device")).toObject(), false);
}

HttpResponse AuthService::logout(const Accounts::Caller& caller) {
    // The row is found through the caller's session id, so it is removed while that session is
    // still open.
    devices_[caller.user->id()].removeIf([&](const DeviceRow& row) { return row.sessionId == caller.session->id; });
    accounts_.endSession(caller.session->id);
    return ok();
}

HttpResponse AuthService::deviceList(const Accounts::Caller& caller) const {
    QJsonArray devices;
    // Uses value() and not the index operator, which would not work in a const method. A user
    // without rows gets an empty list.
    for (const DeviceRow& row : devices_.value(caller.user->id())) {
        QJsonObject device = row.toJson();
        device.insert(QStringLiteral("current"), row.sessionId == caller.session->id);
        devices.append(device);
    }
    return HttpResponse::json({{QStringLiteral("devices"), devices}});
}

HttpResponse AuthService::removeDevice(const HttpRequest& request, const Accounts::Caller& caller) {
    QList<DeviceRow>& rows = devices_[caller.user->id()];
    // Searches the caller's own rows only, so the id of another user's device gives the same 404
    // as an unknown one.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const DeviceRow& row) { return row.id == request.params[0]; });
    if (row == rows.end())
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy thiết bị"));
    // The session is ended first because erase invalidates the iterator that holds its id.
    // Removing the row of the current device signs the caller out.
    accounts_.endSession(row->sessionId);
    rows.erase(row);
    return ok();
}

HttpResponse AuthService::renameDevice(const HttpRequest& request, const Accounts::Caller& caller) {
    // When a status has been set through the admin route, it is returned as plain text before the
    // device or the name is looked at, so even an unknown id gets it.
    if (renameUnsupportedStatus_ != 0) {
        HttpResponse answer = HttpResponse::bytes(reasonPhrase(renameUnsupportedStatus_), "text/plain");
        answer.status = renameUnsupportedStatus_;
        return answer;
    }
    QList<DeviceRow>& rows = devices_[caller.user->id()];
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const DeviceRow& row) { return row.id == request.params[0]; });
    if (row == rows.end())
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy thiết bị"));
    // Also collapses inner runs of whitespace: "  TV   phòng " becomes "TV phòng", and the limit
    // applies to that form.
    const QString name = text(request.jsonBody(), "name").simplified();
    // Counts code points and not UTF-16 units, so 60 emoji pass although their QString size is
    // 120.
    if (name.isEmpty() || name.toUcs4().size() > 60)
        return apiError(400, QStringLiteral("INVALID_NAME"), QStringLiteral("Tên thiết bị phải dài từ 1 đến 60 ký tự."));
    row->name = name;
    return HttpResponse::json({{QStringLiteral("device"), row->toJson()}});
}

HttpResponse AuthService::setRenameAnswer(const HttpRequest& request) {
    const QString answer = text(request.jsonBody(), "answer");
    if (answer != u"405" && answer != u"404" && answer != u"ok")
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("answer: \"405\", \"404\" or \"ok\""));
    // Zero is the mark for renaming as usual; "405" and "404" become the status that renameDevice
    // sends.
    renameUnsupportedStatus_ = answer == u"ok" ? 0 : answer.toInt();
    return HttpResponse::json({});
}

HttpResponse AuthService::changePassword(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    Account* own = account(caller.user->id());
    // A user without credentials gets the same answer as one who mistypes the password.
    if (!own || !own->password.matches(text(body, "currentPassword")))
        return wrongCurrentPassword();
    const QString newPassword = text(body, "newPassword");
    if (newPassword.size() < kMinPasswordLength)
        return weakPassword();
    own->password = SecretHash::of(newPassword);
    accounts_.mutableUser(own->userId)->fixture.insert(QStringLiteral("mustChangePassword"), false);
    // The calling device keeps its session, which is then renewed. The renewal's result is the
    // body of the answer, with the count of other devices signed out added to it.
    const int signedOut = signOutDevices(own->userId, caller.session->id);
    QJsonObject answer = accounts_.renewSession(caller.session->id);
    answer.insert(QStringLiteral("otherDevicesSignedOut"), signedOut);
    return HttpResponse::json(answer);
}

HttpResponse AuthService::securityQuestion(const Accounts::Caller& caller) const {
    // A default QJsonValue is null, so an account without a question is reported with null and not
    // with an empty string.
    QJsonValue question;
    for (const Account& own : credentials_) {
        if (own.userId == caller.user->id() && !own.question.isEmpty())
            question = own.question;
    }
    return HttpResponse::json({{QStringLiteral("question"), question},
                               {QStringLiteral("suggestions"), QJsonArray::fromStringList(suggestedQuestions_)}});
}

HttpResponse AuthService::setSecurityQuestion(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    Account* own = account(caller.user->id());
    if (!own || !own->password.matches(text(body, "currentPassword")))
        return wrongCurrentPassword();
    const QString question = text(body, "question").trimmed();
    if (question.isEmpty() || foldAnswer(text(body, "answer")).isEmpty())
        return apiError(400, QStringLiteral("INVALID_SECURITY_QUESTION"), QStringLiteral("Cần có câu hỏi bí mật và câu trả lời."));
    own->question = question;
    own->answer = SecretHash::of(foldAnswer(text(body, "answer")));
    // Wrong tries against the old answer no longer count against the new one. A lock that is
    // already running is not lifted here.
    own->wrongAnswers = 0;
    accounts_.mutableUser(own->userId)->fixture.insert(QStringLiteral("needsSecurityQuestion"), false);
    return ok();
}

HttpResponse AuthService::forgotQuestion(const HttpRequest& request) {
    const Account* found = accountByLogin(text(request.jsonBody(), "email"));
    if (!found)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tài khoản với email này."));
    // Kept apart from the unknown account: here the account exists but cannot be recovered by a
    // question. forgotReset gives a 404 for both cases.
    if (found->question.isEmpty())
        return apiError(400, QStringLiteral("NO_SECURITY_QUESTION"),
                        QStringLiteral("Tài khoản chưa đặt câu hỏi bí mật. Vui lòng liên hệ hỗ trợ."));
    return HttpResponse::json({{QStringLiteral("question"), found->question}});
}

HttpResponse AuthService::forgotReset(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    Account* found = accountByLogin(text(body, "email"));
    if (!found || found->question.isEmpty())
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tài khoản với email này."));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Comes before the answer is checked, so during the lock even the right answer is refused and
    // no attempt is counted.
    if (found->answerLockedUntil > now)
        return answerLocked(int(now.secsTo(found->answerLockedUntil)));
    // Folded in the same way as when it was stored, otherwise a difference in case or outer spaces
    // would fail the hash. Wrong tries one to four raise the count and report what is left; the
    // fifth sets the count back to 0 and locks for 900 seconds, after which five new tries are
    // available.
    if (!found->answer.matches(foldAnswer(text(body, "answer")))) {
        if (++found->wrongAnswers < kAnswerAttempts)
            return wrongAnswer(kAnswerAttempts - found->wrongAnswers);
        found->wrongAnswers = 0;
        found->answerLockedUntil = now.addSecs(kAnswerLockSec);
        return answerLocked(kAnswerLockSec);
    }
    // Tested after the answer, so a short password sent with the right answer costs no attempt,
    // but it does not reset the count of earlier wrong ones either.
    if (text(body, "newPassword").size() < kMinPasswordLength)
        return weakPassword();
    found->wrongAnswers = 0;
    found->password = SecretHash::of(text(body, "newPassword"));
    // The request carries no session of its own to keep, so the empty id signs out all devices of
    // the account.
    signOutDevices(found->userId, {});
    return ok();
}

HttpResponse AuthService::requestDeletion(const HttpRequest& request, const Accounts::Caller& caller) {
    Account* own = account(caller.user->id());
    if (!own || !own->password.matches(text(request.jsonBody(), "password")))
        return apiError(400, QStringLiteral("WRONG_PASSWORD"), QStringLiteral("Mật khẩu không đúng."));
    // A repeated request keeps the date of the first one instead of moving it back by another 30
    // days, and says so through alreadyPending.
    const bool alreadyPending = own->deletionScheduledAt.isValid();
    if (!alreadyPending)
        own->deletionScheduledAt = QDateTime::currentDateTimeUtc().addDays(kDeletionGraceDays);
    // The calling device stays signed in; login refuses the others until the request is cancelled.
    signOutDevices(own->userId, caller.session->id);
    return HttpResponse::json({{QStringLiteral("scheduledAt"), isoTime(own->deletionScheduledAt)},
                               {QStringLiteral("graceDays"), kDeletionGraceDays},
                               {QStringLiteral("alreadyPending"), alreadyPending}});
}

HttpResponse AuthService::cancelDeletion(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    Account* found = accountByLogin(text(body, "email"));
    if (!found || !found->password.matches(text(body, "password")))
        return invalidCredentials();
    if (!found->deletionScheduledAt.isValid())
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không có yêu cầu xóa tài khoản nào."));
    // An invalid date is the mark for no pending deletion, which login and requestDeletion test
    // with isValid().
    found->deletionScheduledAt = {};
    return ok();
}

// Looser than registerAccount: it asks only for a non-empty email and password that are not yet in
// use, so short passwords pass. It opens no session and can set balances, flags and a pending
// deletion directly.
HttpResponse AuthService::addAccount(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const QString email = text(body, "email");
    if (email.isEmpty() || text(body, "password").isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("email and password are required"));
    if (accountByLogin(email))
        return emailTaken();
    const QString userId = randomHex(12);
    const QString question = text(body, "question");
    // Missing fields fall back to defaults. needsSecurityQuestion follows the question: true when
    // none is given, false otherwise, unless the body sets it.
    accounts_.addUser({{QStringLiteral("id"), userId},
                       {QStringLiteral("name"), body.value(QStringLiteral("name")).toString(QStringLiteral("Người xem thử"))},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("tuvi"), body.value(QStringLiteral("tuvi")).toInteger(0)},
                       {QStringLiteral("linhthach"), body.value(QStringLiteral("linhthach")).toInteger(0)},
                       {QStringLiteral("locked"), body.value(QStringLiteral("locked")).toBool()},
                       {QStringLiteral("mustChangePassword"), body.value(QStringLiteral("mustChangePassword")).toBool()},
                       {QStringLiteral("needsSecurityQuestion"),
                        body.value(QStringLiteral("needsSecurityQuestion")).toBool(question.isEmpty())},
                       {QStringLiteral("vip"), QJsonObject{{QStringLiteral("isVip"), false}}}});
    Account& created = addAccount(userId, email, text(body, "password"), question, text(body, "answer"));
    // The reference leads to the stored account, so setting the date here is enough for login to
    // refuse it. The date is 7 days ahead, not the 30 of a real request.
    if (body.value(QStringLiteral("deletionPending")).toBool())
        created.deletionScheduledAt = QDateTime::currentDateTimeUtc().addDays(7);
    return HttpResponse::json({{QStringLiteral("userId"), userId}});
}

HttpResponse AuthService::addRefusal(const HttpRequest& request) {
    static const QStringList codes{QStringLiteral("DEVICE_CONFLICT"), QStringLiteral("DEVICE_LIMIT"),
                                   QStringLiteral("ACCOUNT_DELETION_PENDING"), QStringLiteral("ACCOUNT_LOCKED"),
                                   QStringLiteral("RATE_LIMITED"), QStringLiteral("WRONG_ANSWER"),
                                   QStringLiteral("ANSWER_LOCKED"), QStringLiteral("EMAIL_TAKEN"),
                                   QStringLiteral("INVALID_INPUT"), QStringLiteral("PASSWORD_TOO_LONG")};
    const QJsonObject body = request.jsonBody();
    Refusal refusal;
    refusal.path = text(body, "path");
    refusal.code = text(body, "code");
    refusal.remaining = body.value(QStringLiteral("times")).toInt(1);
    // Bounds the count to what the device tables can supply: 20 becomes 12 and -3 becomes 0.
    refusal.devices = std::clamp(body.value(QStringLiteral("devices")).toInt(1), 0, kMaxListedDevices);
    refusal.retryAfterSec = body.value(QStringLiteral("retryAfterSec")).toInt(60);
    // A count of 0 is refused because refusable lowers only counts above 0, so such an entry would
    // stay in force instead of doing nothing.
    if (!refusal.path.startsWith(QLatin1String("/api/v1/")) || !codes.contains(refusal.code) || refusal.remaining == 0)
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("path under /api/v1/, a known code and times -1 or above 0"));
    // Appended at the end, and the first match wins, so refusals for one path are used up in the
    // order they were added: one with times 1 answers the first request and the next entry the
    // second.
    refusals_.append(refusal);
    return HttpResponse::json({});
}

}  // namespace tavirelo::devserver
