/*
 * Turns the service's authentication answers into typed records and picks the known devices out of
 * a device-limit refusal. The small readers at the top set the fallback for each kind of member,
 * and the fromJson functions combine them with those of AppUser and VipStatus. Most records are
 * filled by position, so the values must follow the field order in the header: two swapped texts
 * or flags would still compile.
 */
#include "data/auth/auth_records.h"

#include "data/account/account_json.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tavirelo::auth {

using namespace account_json;

namespace {

const QString kDeviceTypes[] = {QStringLiteral("phone"), QStringLiteral("tv"), QStringLiteral("desktop")};

QString text(const QJsonObject& json, const char* name) {
    const QJsonValue value = json.value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

// Missing, mistyped and empty texts all give none, so callers need to test only for presence.
std::optional<QString> nonEmptyText(const QJsonObject& json, const char* name) {
    const QString value = text(json, name);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// An ISO-8601 date and time, in UTC; anything else none.
std::optional<QDateTime> date(const QJsonObject& json, const char* name) {
    const QDateTime time = jDate(json.value(QLatin1String(name)));
    return time.isValid() ? std::optional(time.toUTC()) : std::nullopt;
}

bool flag(const QJsonObject& json, const char* name) {
    return jFlag(json.value(QLatin1String(name)));
}

}  // namespace

QStringList readStringList(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString() && !element.toString().trimmed().isEmpty()) list.append(element.toString());
    }
    return list;
}

SessionDevice SessionDevice::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return {text(json, "id"), text(json, "type"), text(json, "name")};
}

QJsonObject SessionDevice::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("type"), type}, {QStringLiteral("name"), name}};
}

AuthSession AuthSession::fromJson(const QJsonObject& json) {
    // Read before the rest, so an answer without tokens throws before any record is built.
    const std::optional<network::TokenPair> tokens = network::TokenPair::fromApi(json);
    if (!tokens) {
        throw network::ApiException(QStringLiteral("BAD_RESPONSE"), QStringLiteral("Phản hồi đăng nhập không hợp lệ."));
    }
    return {*tokens,
            SessionDevice::fromJson(json.value(QLatin1String("device"))),
            AppUser::fromJson(json.value(QLatin1String("user"))),
            VipStatus::fromJson(json.value(QLatin1String("vip"))),
            flag(json, "needsSecurityQuestion"),
            flag(json, "mustChangePassword")};
}

MeResult MeResult::fromJson(const QJsonObject& json) {
    // Only the id and type are taken, as optionals: an answer without a device gives none here,
    // where SessionDevice would give empty texts.
    const QJsonObject device = jMap(json.value(QLatin1String("device")));
    return {AppUser::fromJson(json.value(QLatin1String("user"))),
            VipStatus::fromJson(json.value(QLatin1String("vip"))),
            flag(json, "needsSecurityQuestion"),
            flag(json, "mustChangePassword"),
            nonEmptyText(device, "id"),
            nonEmptyText(device, "type")};
}

AuthDevice AuthDevice::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return {text(json, "id"),          text(json, "type"),           text(json, "platform"),
            text(json, "name"),        text(json, "appVersion"),     date(json, "lastSeenAt"),
            date(json, "createdAt"),   flag(json, "current")};
}

ExistingDevice ExistingDevice::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return {text(json, "type"), text(json, "name"), text(json, "platform"), date(json, "lastSeenAt")};
}

SecurityQuestionInfo SecurityQuestionInfo::fromJson(const QJsonObject& json) {
    return {nonEmptyText(json, "question"), readStringList(json.value(QLatin1String("suggestions")))};
}

ChangePasswordResult ChangePasswordResult::fromJson(const QJsonObject& json) {
    // 0 can mean that no other device was signed out or that the answer gave no number.
    return {jNumberOrNull(json.value(QLatin1String("otherDevicesSignedOut"))).value_or(0)};
}

// The refusal is copied into the base, so a handler that catches ApiException still sees its
// content. Without an "existingDevice" member, existingDevice has empty texts and no date.
DeviceLimitException::DeviceLimitException(const network::ApiException& refusal)
    : ApiException(refusal), existingDevice(ExistingDevice::fromJson(refusal.error().value(QLatin1String("existingDevice")))) {
    const QJsonArray listed = refusal.error().value(QLatin1String("devices")).toArray();
    // The bound counts elements looked at, not devices kept: of 12 listed with two unknown types
    // among the first ten, 8 are kept and the last two are not read.
    for (qsizetype i = 0; i < listed.size() && i < kDevicesLooked; ++i) {
        if (!listed[i].isObject()) continue;
        const QJsonValue type = listed[i].toObject().value(QLatin1String("type"));
        // The match is exact, so "Phone" is left out as much as "tablet".
        const bool known = type.isString() && std::find(std::begin(kDeviceTypes), std::end(kDeviceTypes),
                                                        type.toString()) != std::end(kDeviceTypes);
        if (known) devices.append(ExistingDevice::fromJson(listed[i]));
    }
}

}  // namespace tavirelo::auth
