/*
 * Builds a short title reference from JSON: fromJson takes any value and fills in what it finds,
 * while tryFromJson keeps a missing reference apart from an empty one.
 */
#include "data/account/movie_ref.h"

#include "data/account/account_json.h"

namespace tavirelo {

using namespace account_json;

MovieRef MovieRef::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return {jStr(json.value(QLatin1String("id"))), jStr(json.value(QLatin1String("alias"))),
            jStr(json.value(QLatin1String("title"))), jStr(json.value(QLatin1String("poster")))};
}

std::optional<MovieRef> MovieRef::tryFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    return fromJson(value);
}

}  // namespace tavirelo
