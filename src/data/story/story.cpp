/*
 * Turns JSON answers about stories into plain value types. Story::fromJson is the widest reader:
 * it builds its parts, voices and movie reference through the readers of those types. Fields are
 * read through the catalog_json helpers, while missing optional values stay unset instead of
 * becoming empty strings.
 */
#include "data/story/story.h"

#include "data/catalog/catalog_json.h"

namespace tavirelo {

using namespace catalog_json;

StoryPart StoryPart::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    // The values are matched to the fields by position, so they must follow the declaration order
    // in StoryPart. Swapping two of the same type, such as key and title, would still compile.
    return StoryPart{jStr(json.value(QLatin1String("key"))), jStr(json.value(QLatin1String("title"))),
                     jInt(json.value(QLatin1String("fromN"))), jInt(json.value(QLatin1String("toN")))};
}

StoryVoice StoryVoice::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return StoryVoice{jStr(json.value(QLatin1String("key"))), jStr(json.value(QLatin1String("name")))};
}

StoryAuthor StoryAuthor::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return StoryAuthor{jStr(json.value(QLatin1String("slug"))), jStr(json.value(QLatin1String("name"))),
                       jInt(json.value(QLatin1String("storyCount")))};
}

std::optional<StoryMovieRef> StoryMovieRef::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QString alias = jStr(value.toObject().value(QLatin1String("alias")));
    if (alias.isEmpty()) return std::nullopt;
    return StoryMovieRef{alias};
}

Story Story::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    Story story;
    story.slug = jStr(json.value(QLatin1String("slug")));
    story.title = jStr(json.value(QLatin1String("title")));
    story.author = jStr(json.value(QLatin1String("author")));
    story.authorSlug = jStr(json.value(QLatin1String("authorSlug")));
    story.series = jStr(json.value(QLatin1String("series")));
    story.chapterCount = jInt(json.value(QLatin1String("chapterCount")));
    story.audioChapterCount = jInt(json.value(QLatin1String("audioChapterCount")));
    story.parts = jMapListOf<StoryPart>(json.value(QLatin1String("parts")));
    story.voices = jMapListOf<StoryVoice>(json.value(QLatin1String("voices")));
    // Chapters name their voices by key, so a voice without one could not be matched to any
    // narration.
    story.voices.removeIf([](const StoryVoice& voice) { return voice.key.isEmpty(); });
    const QString defaultVoice = jStr(json.value(QLatin1String("defaultVoice")));
    // An empty key leaves the optional unset, so there is a single form of "no default voice". The
    // key is not checked against the voices list.
    if (!defaultVoice.isEmpty()) story.defaultVoice = defaultVoice;
    story.movie = StoryMovieRef::fromJson(json.value(QLatin1String("movie")));
    return story;
}

}  // namespace tavirelo
