/*
 * Reads the answer of a title's page and the answer of an episode's watch page into plain values.
 * FreeHdDetail::fromJson and FreeHdPlay::fromJson are the entry points, and both use the same
 * readers for episodes and for the link to the main catalogue, so these parts follow the same
 * rules on either page. Lists are filtered item by item, so one bad item does not cost the others.
 */
#include "data/free_hd/free_hd_title.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonObject>

namespace tavirelo {

using namespace catalog_json;

namespace {

// An episode as the key and the name read from one object; the name falls back to the key.
FreeHdEpisode episodeOf(const QJsonObject& json) {
    // The key is not judged here, because the callers differ: listFrom() drops an episode without
    // a key, FreeHdPlay keeps it. An object with only the key "12" is also named "12"; with
    // neither, both texts stay empty.
    FreeHdEpisode episode;
    episode.key = jStr(json.value(QLatin1String("key")));
    episode.name = jStr(json.value(QLatin1String("name")));
    if (episode.name.isEmpty()) episode.name = episode.key;
    return episode;
}

// Makes an empty key into none, so a neighbour that is set has a key that can be asked for.
std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

QList<FreeHdEpisode> FreeHdEpisode::listFrom(const QJsonValue& value) {
    QList<FreeHdEpisode> episodes;
    for (const QJsonObject& item : jMapList(value)) {
        FreeHdEpisode episode = episodeOf(item);
        if (!episode.key.isEmpty()) episodes.append(std::move(episode));
    }
    return episodes;
}

std::optional<FreeHdApp4k> FreeHdApp4k::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    // Trimmed before the test, so an alias of blanks counts as no link, and the stored alias is
    // the trimmed one: " abc " is kept as "abc".
    const QString alias = jStr(value.toObject().value(QLatin1String("alias"))).trimmed();
    if (alias.isEmpty()) return std::nullopt;
    return FreeHdApp4k{alias};
}

FreeHdDetail FreeHdDetail::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    FreeHdDetail detail;
    detail.card = FreeHdCard::fromJson(json);
    detail.description = jStr(json.value(QLatin1String("description")));
    detail.genres = jStrList(json.value(QLatin1String("genres")));
    detail.countries = jStrList(json.value(QLatin1String("countries")));
    for (const QJsonObject& server : jMapList(json.value(QLatin1String("servers")))) {
        // A server is kept even when its name or its episode list comes out empty; only the
        // episodes inside it are filtered.
        detail.servers.append({jStr(server.value(QLatin1String("name"))),
                               FreeHdEpisode::listFrom(server.value(QLatin1String("episodes")))});
    }
    // Read from its own field and not gathered from the servers, so the two can differ and one can
    // be empty while the other is not.
    detail.episodes = FreeHdEpisode::listFrom(json.value(QLatin1String("episodes")));
    detail.episodesError = jBool(json.value(QLatin1String("episodesError")));
    detail.app4k = FreeHdApp4k::fromJson(json.value(QLatin1String("app4k")));
    return detail;
}

QList<FreeHdSource> FreeHdSource::listFrom(const QJsonValue& value) {
    QList<FreeHdSource> sources;
    for (const QJsonObject& item : jMapList(value)) {
        const QJsonValue kind = item.value(QLatin1String("kind"));
        FreeHdSource source;
        // Compared as JSON values, so both type and case must match: "M3U8" or a number fits
        // neither branch, and the item is skipped.
        if (kind == QJsonValue(QLatin1String("m3u8"))) {
            source.kind = FreeHdSourceKind::m3u8;
        } else if (kind == QJsonValue(QLatin1String("embed"))) {
            source.kind = FreeHdSourceKind::embed;
        } else {
            continue;
        }
        // An item whose address is refused is skipped alone and the loop goes on. Of three items
        // where only the second has an unusable address, the first and third remain, in that
        // order.
        const std::optional<QString> url = freeHdHttpsAddress(item.value(QLatin1String("url")));
        if (!url) continue;
        source.url = *url;
        source.server = jStr(item.value(QLatin1String("server")));
        sources.append(std::move(source));
    }
    return sources;
}

FreeHdPlay FreeHdPlay::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    FreeHdPlay play;
    // The answer holds the episode under "tap", while the neighbours are bare keys beside it.
    play.episode = episodeOf(jMap(json.value(QLatin1String("tap"))));
    play.prev = nonEmpty(jStr(json.value(QLatin1String("prev"))));
    play.next = nonEmpty(jStr(json.value(QLatin1String("next"))));
    play.sources = FreeHdSource::listFrom(json.value(QLatin1String("sources")));
    play.app4k = FreeHdApp4k::fromJson(json.value(QLatin1String("app4k")));
    return play;
}

}  // namespace tavirelo
