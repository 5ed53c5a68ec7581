/*
 * Turns a JSON payload into a typed AppConfig. AppConfig::fromPayload throws when the version, the
 * dates or an API base breaks a rule, so the whole payload is refused. The nested sections are
 * read by their own fromJson functions, which drop or default bad values instead of throwing: a
 * malformed announcement costs only the announcement. The Pusher section has to be read before the
 * features, because the realtime switch depends on whether it was accepted.
 */
#include "core/config/app_config.h"

#include "core/config/https_urls.h"
#include "core/config/json_text.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tavirelo::config {
namespace {

// Whole-text match: anchoredPattern, since "$" alone would also match before a final line feed.
bool matchesWhole(const QJsonValue& value, const QString& pattern) {
    // toString() turns a number or null into an empty text, so the type is checked first.
    if (!value.isString())
        return false;
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(value.toString()).hasMatch();
}

// Non-empty once trimmed.
std::optional<QString> trimmedText(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// An ISO 8601 date-time that carries a zone ("Z" or an offset); a text without one counts as missing.
std::optional<QDateTime> utcDateTime(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A text without a zone parses as local time, and the same payload would then mean different
    // moments on different machines. An offset is accepted and converted: 07:00+07:00 becomes
    // 00:00 UTC.
    if (!time.isValid() || (time.timeSpec() != Qt::UTC && time.timeSpec() != Qt::OffsetFromUTC))
        return std::nullopt;
    return time.toUTC();
}

// Out-of-range values are replaced, not clamped: with a fallback of 3, both 0 and 86401 give 3.
int limitOr(const QJsonObject& limits, QLatin1String key, int fallback) {
    const QJsonValue value = limits.value(key);
    // The range is tested on the double, before the cast, since casting a double that does not fit
    // an int is undefined.
    if (!isJsonInteger(value) || value.toDouble() < 1 || value.toDouble() > 86400)
        return fallback;
    return static_cast<int>(value.toDouble());
}

// Being noreturn, this lets fromPayload dereference its optionals right after a check. The detail
// is the name of the offending payload field.
[[noreturn]] void reject(ConfigRejectReason reason, const char* detail) {
    throw ConfigRejectedException(reason, QString::fromLatin1(detail));
}

}  // namespace

std::optional<PusherConfig> PusherConfig::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> key = trimmedText(object.value(QLatin1String("key")));
    const QJsonValue cluster = object.value(QLatin1String("cluster"));
    // The key and the cluster have no default, so a bad one drops the whole section. "ap1" passes,
    // while "AP1", an empty text or a missing value does not.
    if (!key || !matchesWhole(cluster, QStringLiteral("[a-z0-9-]{1,32}")))
        return std::nullopt;

    PusherConfig pusher;
    pusher.key = *key;
    pusher.cluster = cluster.toString();
    const QJsonValue prefix = object.value(QLatin1String("channelPrefix"));
    // Unlike the cluster, a bad prefix or path falls back to its default and the section is kept.
    pusher.channelPrefix = matchesWhole(prefix, QStringLiteral("[A-Za-z0-9_\\-=@,.;]{1,64}"))
        ? prefix.toString() : QStringLiteral("private-user-");
    const QJsonValue authPath = object.value(QLatin1String("authPath"));
    // The lookahead refuses a second slash, since "//host/x" would be resolved as another host
    // rather than a path. "?" is not in the set either, so a path with a query gives the default.
    pusher.authPath = matchesWhole(authPath, QStringLiteral("/(?!/)[A-Za-z0-9_\\-./]*"))
        ? authPath.toString() : QStringLiteral("/api/v1/pusher/auth");
    // toArray() is empty for a missing or non-array value, so the list then stays empty.
    for (const QJsonValue& event : object.value(QLatin1String("events")).toArray()) {
        if (event.isString())
            pusher.events.append(event.toString());
    }
    return pusher;
}

ConfigLimits ConfigLimits::fromJson(const QJsonValue& value) {
    ConfigLimits limits;
    if (!value.isObject())
        return limits;
    const QJsonObject object = value.toObject();
    // Each member's initial value serves as its own fallback, so the defaults are written only in
    // the struct.
    limits.maxDevices = limitOr(object, QLatin1String("maxDevices"), limits.maxDevices);
    limits.maxStreams = limitOr(object, QLatin1String("maxStreams"), limits.maxStreams);
    limits.heartbeatSec = limitOr(object, QLatin1String("heartbeatSec"), limits.heartbeatSec);
    limits.sessionAliveSec = limitOr(object, QLatin1String("sessionAliveSec"), limits.sessionAliveSec);
    return limits;
}

ConfigFeatures ConfigFeatures::fromJson(const QJsonValue& value, bool hasPusher) {
    ConfigFeatures features;
    const QJsonObject object = value.toObject();
    // The map has to be filled before the named members are set, because flag() looks them up in
    // it. A 1 or a "true" text is not a boolean, so it is left out and the default holds.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isBool())
            features.all.insert(it.key(), it.value().toBool());
    }
    features.offline = features.flag(QStringLiteral("offline"), features.offline);
    features.payments = features.flag(QStringLiteral("payments"), features.payments);
    features.shop = features.flag(QStringLiteral("shop"), features.shop);
    features.comments = features.flag(QStringLiteral("comments"), features.comments);
    features.tvLogin = features.flag(QStringLiteral("tvLogin"), features.tvLogin);
    // Only this member depends on hasPusher. flag("realtime") still returns the payload's own
    // value, so code that needs the effective switch has to read the member.
    features.realtime = hasPusher && features.flag(QStringLiteral("realtime"), features.realtime);
    features.hoatHinh = features.flag(QStringLiteral("hoatHinh"), features.hoatHinh);
    return features;
}

