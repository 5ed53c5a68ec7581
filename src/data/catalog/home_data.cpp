/*
 * Reads the four home lists from one JSON object and writes them back under the same keys, leaving
 * each title to MovieCard.
 */
#include "data/catalog/home_data.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonArray>

namespace tavirelo {

namespace {

QJsonArray cardsToJson(const QList<MovieCard>& cards) {
    QJsonArray array;
    for (const MovieCard& card : cards) array.append(card.toJson());
    return array;
}

}  // namespace

HomeData HomeData::fromJson(const QJsonValue& value) {
    const QJsonObject json = catalog_json::jMap(value);
    // The values fill the fields in the order they are declared. All four have the same type, so a
    // swapped pair would still compile and show titles under the wrong list.
    return HomeData{MovieCard::listFrom(json.value(QLatin1String("hot"))),
                    MovieCard::listFrom(json.value(QLatin1String("latest"))),
                    MovieCard::listFrom(json.value(QLatin1String("popular"))),
                    MovieCard::listFrom(json.value(QLatin1String("airing")))};
}

QJsonObject HomeData::toJson() const {
    return QJsonObject{{QLatin1String("hot"), cardsToJson(hot)},
                       {QLatin1String("latest"), cardsToJson(latest)},
                       {QLatin1String("popular"), cardsToJson(popular)},
                       {QLatin1String("airing"), cardsToJson(airing)}};
}

bool HomeData::isEmpty() const {
    return hot.isEmpty() && latest.isEmpty() && popular.isEmpty() && airing.isEmpty();
}

}  // namespace tavirelo
