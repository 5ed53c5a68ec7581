#pragma once

#include "core/config/config_rejection.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QMap>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace tavirelo::config {

// Realtime connection settings.
struct PusherConfig {
    QString key;
    QString cluster;
    QString channelPrefix;
    QString authPath;
    QStringList events;

    // Nothing unless the value is an object with a key and a valid cluster.
    static std::optional<PusherConfig> fromJson(const QJsonValue& value);
    bool operator==(const PusherConfig&) const = default;
};

// The service's limits; each one is a whole number from 1 to 86,400 or its default.
struct ConfigLimits {
    int maxDevices = 3;
    int maxStreams = 1;
    int heartbeatSec = 30;
    int sessionAliveSec = 90;

    static ConfigLimits fromJson(const QJsonValue& value);
    bool operator==(const ConfigLimits&) const = default;
};

// Feature switches: the named ones, and every boolean of the payload's "features" object by its key.
struct ConfigFeatures {
    bool offline = false;
    bool payments = false;
    bool shop = false;
    bool comments = false;
    bool tvLogin = true;
    bool realtime = false;
    bool hoatHinh = true;
    QMap<QString, bool> all;

    // `realtime` stays off unless the payload's realtime settings were accepted.
    static ConfigFeatures fromJson(const QJsonValue& value, bool hasPusher);
    // A switch by name, or `orElse` when the payload did not set it.
    bool flag(const QString& name, bool orElse = false) const;
    bool operator==(const ConfigFeatures&) const = default;
};

enum class AnnouncementLevel { info, warning };

// A banner message.
struct ConfigAnnouncement {
    QString id;
    AnnouncementLevel level = AnnouncementLevel::info;
    QString title;
    QString message;
    std::optional<QString> url;
    bool dismissible = true;

    // Nothing unless the value is an object with a valid id, a title and a message.
    static std::optional<ConfigAnnouncement> fromJson(const QJsonValue& value);
    bool operator==(const ConfigAnnouncement&) const = default;
};

// Support links.
struct ConfigSupport {
    std::optional<QString> zalo;
    std::optional<QString> facebook;

    static ConfigSupport fromJson(const QJsonValue& value);
    bool operator==(const ConfigSupport&) const = default;
};

// The verified remote configuration: where the API lives, features, limits, realtime settings, an optional
// announcement and the support links.
struct AppConfig {
    QDateTime issuedAt;   // UTC
    QDateTime expiresAt;  // UTC, after issuedAt
    std::optional<QString> apiBase;
    QStringList fallbackApiBases;  // at most 5, without apiBase and without repeats
    std::optional<PusherConfig> pusher;
    ConfigLimits limits;
    ConfigFeatures features;
    std::optional<ConfigAnnouncement> announcement;
    ConfigSupport support;

    // Reads a payload object as parseJson gives it; a payload that breaks a rule throws
    // ConfigRejectedException (badPayload or insecureUrl) and nothing of it is kept.
    static AppConfig fromPayload(const QJsonObject& payload);

    // True when `time` is not before expiresAt plus the allowance.
    bool isExpiredAt(const QDateTime& time, std::chrono::milliseconds allowance) const;

    bool operator==(const AppConfig&) const = default;
};

}  // namespace tavirelo::config
