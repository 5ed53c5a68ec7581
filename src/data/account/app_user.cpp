/*
 * Converts the signed-in user to and from JSON and derives changed copies and hashes from it. Text
 * members pass through textOnly, which takes JSON strings alone, and the two counters pass through
 * jNumberOrNull and fall back to 0. toJson writes the same keys that fromJson reads, so a new
 * field has to be added to both.
 */
#include "data/account/app_user.h"

#include "data/account/account_json.h"

namespace tavirelo {

using namespace account_json;

namespace {

QString textOnly(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

}  // namespace

AppUser AppUser::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    AppUser user;
    user.id = textOnly(json, QLatin1String("id"));
    user.name = textOnly(json, QLatin1String("name"));
    user.email = textOnly(json, QLatin1String("email"));
    user.avatar = textOnly(json, QLatin1String("avatar"));
    user.tuvi = jNumberOrNull(json.value(QLatin1String("tuvi"))).value_or(0);
    user.linhthach = jNumberOrNull(json.value(QLatin1String("linhthach"))).value_or(0);
    return user;
}

QJsonObject AppUser::toJson() const {
    return {{QStringLiteral("id"), id},     {QStringLiteral("name"), name},
            {QStringLiteral("email"), email}, {QStringLiteral("avatar"), avatar},
            {QStringLiteral("tuvi"), tuvi}, {QStringLiteral("linhthach"), linhthach}};
}

AppUser AppUser::copyWith(const AppUserChanges& changes) const {
    AppUser copy = *this;
    // A set optional replaces the field even when it holds an empty text or 0.
    if (changes.avatar) copy.avatar = *changes.avatar;
    if (changes.name) copy.name = *changes.name;
    if (changes.tuvi) copy.tuvi = *changes.tuvi;
    return copy;
}

size_t qHash(const AppUser& user, size_t seed) {
    // Covers the members the defaulted operator== compares, so equal users hash alike.
    return qHashMulti(seed, user.id, user.name, user.email, user.avatar, user.tuvi, user.linhthach);
}

}  // namespace tavirelo
