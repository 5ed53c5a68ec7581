#pragma once

// The records of the service's authentication answers and the two refusals that get their own types.
// Readers are lenient: a missing or mistyped member reads as the empty text, no date, false or an empty
// list; only a sign-in answer without a token pair is refused.

#include "core/network/api_exception.h"
#include "core/network/token_store.h"
#include "data/account/app_user.h"
#include "data/account/vip_status.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::auth {

// The strings of a JSON array whose trimmed text is not empty, in order and untrimmed; anything but an
// array gives the empty list.
QStringList readStringList(const QJsonValue& value);

// The service's row for this device in a sign-in answer.
struct SessionDevice {
    QString id;
    QString type;
    QString name;

    static SessionDevice fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const SessionDevice&) const = default;
};

// The answer of a sign-in or registration.
struct AuthSession {
    network::TokenPair tokens;
    SessionDevice device;
    AppUser user;
    VipStatus vip;
    bool needsSecurityQuestion = false;
    bool mustChangePassword = false;

    // Throws ApiException BAD_RESPONSE "Phản hồi đăng nhập không hợp lệ." when the answer carries no
    // token pair.
    static AuthSession fromJson(const QJsonObject& json);
};

// The answer of /auth/me.
struct MeResult {
    AppUser user;
    VipStatus vip;
    bool needsSecurityQuestion = false;
    bool mustChangePassword = false;
    std::optional<QString> deviceRowId;  // never empty when present
    std::optional<QString> deviceType;

    static MeResult fromJson(const QJsonObject& json);
    bool operator==(const MeResult&) const = default;
};

// One row of the account's device list.
struct AuthDevice {
    QString id;
    QString type;
    QString platform;
    QString name;
    QString appVersion;
    std::optional<QDateTime> lastSeenAt;  // UTC
    std::optional<QDateTime> createdAt;
    bool current = false;  // the device that asked

    static AuthDevice fromJson(const QJsonValue& value);
    bool operator==(const AuthDevice&) const = default;
};

// A device holding a slot, as a device-limit refusal lists it.
struct ExistingDevice {
    QString type;
    QString name;
    QString platform;
    std::optional<QDateTime> lastSeenAt;

    static ExistingDevice fromJson(const QJsonValue& value);
    bool operator==(const ExistingDevice&) const = default;
};

struct SecurityQuestionInfo {
    std::optional<QString> question;  // none when the account has none
    QStringList suggestions;

    static SecurityQuestionInfo fromJson(const QJsonObject& json);
};

struct ForgotQuestion {
    QString question;
};

struct ChangePasswordResult {
    qint64 otherDevicesSignedOut = 0;

    static ChangePasswordResult fromJson(const QJsonObject& json);
};

// A sign-in refused because every slot of this device's kind is taken.
class DeviceLimitException : public network::ApiException {
public:
    static constexpr int kDevicesLooked = 10;

    // Reads existingDevice and devices from the refusal's error map: of the first ten elements of
    // "devices", the objects whose type is "phone", "tv" or "desktop".
    explicit DeviceLimitException(const network::ApiException& refusal);

    ExistingDevice existingDevice;
    QList<ExistingDevice> devices;
};

// A password reset refused because too many answers were wrong; retryAfterSec says for how long.
class AnswerLockedException : public network::ApiException {
public:
    explicit AnswerLockedException(const network::ApiException& refusal) : ApiException(refusal) {}
};

}  // namespace tavirelo::auth
