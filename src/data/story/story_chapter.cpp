/*
 * Reads chapter lists and chapter contents from JSON and splits a chapter's text into display
 * paragraphs. A ChapterContent is built from the top down: it reads its narrations, each narration
 * reads its audio parts, and the same resolver is handed down to turn every address into a
 * playable one. Entries that could not be used are dropped on the way, so later code need not test
 * for them.
 */
#include "data/story/story_chapter.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tavirelo {

using namespace catalog_json;

StoryChapter StoryChapter::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return StoryChapter{jInt(json.value(QLatin1String("n"))), jStr(json.value(QLatin1String("title"))),
                        jStr(json.value(QLatin1String("partKey"))), jStrList(json.value(QLatin1String("voices")))};
}

StoryChaptersPage StoryChaptersPage::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    StoryChaptersPage page;
    page.items = jMapListOf<StoryChapter>(json.value(QLatin1String("items")));
    // The page can therefore hold fewer chapters than were sent. Whether more follow is told by
    // hasNext alone, not by the number of items.
    page.items.removeIf([](const StoryChapter& chapter) { return chapter.n <= 0; });
    page.hasNext = jBool(json.value(QLatin1String("hasNext")));
    return page;
}

AudioPart AudioPart::fromJson(const QJsonValue& value, const StoryUrlResolver& resolve) {
    const QJsonObject json = jMap(value);
    AudioPart part;
    part.index = jInt(json.value(QLatin1String("index")), 1);
    part.duration = jDouble(json.value(QLatin1String("duration")));
    const QString url = jStr(json.value(QLatin1String("url")));
    // The resolver is called only for a real address; without one the url stays empty and
    // ChapterAudio::fromJson leaves the part out.
    if (!url.isEmpty()) part.url = resolve(url);
    return part;
}

ChapterAudio ChapterAudio::fromJson(const QJsonValue& value, const StoryUrlResolver& resolve) {
    const QJsonObject json = jMap(value);
    ChapterAudio audio;
    audio.voice = jStr(json.value(QLatin1String("voice")));
    audio.name = jStr(json.value(QLatin1String("name")));
    audio.duration = jDouble(json.value(QLatin1String("duration")));
    for (const QJsonObject& map : jMapList(json.value(QLatin1String("parts")))) {
        AudioPart part = AudioPart::fromJson(map, resolve);
        if (!part.url.isEmpty()) audio.parts.append(std::move(part));
    }
    // The sort is stable so that parts with equal indexes, such as several without an index of
    // their own, keep the answer's order.
    std::stable_sort(audio.parts.begin(), audio.parts.end(),
                     [](const AudioPart& a, const AudioPart& b) { return a.index < b.index; });
    return audio;
}

double ChapterAudio::totalSeconds() const {
    // With a duration of 0 and parts of 60.5 and 30 seconds the total is 90.5. Parts dropped for
    // lack of an address are not in that sum.
    if (duration > 0) return duration;
    double sum = 0.0;
    for (const AudioPart& part : parts) sum += part.duration;
    return sum;
}

ChapterContent ChapterContent::fromJson(const QJsonValue& value, const StoryUrlResolver& resolve) {
    const QJsonObject json = jMap(value);
    ChapterContent content;
    content.n = jInt(json.value(QLatin1String("n")));
    content.title = jStr(json.value(QLatin1String("title")));
    content.text = jStr(json.value(QLatin1String("text")));
    const QJsonValue available = json.value(QLatin1String("textAvailable"));
    // An explicit flag wins, even over a text that is present. Without a boolean flag the text
    // decides, and one made only of whitespace counts as unavailable.
    content.textAvailable = available.isBool() ? available.toBool() : !content.text.trimmed().isEmpty();
    content.prev = jIntOrNull(json.value(QLatin1String("prev")));
    content.next = jIntOrNull(json.value(QLatin1String("next")));
    for (const QJsonObject& map : jMapList(json.value(QLatin1String("audio")))) {
        ChapterAudio audio = ChapterAudio::fromJson(map, resolve);
        if (!audio.voice.isEmpty()) content.audio.append(std::move(audio));
    }
    return content;
}

QStringList ChapterContent::paragraphs() const {
    return splitParagraphs(text);
}

bool ChapterContent::hasAudio() const {
    // A narration with a voice but no playable parts stays in the list, so a non-empty list alone
    // does not prove there is audio.
    return std::any_of(audio.cbegin(), audio.cend(), [](const ChapterAudio& narration) { return !narration.parts.isEmpty(); });
}

QStringList splitParagraphs(const QString& text) {
    static const QRegularExpression blankLine(QStringLiteral("\n[ \t]*\n+"));
    QString unified = text;
    // This must come before the split: the pattern allows only spaces and tabs between two line
    // feeds, so the carriage return in "a\r\n\r\nb" would keep the paragraphs joined.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList paragraphs;
    for (const QString& piece : unified.split(blankLine)) {
        const QString trimmed = piece.trimmed();
        // Several blank lines with spaces between them can leave a piece of pure whitespace:
        // "a\n\n \n\nb" splits into "a", " " and "b".
        if (!trimmed.isEmpty()) paragraphs.append(trimmed);
    }
    return paragraphs;
}

}  // namespace tavirelo