bool ConfigFeatures::flag(const QString& name, bool orElse) const {
    return all.value(name, orElse);
}

std::optional<ConfigAnnouncement> ConfigAnnouncement::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const std::optional<QString> title = trimmedText(object.value(QLatin1String("title")));
    const std::optional<QString> message = trimmedText(object.value(QLatin1String("message")));
    // An id has 1 to 40 characters and starts with a letter or digit.
    if (!matchesWhole(id, QStringLiteral("[A-Za-z0-9][A-Za-z0-9_.-]{0,39}")) || !title || !message)
        return std::nullopt;

    ConfigAnnouncement announcement;
    announcement.id = id.toString();
    // A missing or unknown level counts as info.
    announcement.level = object.value(QLatin1String("level")).toString() == QLatin1String("warning")
        ? AnnouncementLevel::warning : AnnouncementLevel::info;
    // Long texts are cut, not refused.
    announcement.title = title->left(80);
    announcement.message = message->left(600);
    announcement.url = cleanExternalHttpsUrl(object.value(QLatin1String("url")));
    const QJsonValue dismissible = object.value(QLatin1String("dismissible"));
    // Only a literal false makes the banner permanent; a missing value, null or the text "false"
    // leaves it dismissible.
    announcement.dismissible = !(dismissible.isBool() && !dismissible.toBool());
    return announcement;
}

ConfigSupport ConfigSupport::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    return {cleanExternalHttpsUrl(object.value(QLatin1String("zalo"))),
            cleanExternalHttpsUrl(object.value(QLatin1String("facebook")))};
}

AppConfig AppConfig::fromPayload(const QJsonObject& payload) {
    const QJsonValue version = payload.value(QLatin1String("v"));
    // There is no upper bound, so later payload versions are read by the same rules; 0 and 1.5 are
    // refused.
    if (!isJsonInteger(version) || version.toDouble() < 1)
        reject(ConfigRejectReason::badPayload, "v");

    AppConfig config;
    const std::optional<QDateTime> issuedAt = utcDateTime(payload.value(QLatin1String("issuedAt")));
    const std::optional<QDateTime> expiresAt = utcDateTime(payload.value(QLatin1String("expiresAt")));
    // Equal times are refused too, so an accepted configuration has a validity period longer than
    // zero.
    if (!issuedAt || !expiresAt || *expiresAt <= *issuedAt)
        reject(ConfigRejectReason::badPayload, "issuedAt/expiresAt");
    config.issuedAt = *issuedAt;
    config.expiresAt = *expiresAt;

    const QJsonValue apiBase = payload.value(QLatin1String("apiBase"));
    // A missing or null base is allowed and leaves apiBase empty. A value of any other kind has to
    // pass the check below.
    if (!apiBase.isUndefined() && !apiBase.isNull()) {
        config.apiBase = normalizeHttpsBase(apiBase.toString());
        // toString() hides a wrong type behind an empty text, hence the separate isString() test.
        if (!apiBase.isString() || !config.apiBase)
            reject(ConfigRejectReason::insecureUrl, "apiBase");
    }

    const QJsonValue fallbacks = payload.value(QLatin1String("fallbackApiBases"));
    if (!fallbacks.isUndefined() && !fallbacks.isNull()) {
        if (!fallbacks.isArray())
            reject(ConfigRejectReason::badPayload, "fallbackApiBases");
        // One bad element refuses the whole payload; it is not skipped.
        for (const QJsonValue& element : fallbacks.toArray()) {
            const std::optional<QString> base = normalizeHttpsBase(element.toString());
            if (!element.isString() || !base)
                reject(ConfigRejectReason::insecureUrl, "fallbackApiBases");
            // Normalized forms are compared. With apiBase A, the list A, B, B, C gives B, C. An
            // empty apiBase equals no base, so it filters nothing.
            if (*base != config.apiBase && !config.fallbackApiBases.contains(*base))
                config.fallbackApiBases.append(*base);
        }
        // Cutting after the loop means that elements beyond the fifth are still checked and that
        // repeats take no place.
        config.fallbackApiBases = config.fallbackApiBases.mid(0, 5);
    }

    config.pusher = PusherConfig::fromJson(payload.value(QLatin1String("pusher")));
    config.limits = ConfigLimits::fromJson(payload.value(QLatin1String("limits")));
    config.features = ConfigFeatures::fromJson(payload.value(QLatin1String("features")), config.pusher.has_value());
    config.announcement = ConfigAnnouncement::fromJson(payload.value(QLatin1String("announcement")));
    config.support = ConfigSupport::fromJson(payload.value(QLatin1String("support")));
    return config;
}

bool AppConfig::isExpiredAt(const QDateTime& time, std::chrono::milliseconds allowance) const {
    // The end itself counts as expired: with expiry at 12:00 and an allowance of five minutes,
    // 12:04:59 is still valid and 12:05:00 is not.
    return !(time < expiresAt.addMSecs(allowance.count()));
}

}  // namespace tavirelo::config
