/*
 * Builds free-catalogue cards from the service's JSON and maps countries to their API values and
 * labels. fromJson reads field by field through the catalog_json helpers and applies two stricter
 * rules of its own: image addresses must be https, and a country must be a known one, otherwise
 * the field stays empty and the card is still returned.
 */
#include "data/free_hd/free_hd_card.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonObject>

namespace tavirelo {

using namespace catalog_json;

std::optional<FreeHdCountry> freeHdCountryFromApi(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    // Compares with freeHdCountryApiValue, so both directions share one spelling. A new country
    // must join this list, and the two-way choices below as well.
    for (const FreeHdCountry country : {FreeHdCountry::china, FreeHdCountry::japan}) {
        if (value.toString() == freeHdCountryApiValue(country)) return country;
    }
    return std::nullopt;
}

QString freeHdCountryApiValue(FreeHdCountry country) {
    return country == FreeHdCountry::china ? QStringLiteral("trung-quoc") : QStringLiteral("nhat-ban");
}

QString freeHdCountryLabel(FreeHdCountry country) {
    return country == FreeHdCountry::china ? QStringLiteral("Trung Quốc") : QStringLiteral("Nhật Bản");
}

std::optional<QString> freeHdHttpsAddress(const QJsonValue& value) {
    const QString text = jStr(value).trimmed();
    if (!text.startsWith(QLatin1String("https://"))) return std::nullopt;
    return text;
}

FreeHdCard FreeHdCard::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    // A missing key yields an undefined value, which the readers below receive like any other.
    const auto field = [&json](const char* key) { return json.value(QLatin1String(key)); };
    FreeHdCard card;
    card.slug = jStr(field("slug"));
    card.name = jStr(field("name"));
    card.originName = jStr(field("originName"));
    card.year = jIntOrNull(field("year"));
    card.thumb = freeHdHttpsAddress(field("thumb"));
    card.poster = freeHdHttpsAddress(field("poster"));
    card.quality = jStr(field("quality"));
    card.language = jStr(field("language"));
    card.totalEpisodes = jIntOrNull(field("totalEpisodes"));
    card.episodeCurrent = jStr(field("episodeCurrent"));
    card.country = freeHdCountryFromApi(field("country"));
    card.done = jBool(field("done"));
    card.hasApp4k = jBool(field("hasApp4k"));
    return card;
}

}  // namespace tavirelo
