/*
 * Reads ranking lists from JSON and converts a ranking period to its wire text, its Vietnamese
 * label and back. Reading a period compares against the same text that rankingRangeText gives, so
 * both directions share one spelling. While a list is read, each entry is handed its place in it
 * as a substitute for a missing rank.
 */
#include "data/catalog/ranking.h"

#include "data/catalog/catalog_json.h"

namespace tavirelo {

using namespace catalog_json;

QString rankingRangeText(RankingRange range) {
    switch (range) {
    case RankingRange::day:
        return QStringLiteral("day");
    case RankingRange::week:
        return QStringLiteral("week");
    case RankingRange::month:
        return QStringLiteral("month");
    }
    // Reached only by a value outside the three enumerators, which gives a null string.
    return {};
}

QString rankingRangeLabel(RankingRange range) {
    switch (range) {
    case RankingRange::day:
        return QStringLiteral("Ngày");
    case RankingRange::week:
        return QStringLiteral("Tuần");
    case RankingRange::month:
        return QStringLiteral("Tháng");
    }
    return {};
}

RankingRange rankingRangeFromApi(const QJsonValue& value) {
    for (RankingRange range : {RankingRange::day, RankingRange::week, RankingRange::month}) {
        // The match is exact and case-sensitive: "Day" or a number falls through to week.
        if (value.isString() && value.toString() == rankingRangeText(range)) return range;
    }
    return RankingRange::week;
}

RankedMovie RankedMovie::fromJson(const QJsonValue& value, qint64 position) {
    const QJsonObject json = jMap(value);
    RankedMovie ranked;
    ranked.rank = jInt(json.value(QLatin1String("rank")), position);
    ranked.viewCount = jInt(json.value(QLatin1String("viewCount")));
    ranked.movie = MovieCard::fromJson(json);
    // Only a JSON number counts as a change of place; a text does not.
    const QJsonValue change = json.value(QLatin1String("rankChange"));
    if (change.isDouble()) ranked.rankChange = jIntOrNull(change);
    // The comparison includes the JSON type, so the text "true" or the number 1 leaves this false.
    ranked.isNew = json.value(QLatin1String("isNew")) == QJsonValue(true);
    return ranked;
}

Ranking Ranking::fromJson(const QJsonValue& value) {
    // The answer's range is not kept: the caller knows the range it asked for.
    const QList<QJsonObject> maps = jMapList(jMap(value).value(QLatin1String("items")));
    Ranking ranking;
    ranking.items.reserve(maps.size());
    // Places are 1-based: the entry at index 2 gets position 3, and so rank 3 if it has none of
    // its own.
    for (qsizetype i = 0; i < maps.size(); ++i) ranking.items.append(RankedMovie::fromJson(maps.at(i), i + 1));
    return ranking;
}

}  // namespace tavirelo
