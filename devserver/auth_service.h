// The sign-in service: passwords (kept as salted PBKDF2 hashes, auth_passwords), one signed-in device per
// kind (phone, tv, desktop) with the device list and its removal, password change and reset by security
// question, the deletion request and its cancel, and the refusals a test asks for.
//
// Accounts: the fixture users with the credentials of fixtures/auth_accounts.json, users registered during
// the run, and accounts made by the admin call POST /__admin/auth/accounts {"email", "password", "name",
// "question", "answer", "mustChangePassword", "needsSecurityQuestion", "locked", "deletionPending"} (gives
// {"userId"}). POST /__admin/auth/refusals {"path", "code", "times" (-1: always), "devices" (up to 12, for
// DEVICE_LIMIT), "retryAfterSec"} makes the next answers of an auth path the refusal of that code
// (DEVICE_CONFLICT, DEVICE_LIMIT, ACCOUNT_DELETION_PENDING, ACCOUNT_LOCKED, RATE_LIMITED, WRONG_ANSWER,
// ANSWER_LOCKED, EMAIL_TAKEN); DELETE /__admin/auth/refusals forgets them. Server errors and time-outs come
// from the general faults (/__admin/faults).
//
// PATCH /auth/devices/{id} {"name"} renames one of the caller's devices (trimmed, 1 to 60 characters, else
// 400 INVALID_NAME; another's or an unknown id 404 NOT_FOUND) and answers {"device"}. POST
// /__admin/auth/device-rename {"answer": "405" | "404" | "ok"} makes it answer as a server without the call
// (405 Method Not Allowed, or a bare 404 Not Found, both without a JSON body) until set back to "ok".
//
// POST /me/delete-request {"password"} (signed in) schedules the caller's deletion 30 days ahead and signs
// the other devices out; a wrong password is 400 WRONG_PASSWORD. It answers {"scheduledAt", "graceDays",
// "alreadyPending"} (a second request keeps the first day). While it is pending a sign-in is refused with
// ACCOUNT_DELETION_PENDING, and DELETE /me/delete-request {"email", "password"} (no token) cancels it.
#pragma once

#include "accounts.h"
#include "auth_passwords.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <deque>

namespace tavirelo::devserver {

class AuthService {
public:
    explicit AuthService(Accounts& accounts);
    void registerRoutes(Router& api, Router& admin);

private:
    struct Account {
        QString userId;
        QString email;
        SecretHash password;
        QString question;  // empty when none is set
        SecretHash answer;
        int wrongAnswers = 0;
        QDateTime answerLockedUntil;
        QDateTime deletionScheduledAt;  // invalid when no deletion is pending
    };
    struct DeviceRow {
        QString id;  // 24 hexadecimal digits
        QString deviceId;
        QString type;
        QString platform;
        QString name;
        QString appVersion;
        QDateTime createdAt;
        QDateTime lastSeenAt;
        QString sessionId;
        QJsonObject toJson() const;
    };
    struct Refusal {
        QString path;
        QString code;
        int remaining = 1;
        int devices = 0;
        int retryAfterSec = 60;
    };

    // Answers with a refusal the admin asked for when one is due for the path, else with the handler.
    RouteHandler refusable(RouteHandler handler);
    HttpResponse refusalAnswer(const Refusal& refusal) const;

    HttpResponse login(const HttpRequest& request);
    HttpResponse registerAccount(const HttpRequest& request);
    HttpResponse logout(const Accounts::Caller& caller);
    HttpResponse deviceList(const Accounts::Caller& caller) const;
    HttpResponse removeDevice(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse renameDevice(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse setRenameAnswer(const HttpRequest& request);
    HttpResponse changePassword(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse securityQuestion(const Accounts::Caller& caller) const;
    HttpResponse setSecurityQuestion(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse forgotQuestion(const HttpRequest& request);
    HttpResponse forgotReset(const HttpRequest& request);
    HttpResponse requestDeletion(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse cancelDeletion(const HttpRequest& request);
    HttpResponse addAccount(const HttpRequest& request);
    HttpResponse addRefusal(const HttpRequest& request);

    // Opens a session for the device record, taking the slot of its kind; refuses with DEVICE_LIMIT when
    // another device holds it and replaceDevice is not set.
    HttpResponse signIn(const HttpRequest& request, const Account& account, const QJsonObject& device, bool replaceDevice);
    Account* accountByLogin(const QString& login);
    Account* account(const QString& userId);
    Account& addAccount(const QString& userId, const QString& email, const QString& password,
                        const QString& question, const QString& answer);
    // Ends the sessions of the user's devices but `keepSessionId`; gives how many were ended.
    int signOutDevices(const QString& userId, const QString& keepSessionId);

    Accounts& accounts_;
    std::deque<Account> credentials_;
    QHash<QString, QList<DeviceRow>> devices_;  // by user id
    QList<Refusal> refusals_;
    int renameUnsupportedStatus_ = 0;  // 405 or 404 while the rename call is missing; 0 when it answers
    QStringList suggestedQuestions_;
};

}  // namespace tavirelo::devserver
