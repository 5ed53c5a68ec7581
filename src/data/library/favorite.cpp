/*
 * Reads favourite titles from the service's JSON and hands the optional fields to the property
 * system as variants.
 */
#include "data/library/favorite.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

std::optional<FavoriteWatching> FavoriteWatching::tryFromJson(const QJsonValue& value) {
    const std::optional<QJsonObject> json = jMapOrNull(value);
    if (!json) return std::nullopt;
    return FavoriteWatching{jStr(json->value(QLatin1String("title"))), jFlag(json->value(QLatin1String("completed")))};
}

FavoriteItem FavoriteItem::fromJson(const QJsonObject& json) {
    FavoriteItem item;
    // The title's own fields lie beside the favourite's, so the whole object is passed on; a
    // history item keeps them under "movie" instead.
    item.movie = MovieRef::fromJson(json);
    item.addedAt = jDate(json.value(QLatin1String("addedAt")));
    item.newEpisodes = jNumberOrNull(json.value(QLatin1String("newEpisodes")));
    item.watchingEpisode = FavoriteWatching::tryFromJson(json.value(QLatin1String("watchingEpisode")));
    // Asks for the key and not the value: {"newEpisodes": null} is known without a count, {} is
    // not known. The count alone could not tell these apart.
    item.newEpisodesKnown = json.contains(QLatin1String("newEpisodes"));
    return item;
}

QVariant FavoriteItem::newEpisodesValue() const {
    return variantOrNull(newEpisodes);
}

QVariant FavoriteItem::watchingEpisodeValue() const {
    return variantOrNull(watchingEpisode);
}

}  // namespace tavirelo
