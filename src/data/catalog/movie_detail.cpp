/*
 * Builds the record of a title page from JSON. The card and the page's own fields come from the
 * same object, while the story is a nested object and the episodes are a nested list, each read by
 * its own type.
 */
#include "data/catalog/movie_detail.h"

#include "core/network/image_address.h"
#include "data/catalog/catalog_json.h"

namespace tavirelo {

using namespace catalog_json;

std::optional<MovieStoryRef> MovieStoryRef::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QString slug = jStr(value.toObject().value(QLatin1String("slug")));
    if (slug.isEmpty()) return std::nullopt;
    return MovieStoryRef{slug};
}

MovieDetail MovieDetail::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    MovieDetail detail;
    detail.card = MovieCard::fromJson(json);
    detail.banner = network::loadableImageAddress(jStr(json.value(QLatin1String("banner"))));
    detail.gallery = jStrList(json.value(QLatin1String("gallery")));
    // Addresses that cannot be loaded are removed, so the gallery may be shorter than the list
    // received and its indexes need not match the server's.
    detail.gallery.removeIf([](const QString& address) { return !network::isLoadableImageAddress(address); });
    detail.description = jStr(json.value(QLatin1String("description")));
    detail.likeCount = jInt(json.value(QLatin1String("likeCount")));
    detail.commentCount = jInt(json.value(QLatin1String("commentCount")));
    const QJsonValue liked = json.value(QLatin1String("liked"));
    // Only a JSON boolean sets the flag. A missing key, null or a number leaves it none, which
    // stays distinct from false.
    if (liked.isBool()) detail.liked = liked.toBool();
    detail.episodes = jMapListOf<Episode>(json.value(QLatin1String("episodes")));
    detail.story = MovieStoryRef::fromJson(json.value(QLatin1String("story")));
    return detail;
}

}  // namespace tavirelo
